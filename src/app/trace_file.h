#pragma once
// The trace sink of the command line: JSON lines to a file or to standard output.
#include <cstdio>
#include <string>

namespace sky::app {

class TraceFile {
public:
    ~TraceFile();
    // "-" is standard output. Returns false when the file cannot be written.
    bool Open(const std::string& path);
    void Close();

private:
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
};

}  // namespace sky::app
