#pragma once
// Game events as JSON lines: {"frame", "t", "rt", "ev", ...fields}. Off unless a sink is set;
// callers test On() first so that a run without a trace builds no event at all.
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

class Trace {
public:
    using Sink = std::function<void(const nlohmann::json&)>;

    static bool On();
    // Adds frame, game time and real time from the clock, then hands the line to the sink.
    static void Emit(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    static Sink SetSink(Sink sink);
};

// Installs a trace sink for the lifetime of the object (tests).
class ScopedTraceSink {
public:
    explicit ScopedTraceSink(Trace::Sink sink) : previous_(Trace::SetSink(std::move(sink))) {}
    ~ScopedTraceSink() { Trace::SetSink(std::move(previous_)); }
    ScopedTraceSink(const ScopedTraceSink&) = delete;
    ScopedTraceSink& operator=(const ScopedTraceSink&) = delete;

private:
    Trace::Sink previous_;
};

}  // namespace sky
