/*
 * Funnels log lines through Write, which counts errors, drops lines below the level, repairs
 * invalid UTF-8 and then calls the installed sink or prints to standard error. Level, sink and
 * count sit in one static state that the other functions read or change.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <string>

#include "platform/core/utf8.h"

namespace sky {
namespace {

struct LogState {
    LogLevel level = LogLevel::Info;
    Log::Sink sink;
    long errors = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (level == LogLevel::Error) {
        ++state.errors;
    }
    // With the level at Warning (2), Info (1) is dropped and Warning passes; Error is the highest
    // level, so no threshold drops it.
    if (level < state.level) {
        return;
    }
    // Messages carry file names and file contents, which need not be UTF-8.
    std::string repaired;
    // The repaired string is declared outside this block because message becomes a view into it
    // and must stay valid until the sink returns.
    if (!IsValidUtf8(message)) {
        repaired = ValidUtf8(message);
        message = repaired;
    }
    if (state.sink) {
        state.sink(level, message);
        return;
    }
    std::fprintf(stderr, "skyhook %s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

long Log::ErrorCount() {
    return State().errors;
}

void Log::ResetErrorCount() {
    State().errors = 0;
}

void Log::SetLevel(LogLevel level) {
    State().level = level;
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}

}  // namespace sky
