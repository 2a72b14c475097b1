#pragma once
// Values by key that outlive the run: integers (the game's progress), floats and strings, kept
// in one JSON object in `settings.json` of the data directory.
//
// Every Set reaches the disk before it returns (see durable_file.h), so a quit or a crash at any
// moment keeps either the old or the new value. A file that cannot be used (bad JSON, not an
// object, a value of a kind the store does not keep) is moved aside to
// `settings.json.corrupt-<n>`, reported once on the log and in the trace, and the store starts
// from defaults; the file is never written over. A write that fails (read-only directory, full
// disk) leaves the old file as it was, is logged, and the value is still kept for this run.
//
// Values are typed: a Get of another type than the one stored returns the default, so an
// integer is not read as a float nor the other way round.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky {

enum class StoreOpenResult {
    Loaded,      // the file was read, or there was none yet
    Recovered,   // an unusable file was moved aside; starting from defaults
    MemoryOnly,  // the directory or its file cannot be used; values last for this run only
};

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    // The instance game code reads and writes. The command line opens it on the data directory;
    // until then (tests, tools) it keeps its values in memory only and writes no file.
    static SettingsStore& Shared();

    // Creates the directory if missing and loads its settings file. Replaces whatever the store
    // held before.
    StoreOpenResult Open(const std::filesystem::path& directory);
    // Detaches from the directory and forgets every value; the file stays as it is.
    void Close();
    bool IsOpen() const { return !file_.empty(); }
    const std::filesystem::path& File() const { return file_; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Each returns true once the value is on disk (or held, for a store in memory). A float that
    // is not finite, or a key or string that is not valid UTF-8, cannot be kept in the file and
    // raises OutOfRangeError naming the argument.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

private:
    bool Set(std::string_view key, nlohmann::json value);
    bool Save();
    StoreOpenResult SetAside(const std::string& reason);

    // Empty while in memory only, including after an unusable file could not be moved aside:
    // writing would then destroy it.
    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool lastSaveFailed_ = false;  // a run of failed writes is logged once, not per write
};

}  // namespace sky
