#include "platform/store/settings_store.h"
#include "platform/data/json_file.h"

#include <climits>
#include <cmath>
#include <optional>
#include <system_error>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/store/durable_file.h"

namespace sky {
namespace {

using nlohmann::json;

std::string PointerTo(const std::string& key) {
    std::string pointer;
    AppendJsonPointerToken(pointer, key);
    return pointer;
}

bool IsKeptKind(const json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            return value.get<json::number_unsigned_t>() <= static_cast<unsigned>(INT_MAX);
        }
        json::number_integer_t number = value.get<json::number_integer_t>();
        return number >= INT_MIN && number <= INT_MAX;
    }
    return value.is_number_float() || value.is_string();
}

// Returns why the bytes are not a usable settings file, or nothing when `values` now holds them.
std::optional<std::string> Parse(const std::string& file, const std::string& bytes, json& values) {
    json parsed;
    try {
        parsed = json::parse(bytes);
    } catch (const json::exception& error) {  // a syntax error or a number overflow
        std::string text = error.what();
        std::string::size_type start = text.find("] ");
        return DataError(file, "", start == std::string::npos ? text : text.substr(start + 2))
            .what();
    }
    if (!parsed.is_object()) {
        return DataError(file, "", std::string("expected an object, found ") + parsed.type_name())
            .what();
    }
    for (const auto& [key, value] : parsed.items()) {
        if (!IsKeptKind(value)) {
            return DataError(
                       file, PointerTo(key),
                       std::string("expected a 32-bit integer, a number or a string, found ") +
                           (value.is_number() ? "a number out of range" : value.type_name()))
                .what();
        }
    }
    values = std::move(parsed);
    return std::nullopt;
}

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

}  // namespace

SettingsStore& SettingsStore::Shared() {
    static SettingsStore store;
    return store;
}

StoreOpenResult SettingsStore::Open(const std::filesystem::path& directory) {
    Close();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        Log::Error("settings store: cannot create " + directory.string() + ": " + error.message() +
                   "; settings last for this run only");
        return StoreOpenResult::MemoryOnly;
    }
    file_ = directory / kFileName;
    FileRead read = ReadWholeFile(file_);
    if (read.missing) {
        return StoreOpenResult::Loaded;
    }
    if (!read.ok) {
        return SetAside(read.error);
    }
    if (std::optional<std::string> reason = Parse(file_.string(), read.bytes, values_)) {
        return SetAside(*reason);
    }
    return StoreOpenResult::Loaded;
}

void SettingsStore::Close() {
    file_.clear();
    values_ = json::object();
    lastSaveFailed_ = false;
}

StoreOpenResult SettingsStore::SetAside(const std::string& reason) {
    std::string message = "settings file unusable: " + reason;
    MoveAsideResult moved = MoveAside(file_, ".corrupt-");
    if (!moved.ok) {
        message += "; it cannot be moved aside (" + moved.error +
                   "), so it is left alone and settings last for this run only";
        file_.clear();
    } else {
        message += "; moved aside to " + moved.movedTo.string() + ", starting from defaults";
    }
    Log::Warning(message);
    if (Trace::On()) {
        Trace::Emit("error", {{"message", message}});
    }
    return moved.ok ? StoreOpenResult::Recovered : StoreOpenResult::MemoryOnly;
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
    if (!std::isfinite(value)) {
        throw OutOfRangeError("value");
    }
    return Set(key, static_cast<double>(value));
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    RequireUtf8(value, "value");
    return Set(key, std::string(value));
}

bool SettingsStore::Set(std::string_view key, json value) {
    RequireUtf8(key, "key");
    json& slot = values_[std::string(key)];
    slot = std::move(value);
    if (!Save()) {
        return false;
    }
    if (Trace::On()) {
        Trace::Emit("setting_written", {{"key", key}, {"value", slot}});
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
    FileResult result = WriteFileDurably(file_, values_.dump(2) + "\n");
    if (!result.ok) {
        if (!lastSaveFailed_) {
            Log::Error("settings not saved: " + result.error +
                       "; the file keeps its previous values, this run keeps the new ones");
        }
        lastSaveFailed_ = true;
        return false;
    }
    if (lastSaveFailed_) {
        Log::Info("settings saved again to " + file_.string());
        lastSaveFailed_ = false;
    }
    return true;
}

}  // namespace sky
