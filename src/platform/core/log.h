#pragma once
// A log with levels. Lines go to standard error by default; tests and the command line can
// install a sink of their own to capture them. Every line is valid UTF-8: bytes that are not
// are replaced (see utf8.h) before a sink sees them.
#include <functional>
#include <string_view>

namespace sky {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Error lines written since the start (or the last ResetErrorCount), whatever the sink: a
    // headless run that logged errors does not end as if all went well.
    static long ErrorCount();
    static void ResetErrorCount();
    // Lines below this level are dropped (default: Info).
    static void SetLevel(LogLevel level);
    // Replaces the sink; an empty one restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

// Installs a sink for the lifetime of the object, restoring the previous one afterwards.
class ScopedLogSink {
public:
    explicit ScopedLogSink(Log::Sink sink) : previous_(Log::SetSink(std::move(sink))) {}
    ~ScopedLogSink() { Log::SetSink(std::move(previous_)); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    Log::Sink previous_;
};

}  // namespace sky
