#pragma once
// Values by key that outlive the run: integers (the game's progress), floats and strings, kept
// in one JSON object in `settings.json` of the data directory (its format: settings_format.h).
//
// - Every Set reaches the disk before it returns (see durable_file.h), so a quit or a crash at
//   any moment keeps either the old or the new value.
// - A file the store would not have written (bad JSON, not an object, a value of a kind the store
//   does not keep, a progress key holding anything but a 32-bit integer, a NUL byte, more than
//   1 MiB) is moved aside to `settings.json.corrupt-<n>`, reported once on the log and in the
//   trace, and the store starts from defaults; the file is never written over.
// - Something that is not a regular file (a directory, a FIFO, a device), a file that cannot be
//   read (permissions, an I/O error) or a directory that cannot be created is reported once and
//   left exactly as it is: the store starts from defaults and keeps this run's values in memory.
// - A write that fails (read-only directory, full disk) leaves the old file as it was, is
//   reported once, and the value is still kept for this run.
// - One store writes a directory at a time: Open takes an advisory lock on it (directory_lock.h)
//   until Close. A store that finds the lock taken (a second game on the same folder) says so
//   once, reads the values the file holds if it can, and keeps its own writes in memory: it never
//   writes, moves or removes anything there.
// Every message begins with the path of the settings file.
//
// Values are typed: a Get of another type than the one stored returns the default, so an
// integer is not read as a float nor the other way round.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/store/directory_lock.h"
#include "platform/store/durable_file.h"

namespace sky {

enum class StoreOpenResult {
    Loaded,      // the file was read, or there was none yet
    Recovered,   // an unusable file was moved aside; starting from defaults
    MemoryOnly,  // the directory or its file cannot be used; values last for this run only
};

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    // How the store reads its file; tests put one in its place that fails as a disk would.
    using FileReader = FileRead (*)(const std::filesystem::path& file, std::size_t maxBytes);

    explicit SettingsStore(FileReader reader = &ReadWholeFile) : reader_(reader) {}

    // The instance game code reads and writes. The command line opens it on the data directory;
    // until then (tests, tools) it keeps its values in memory only and writes no file.
    static SettingsStore& Shared();

    // Creates the directory if missing and loads its settings file. Replaces whatever the store
    // held before. `integerKeys` may hold nothing but 32-bit integers, in the file and in writes.
    StoreOpenResult Open(const std::filesystem::path& directory,
                         std::span<const std::string_view> integerKeys = {});
    // Detaches from the directory and forgets every value; the file stays as it is.
    void Close();
    bool IsOpen() const { return !file_.empty(); }
    const std::filesystem::path& File() const { return file_; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Each returns true once the value is on disk (or held, for a store in memory). What the
    // store could not read back raises OutOfRangeError naming the argument: a float that is not
    // finite, a key or string that is not valid UTF-8, a float or string under an integer key, a
    // value that would make the file larger than 1 MiB.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

private:
    bool Set(std::string_view key, nlohmann::json value);
    bool Save();
    bool IsIntegerKey(std::string_view key) const;
    StoreOpenResult SetAside(const std::filesystem::path& file, const std::string& reason);
    StoreOpenResult LeaveAlone(const std::filesystem::path& file, const std::string& reason);
    StoreOpenResult FollowOtherGame(const std::filesystem::path& file);

    FileReader reader_;
    DirectoryLock lock_;  // held from Open to Close while the store writes its file
    // Empty while in memory only, including after an unusable file could not be moved aside:
    // writing would then destroy it.
    std::filesystem::path file_;
    std::vector<std::string> integerKeys_;
    nlohmann::json values_ = nlohmann::json::object();
    bool lastSaveFailed_ = false;  // a run of failed writes is reported once, not per write
};

}  // namespace sky
