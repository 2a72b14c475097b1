#pragma once
// The trace sink of the command line: JSON lines to a file or to standard output.
#include <cstdio>
#include <string>

namespace sky::app {

class TraceFile {
public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // "-" is standard output. Returns false when the file cannot be written.
    bool Open(const std::string& path);
    // Flushes and closes; false when some line could not be written (a full disk, /dev/full),
    // then error() says why.
    bool Close();
    const std::string& error() const { return error_; }

private:
    void Fail();

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::string error_;  // the first write failure
};

}  // namespace sky::app
