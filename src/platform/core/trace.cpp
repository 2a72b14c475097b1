/*
 * Stamps each event with the current clock's values and passes it to the one sink of the process,
 * or drops it when none is set.
 */
#include "platform/core/trace.h"

#include "platform/core/time.h"

namespace sky {
namespace {

Trace::Sink& CurrentSink() {
    static Trace::Sink sink;
    return sink;
}

}  // namespace

bool Trace::On() {
    return static_cast<bool>(CurrentSink());
}

void Trace::Emit(std::string_view event, nlohmann::json fields) {
    Sink& sink = CurrentSink();
    if (!sink) {
        return;
    }
    const TimeState& time = Time::State();
    nlohmann::json line = {{"frame", time.frameCount},
                           {"t", time.time},
                           {"rt", time.realtimeSinceStartup},
                           {"ev", event}};
    // Fields that are not an object are left out; one named like a stamp, such as "t", replaces
    // it.
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) {
            line[key] = std::move(value);
        }
    }
    sink(line);
}

Trace::Sink Trace::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace sky
