/*
 * Connects the trace to a file: Open installs a sink that writes one JSON line per event, and
 * Close removes it and reports the first failure.
 */
#include "app/trace_file.h"

#include <cerrno>
#include <cstring>

#include "platform/core/trace.h"

namespace sky::app {

TraceFile::~TraceFile() {
    Close();
}

bool TraceFile::Open(const std::string& path) {
    if (path == "-") {
        file_ = stdout;
        ownsFile_ = false;
    } else {
        file_ = std::fopen(path.c_str(), "w");
        ownsFile_ = true;
        if (file_ == nullptr) {
            return false;
        }
    }
    error_.clear();
    // The sink holds this object's address until Close removes it.
    Trace::SetSink([this](const nlohmann::json& line) {
        // Events carry file names and settings values, which need not be UTF-8; a line is
        // always written, with such bytes replaced.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        // After the first failure later lines are dropped, not written after a gap.
        if (error_.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
            Fail();
        }
    });
    return true;
}

void TraceFile::Fail() {
    if (error_.empty()) {
        error_ = errno != 0 ? std::strerror(errno) : "write error";
    }
}

bool TraceFile::Close() {
    if (file_ == nullptr) {
        return error_.empty();
    }
    // Removed first, so that no event reaches a closed file.
    Trace::SetSink(nullptr);
    // Keeps Fail from reporting an errno left by some earlier call.
    errno = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_) != 0) {
        Fail();
    }
    if (ownsFile_ && std::fclose(file_) != 0) {
        Fail();
    }
    file_ = nullptr;
    return error_.empty();
}

}  // namespace sky::app
