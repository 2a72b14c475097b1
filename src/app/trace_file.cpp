#include "app/trace_file.h"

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
    std::FILE* out = file_;
    Trace::SetSink([out](const nlohmann::json& line) {
        // Events carry file names and settings values, which need not be UTF-8; a line is
        // always written, with such bytes replaced.
        const std::string text =
            line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fprintf(out, "%s\n", text.c_str());
    });
    return true;
}

void TraceFile::Close() {
    if (file_ == nullptr) {
        return;
    }
    Trace::SetSink(nullptr);
    std::fflush(file_);
    if (ownsFile_) {
        std::fclose(file_);
    }
    file_ = nullptr;
}

}  // namespace sky::app
