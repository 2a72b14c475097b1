#pragma once
// FileStamp: what a file looks like from outside (whether it exists, its size and its
// modification time), to tell that it was saved again without reading it. Taking one reads
// the file's status only and allocates nothing.
#include <cstdint>
#include <filesystem>

namespace sky {

struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};

    static FileStamp Of(const std::filesystem::path& file);
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

}  // namespace sky
