#pragma once
// The one read of a data file (a level, template, scene, tree, animation, project.json or input
// script) into memory, with a limit on its size. A regular file larger than the limit is refused
// before it is read; a stream (a FIFO, a character device such as /dev/stdin) is read until it
// ends or passes the limit, so one that never ends is refused too. A directory, a socket or a
// block device is refused without reading. Every refusal is a DataError naming the file.
#include <cstddef>
#include <filesystem>
#include <string>

namespace sky {

// Far above any data file the game ships (the largest is some 35 KB) and far below memory.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{16} * 1024 * 1024;
// Input scripts grow with the session they record: some hours of steering.
inline constexpr std::size_t kMaxInputScriptBytes = std::size_t{64} * 1024 * 1024;

[[nodiscard]] std::string ReadDataFile(const std::filesystem::path& file, const std::string& label,
                                       std::size_t maxBytes = kMaxDataFileBytes);

// "16 MiB", "512 KiB", "100 bytes": a limit in words.
[[nodiscard]] std::string DescribeBytes(std::size_t bytes);

}  // namespace sky
