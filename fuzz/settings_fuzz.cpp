// libFuzzer target over the settings file: any bytes must either be taken as a settings file
// or be refused with a reason; nothing may throw or crash. A file that is taken must come back
// unchanged through what the store writes for its values, or a write would change progress.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/stored_progress.h"
#include "platform/store/settings_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string kIntegerKeys[] = {
        std::string(sky::kLevelKey), std::string(sky::kMoneyKey), std::string(sky::kTutorialKey)};
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    nlohmann::json values;
    if (sky::ParseSettings(bytes, kIntegerKeys, values)) {
        return 0;
    }
    const std::string written = sky::FormatSettings(values);
    nlohmann::json again;
    if (sky::ParseSettings(written, kIntegerKeys, again) || again != values) {
        std::abort();
    }
    return 0;
}
