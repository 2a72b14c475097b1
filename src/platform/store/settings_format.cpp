#include "platform/store/settings_format.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <set>

#include "platform/data/json_file.h"

namespace sky {
namespace {

using nlohmann::json;

// Longer names, or names with control or non-ASCII characters, are described instead of quoted.
constexpr std::size_t kLongestQuotedKey = 64;

bool IsPlainName(std::string_view key) {
    return !key.empty() && key.size() <= kLongestQuotedKey &&
           std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// The place of a key in the file, as a JSON pointer ("/Money") or in words.
std::string PlaceOf(std::string_view key) {
    if (!IsPlainName(key)) {
        return "a key of " + std::to_string(key.size()) + " bytes";
    }
    std::string pointer;
    AppendJsonPointerToken(pointer, key);
    return pointer;
}

bool IsInt32(const json& value) {
    if (value.is_number_unsigned()) {
        return value.get<json::number_unsigned_t>() <=
               static_cast<json::number_unsigned_t>(INT_MAX);
    }
    if (value.is_number_integer()) {
        const json::number_integer_t number = value.get<json::number_integer_t>();
        return number >= INT_MIN && number <= INT_MAX;
    }
    return false;
}

// A float the store wrote comes back as a double of the same value; anything beyond float range
// was never written by it and could not be read back as a float.
bool IsFloat(const json& value) {
    return value.is_number_float() && std::fabs(value.get<double>()) <= FLT_MAX;
}

std::string KindOf(const json& value) {
    if (value.is_number_integer()) {
        return IsInt32(value) ? "a whole number" : "a whole number beyond 32 bits";
    }
    if (value.is_number_float()) {
        return IsFloat(value) ? "a number with a fraction or an exponent"
                              : "a number beyond float range";
    }
    if (value.is_string()) {
        return "a string";
    }
    if (value.is_boolean()) {
        return "a boolean";
    }
    if (value.is_null()) {
        return "null";
    }
    return value.is_object() ? "an object" : "an array";
}

// nlohmann's message without its prefix and without the bytes it last read, which may be
// anything the file holds: "parse error at line 1, column 8: syntax error while parsing value -
// invalid string: ill-formed UTF-8 byte".
std::string ParseFailure(const json::exception& error) {
    std::string text = error.what();
    const std::size_t start = text.find("] ");
    if (start != std::string::npos) {
        text.erase(0, start + 2);
    }
    for (const char* quoted : {"; last read: '", " parsing '"}) {
        const std::size_t at = text.find(quoted);
        if (at != std::string::npos) {
            text.erase(at);
        }
    }
    return text;
}

std::optional<std::string> CheckValue(const std::string& key, const json& value,
                                      std::span<const std::string> integerKeys) {
    if (std::find(integerKeys.begin(), integerKeys.end(), key) != integerKeys.end()) {
        if (!IsInt32(value)) {
            return PlaceOf(key) + ": expected a whole number within 32 bits, found " +
                   KindOf(value);
        }
        return std::nullopt;
    }
    if (!IsInt32(value) && !IsFloat(value) && !value.is_string()) {
        return PlaceOf(key) + ": expected a 32-bit integer, a number or a string, found " +
               KindOf(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ParseSettings(std::string_view bytes,
                                         std::span<const std::string> integerKeys, json& values) {
    if (bytes.size() > kMaxSettingsFileBytes) {
        return "larger than 1 MiB, far more than the store ever writes";
    }
    // The parser would stop at a NUL and take what follows for the end of the file.
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        return "a NUL byte at byte " + std::to_string(nul + 1) + ", which the store never writes";
    }
    std::set<std::string> keys;
    std::optional<std::string> repeated;
    auto seeKey = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth == 1 && event == json::parse_event_t::key && !repeated &&
            !keys.insert(parsed.get<std::string>()).second) {
            repeated = parsed.get<std::string>();
        }
        return true;
    };
    json parsed;
    try {
        parsed = json::parse(bytes.begin(), bytes.end(), seeKey);
    } catch (const json::exception& error) {  // a syntax error or a number overflow
        return "not valid JSON (" + ParseFailure(error) + ")";
    }
    if (!parsed.is_object()) {
        return std::string("expected an object, found ") + KindOf(parsed);
    }
    if (repeated) {
        return PlaceOf(*repeated) + ": the key appears more than once";
    }
    for (const auto& [key, value] : parsed.items()) {
        if (std::optional<std::string> reason = CheckValue(key, value, integerKeys)) {
            return reason;
        }
    }
    // Hand-written numbers can be shorter than the store writes them ("1e5" comes back as
    // "100000.0"): a file is used only if every later write of the game's progress still fits.
    if (!FitsTheFile(parsed, integerKeys)) {
        return "its values would take more than 1 MiB as the store writes them";
    }
    values = std::move(parsed);
    return std::nullopt;
}

std::string FormatSettings(const json& values) {
    std::string indented = values.dump(2) + "\n";
    if (indented.size() <= kMaxSettingsFileBytes) {
        return indented;
    }
    return values.dump() + "\n";
}

bool FitsTheFile(const json& values, std::span<const std::string> integerKeys) {
    // Compact is the smallest form FormatSettings falls back to, and no 32-bit integer is
    // written wider than INT_MIN.
    json widest = values;
    for (const std::string& key : integerKeys) {
        widest[key] = INT_MIN;
    }
    return widest.dump().size() + 1 <= kMaxSettingsFileBytes;
}

}  // namespace sky
