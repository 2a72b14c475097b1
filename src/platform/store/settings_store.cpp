#include "platform/store/settings_store.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/store/settings_format.h"
#include "platform/store/stored_confirmation.h"

namespace sky {
namespace {

using nlohmann::json;

// Keys and strings end up in the file, and JSON text must be valid UTF-8.
void RequireUtf8(std::string_view text, const char* argument) {
    try {
        static_cast<void>(json(std::string(text)).dump());
    } catch (const json::type_error&) {
        throw OutOfRangeError(argument);
    }
}

const json* Find(const json& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

// Every refusal at opening is said once, on the log and in the trace.
void Report(const std::string& message) {
    Log::Warning(message);
    if (Trace::On()) {
        Trace::Emit("error", {{"message", message}});
    }
}

}  // namespace

SettingsStore& SettingsStore::Shared() {
    static SettingsStore store;
    return store;
}

StoreOpenResult SettingsStore::Open(const std::filesystem::path& directory,
                                    std::span<const std::string_view> integerKeys) {
    Close();
    integerKeys_.assign(integerKeys.begin(), integerKeys.end());
    const std::filesystem::path file = directory / kFileName;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        return LeaveAlone(file, "its directory cannot be created (" + error.message() + ")");
    }
    std::string lockError;
    switch (lock_.Acquire(directory, lockError)) {
        case DirectoryLock::Outcome::Held:
            // With the directory ours, no other write is under way: what a killed game left
            // behind can go.
            RemoveStrayTemporaries(file);
            break;
        case DirectoryLock::Outcome::HeldByOther:
            return FollowOtherGame(file);
        case DirectoryLock::Outcome::Unavailable:
            // A file system without locks should not cost the player saving.
            Log::Info(file.string() + ": the data directory cannot be locked (" + lockError +
                      "); another game started on it would not be noticed");
            break;
    }
    FileRead read = reader_(file, kMaxSettingsFileBytes);
    switch (read.outcome) {
        case FileRead::Outcome::Missing:
            file_ = file;
            return StoreOpenResult::Loaded;
        case FileRead::Outcome::NotRegular:
        case FileRead::Outcome::Failed:
            // Not a sign of a damaged file: renaming or replacing it could destroy progress that
            // a later run, with the fault gone, reads again.
            return LeaveAlone(file, read.error);
        case FileRead::Outcome::TooLarge:
            return SetAside(file, "larger than 1 MiB, far more than the store ever writes");
        case FileRead::Outcome::Read:
            break;
    }
    if (std::optional<std::string> reason = ParseSettings(read.bytes, integerKeys_, values_)) {
        return SetAside(file, *reason);
    }
    file_ = file;
    return StoreOpenResult::Loaded;
}

StoreOpenResult SettingsStore::FollowOtherGame(const std::filesystem::path& file) {
    // The other game replaces the file whole, so a read sees one of its saves. Nothing here is
    // ever written, moved or set aside: the file is the other game's.
    FileRead read = reader_(file, kMaxSettingsFileBytes);
    std::string found = "plays on from the progress found there";
    if (read.outcome == FileRead::Outcome::Missing) {
        found = "starts from defaults";
    } else if (read.outcome != FileRead::Outcome::Read ||
               ParseSettings(read.bytes, integerKeys_, values_).has_value()) {
        found = "cannot use the file and starts from defaults";
    }
    Report(file.string() + ": another game is using this data directory; this run " + found +
           " and keeps its own changes in memory only");
    return StoreOpenResult::MemoryOnly;
}

void SettingsStore::Close() {
    lock_.Release();
    file_.clear();
    values_ = json::object();
    lastSaveFailed_ = false;
}

StoreOpenResult SettingsStore::SetAside(const std::filesystem::path& file,
                                        const std::string& reason) {
    MoveAsideResult moved = MoveAside(file, ".corrupt-");
    if (!moved.ok) {
        return LeaveAlone(
            file, "unusable: " + reason + "; it cannot be moved aside (" + moved.error + ")");
    }
    Report(file.string() + ": unusable: " + reason + "; moved aside to " + moved.movedTo.string() +
           ", starting from defaults");
    file_ = file;
    return StoreOpenResult::Recovered;
}

StoreOpenResult SettingsStore::LeaveAlone(const std::filesystem::path& file,
                                          const std::string& reason) {
    // Nothing will be written, so there is nothing to keep another game from.
    lock_.Release();
    Report(file.string() + ": " + reason +
           "; it is left as it is, this run starts from defaults and keeps settings in memory "
           "only");
    return StoreOpenResult::MemoryOnly;
}

bool SettingsStore::IsIntegerKey(std::string_view key) const {
    return std::find(integerKeys_.begin(), integerKeys_.end(), key) != integerKeys_.end();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const json* value = Find(values_, key);
    return value && value->is_number_integer() ? value->get<int>() : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const json* value = Find(values_, key);
    return value && value->is_number_float() ? static_cast<float>(value->get<double>())
                                             : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const json* value = Find(values_, key);
    return value && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    return Find(values_, key) != nullptr;
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    return Set(key, value);
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
    // JSON has no infinity or NaN; the file would hold null and be unusable on the next start.
    if (!std::isfinite(value) || IsIntegerKey(key)) {
        throw OutOfRangeError("value");
    }
    return Set(key, static_cast<double>(value));
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    RequireUtf8(value, "value");
    if (IsIntegerKey(key)) {
        throw OutOfRangeError("value");
    }
    return Set(key, std::string(value));
}

bool SettingsStore::Set(std::string_view key, json value) {
    RequireUtf8(key, "key");
    const std::string name(key);
    std::optional<json> previous;
    if (const json* old = Find(values_, key)) {
        previous = *old;
    }
    json& slot = values_[name];
    slot = std::move(value);
    // The next start refuses a larger file, so the store never writes one; and it keeps room
    // for the integer keys so that the game's progress can always be stored.
    if (!FitsTheFile(values_, integerKeys_)) {
        if (previous) {
            slot = std::move(*previous);
        } else {
            values_.erase(name);
        }
        throw OutOfRangeError("value");
    }
    if (!Save()) {
        return false;
    }
    if (Trace::On()) {
        WhenStored([fields = nlohmann::json{{"key", key}, {"value", slot}}] {
            Trace::Emit("setting_written", fields);
        });
    }
    return true;
}

bool SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return true;
    }
    values_.erase(it);
    return Save();
}

bool SettingsStore::DeleteAll() {
    values_ = json::object();
    return Save();
}

bool SettingsStore::Save() {
    if (file_.empty()) {
        return true;
    }
    FileResult result = WriteFileDurably(file_, FormatSettings(values_));
    if (!result.ok) {
        if (!lastSaveFailed_) {
            const std::string message =
                file_.string() + ": not saved (" + result.error +
                "); the file keeps its previous values, this run keeps the new ones";
            Log::Error(message);
            if (Trace::On()) {
                Trace::Emit("error", {{"message", message}});
            }
        }
        lastSaveFailed_ = true;
        return false;
    }
    if (lastSaveFailed_) {
        Log::Info(file_.string() + ": saved again");
        lastSaveFailed_ = false;
    }
    return true;
}

}  // namespace sky
