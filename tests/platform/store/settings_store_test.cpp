#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"
#include "platform/store/settings_format.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The integer keys the game opens its store with.
constexpr std::array<std::string_view, 3> kProgressKeys = {"Level", "Money", "Tutorial"};

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<std::string> CorruptFiles(const fs::path& directory) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

// Printable ASCII only: no byte of a damaged file found its way into the text.
bool IsPlainText(const std::string& text) {
    for (char c : text) {
        if (c < 0x20 || c > 0x7e) {
            return false;
        }
    }
    return true;
}

// Each test gets a fresh directory and sees the log lines and trace events it causes.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "skyhook-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
    }
    void TearDown() override { fs::remove_all(directory_); }

    fs::path File() const { return directory_ / SettingsStore::kFileName; }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& line : trace_) {
            if (line["ev"] == name) {
                found.push_back(line);
            }
        }
        return found;
    }

    fs::path directory_;
    std::vector<std::pair<LogLevel, std::string>> log_;
    std::vector<nlohmann::json> trace_;
    ScopedLogSink logSink_{[this](LogLevel level, std::string_view line) {
        log_.emplace_back(level, std::string(line));
    }};
    ScopedTraceSink traceSink_{[this](const nlohmann::json& line) { trace_.push_back(line); }};
};

TEST_F(SettingsStoreTest, ValuesSurviveReopeningAndEachWriteIsTraced) {
    {
        SettingsStore store;
        EXPECT_EQ(store.Open(directory_), StoreOpenResult::Loaded);
        EXPECT_TRUE(store.SetInt("Level", 4));
        EXPECT_TRUE(store.SetInt("Money", -2147483647 - 1));
        EXPECT_TRUE(store.SetFloat("Volume", 0.1f));
        EXPECT_TRUE(store.SetString("Name", "pilot \"one\"\n"));
    }
    SettingsStore store;
    EXPECT_EQ(store.Open(directory_), StoreOpenResult::Loaded);
    EXPECT_EQ(store.GetInt("Level"), 4);
    EXPECT_EQ(store.GetInt("Money"), -2147483647 - 1);
    EXPECT_EQ(store.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(store.GetString("Name"), "pilot \"one\"\n");

    std::vector<nlohmann::json> written = Events("setting_written");
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0]["key"], "Level");
    EXPECT_EQ(written[0]["value"], 4);
    EXPECT_EQ(written[3]["value"], "pilot \"one\"\n");
    EXPECT_TRUE(log_.empty());
    EXPECT_FALSE(fs::exists(directory_ / "settings.json.tmp"));
}

TEST_F(SettingsStoreTest, OpenCreatesMissingDirectories) {
    fs::path nested = directory_ / "a" / "b";
    SettingsStore store;
    EXPECT_EQ(store.Open(nested), StoreOpenResult::Loaded);
    EXPECT_TRUE(store.SetInt("Level", 1));
    EXPECT_TRUE(fs::is_regular_file(nested / SettingsStore::kFileName));
}

TEST_F(SettingsStoreTest, ReadsOfMissingKeysOrOtherTypesGiveTheDefault) {
    SettingsStore store;
    store.Open(directory_);
    store.SetInt("Int", 3);
    store.SetFloat("Float", 2.5f);
    store.SetString("String", "7");

    EXPECT_EQ(store.GetInt("Missing"), 0);
    EXPECT_EQ(store.GetInt("Missing", 9), 9);
    EXPECT_EQ(store.GetInt("String", 9), 9);
    EXPECT_EQ(store.GetInt("Float", 9), 9);
    EXPECT_EQ(store.GetFloat("Int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetFloat("String", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("Int", "none"), "none");
    EXPECT_TRUE(store.HasKey("String"));
    EXPECT_FALSE(store.HasKey("Missing"));
}

TEST_F(SettingsStoreTest, DeletionsReachTheFile) {
    {
        SettingsStore store;
        store.Open(directory_);
        store.SetInt("Level", 2);
        store.SetInt("Money", 50);
        store.SetInt("Tutorial", 1);
        EXPECT_TRUE(store.DeleteKey("Tutorial"));
        EXPECT_TRUE(store.DeleteKey("Missing"));
    }
    SettingsStore store;
    store.Open(directory_);
    EXPECT_FALSE(store.HasKey("Tutorial"));
    EXPECT_EQ(store.GetInt("Money"), 50);
    EXPECT_TRUE(store.DeleteAll());
    store.Close();

    SettingsStore reopened;
    EXPECT_EQ(reopened.Open(directory_), StoreOpenResult::Loaded);
    EXPECT_FALSE(reopened.HasKey("Level"));
    EXPECT_FALSE(reopened.HasKey("Money"));
}

TEST_F(SettingsStoreTest, AStoreNotOpenedOrClosedKeepsValuesInMemoryOnly) {
    SettingsStore store;
    store.Open(directory_);
    store.SetInt("Money", 1);
    store.Close();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_TRUE(store.SetInt("Money", 2));
    EXPECT_EQ(store.GetInt("Money"), 2);
    EXPECT_EQ(Events("setting_written").size(), 2u);

    SettingsStore reopened;
    reopened.Open(directory_);
    EXPECT_EQ(reopened.GetInt("Money"), 1);
}

// What a settings file may hold, read back whole on the next start.
TEST_F(SettingsStoreTest, EveryValueTheStoreWritesIsReadBackAsWritten) {
    {
        SettingsStore store;
        store.Open(directory_, kProgressKeys);
        store.SetInt("Level", INT_MAX);
        store.SetInt("Money", INT_MIN);
        store.SetInt("Tutorial", 1);
        store.SetFloat("Largest", FLT_MAX);
        store.SetFloat("Smallest", -FLT_MAX);
        store.SetFloat("Tiny", FLT_TRUE_MIN);
        store.SetFloat("Whole", 3.0f);
        store.SetString("Empty", "");
        store.SetString("Unicode \xe2\x9c\x88", "nul \0 and \x1b escape"s);
    }
    SettingsStore store;
    ASSERT_EQ(store.Open(directory_, kProgressKeys), StoreOpenResult::Loaded);
    EXPECT_EQ(store.GetInt("Level"), INT_MAX);
    EXPECT_EQ(store.GetInt("Money"), INT_MIN);
    EXPECT_EQ(store.GetInt("Tutorial"), 1);
    EXPECT_EQ(store.GetFloat("Largest"), FLT_MAX);
    EXPECT_EQ(store.GetFloat("Smallest"), -FLT_MAX);
    EXPECT_EQ(store.GetFloat("Tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(store.GetFloat("Whole", -1.0f), 3.0f);
    EXPECT_TRUE(store.HasKey("Empty"));
    EXPECT_EQ(store.GetString("Unicode \xe2\x9c\x88"), "nul \0 and \x1b escape"s);
    EXPECT_TRUE(log_.empty());
}

TEST_F(SettingsStoreTest, FilesWrittenByHandInTheSameFormatAreRead) {
    const std::string files[] = {
        "{\"Level\":7}",
        "{\"Level\": -4, \"Money\": 350}\r\n",
        "\t{ \"Tutorial\" : 1 ,\n\"Volume\": 1e-3, \"Name\": \"\\u00e9\" }  \n",
        "{}",
        // The largest file the store accepts: written back with the widest progress values
        // ({"Level":-2147483648,"Money":...,"Name":"x…x","Tutorial":...}) it is 1 MiB.
        "{\"Name\": \"" + std::string(kMaxSettingsFileBytes - 75, 'x') + "\"}\n",
    };
    for (const std::string& bytes : files) {
        WriteBytes(File(), bytes);
        SettingsStore store;
        EXPECT_EQ(store.Open(directory_, kProgressKeys), StoreOpenResult::Loaded)
            << bytes.substr(0, 40);
        EXPECT_EQ(ReadBytes(File()), bytes);
    }
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(CorruptFiles(directory_).empty());
}

// {"k00000":value,"k00001":value,...}: a compact file of `count` keys, as a tool might write one.
std::string ManyKeysFile(int count, const std::string& value) {
    std::string bytes = "{";
    for (int i = 0; i < count; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "\"k%05d\":", i);
        bytes += (i == 0 ? "" : ",") + std::string(key) + value;
    }
    return bytes + "}";
}

struct CorruptCase {
    const char* name;
    std::string bytes;
    const char* reason;  // a piece of the log line
};

class UnusableSettingsFile : public SettingsStoreTest,
                             public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(UnusableSettingsFile, IsKeptAsideIntactAndReportedOnceAndTheStoreStartsEmpty) {
    const CorruptCase& c = GetParam();
    WriteBytes(File(), c.bytes);

    SettingsStore store;
    EXPECT_EQ(store.Open(directory_, kProgressKeys), StoreOpenResult::Recovered);
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_FALSE(fs::exists(File()));
    fs::path aside = directory_ / "settings.json.corrupt-1";
    EXPECT_TRUE(ReadBytes(aside) == c.bytes);

    ASSERT_EQ(log_.size(), 1u);
    const std::string& line = log_[0].second;
    EXPECT_EQ(log_[0].first, LogLevel::Warning);
    EXPECT_EQ(line.rfind(File().string() + ": ", 0), 0u) << line;
    EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    EXPECT_TRUE(IsPlainText(line)) << line;
    std::vector<nlohmann::json> errors = Events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["message"], line);

    EXPECT_TRUE(store.SetInt("Level", 1));
    EXPECT_TRUE(ReadBytes(aside) == c.bytes);
    store.Close();
    SettingsStore reopened;
    EXPECT_EQ(reopened.Open(directory_, kProgressKeys), StoreOpenResult::Loaded);
    EXPECT_EQ(reopened.GetInt("Level"), 1);
    EXPECT_EQ(log_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStoreTest, UnusableSettingsFile,
    ::testing::Values(
        CorruptCase{"Garbage", "\x01\xffnot json at all", "not valid JSON (parse error at line 1"},
        CorruptCase{"Truncated", "{\n  \"Level\": 3,\n  \"Mon", "missing closing quote"},
        CorruptCase{"InvalidUtf8", "{\"n\": \"\xff\"}", "ill-formed UTF-8 byte)"},
        CorruptCase{"Array", "[1, 2, 3]", "expected an object, found an array"},
        CorruptCase{"Empty", "", "unexpected end of input"},
        CorruptCase{"TrailingBytes", "{\"Level\": 3} {", "not valid JSON"},
        CorruptCase{"BooleanValue", "{\"Level\": 3, \"Flag\": true}",
                    "/Flag: expected a 32-bit integer, a number or a string, found a boolean"},
        CorruptCase{"NullValue", "{\"Name\": null}", "/Name: expected"},
        CorruptCase{"NestedObject", "{\"a/b\": {}}", "/a~1b: expected"},
        CorruptCase{"IntegerTooLarge", "{\"Count\": 2147483648}", "beyond 32 bits"},
        CorruptCase{"NumberTooLarge", "{\"Volume\": 1e999}", "(number overflow)"},
        CorruptCase{"NumberBeyondFloat", "{\"Volume\": 1e39}", "a number beyond float range"},
        // The progress keys hold whole numbers within 32 bits, as the game writes them.
        CorruptCase{"MoneyString", "{\"Money\": \"lots\"}",
                    "/Money: expected a whole number within 32 bits, found a string"},
        CorruptCase{"LevelDigitString", "{\"Level\": \"3\"}", "/Level: expected a whole number"},
        CorruptCase{"LevelFraction", "{\"Level\": 3.0}",
                    "found a number with a fraction or an exponent"},
        CorruptCase{"LevelExponent", "{\"Level\": 1e20}", "/Level: expected a whole number"},
        CorruptCase{"LevelBelow32Bits", "{\"Level\": -2147483649}", "beyond 32 bits"},
        CorruptCase{"TutorialBoolean", "{\"Tutorial\": true}", "/Tutorial: expected a whole"},
        CorruptCase{"RepeatedKey", "{\"Level\": 30, \"Level\": 0}",
                    "/Level: the key appears more than once"},
        CorruptCase{"BytesAfterNul", "{\"Level\": 3}\0{\"Level\": 9}"s, "a NUL byte at byte 13"},
        // A key that is not plain text is counted, not quoted.
        CorruptCase{"ControlKey", "{\"\\u001b[2J\xc3\xa9\": null}", "a key of 6 bytes: expected"},
        // NOLINTNEXTLINE(bugprone-string-constructor): ten megabytes on purpose
        CorruptCase{"TenMegabytes", "{\"Name\": \"" + std::string(10'000'000, 'x') + "\"}",
                    "larger than 1 MiB"},
        CorruptCase{"OneByteTooLarge",
                    "{\"Name\": \"" + std::string(kMaxSettingsFileBytes - 12, 'x') + "\"}\n",
                    "larger than 1 MiB"},
        // Within 1 MiB as it stands, but not as the store would write it back.
        CorruptCase{"NoRoomForTheProgress",
                    "{\"Name\": \"" + std::string(kMaxSettingsFileBytes - 74, 'x') + "\"}\n",
                    "its values would take more than 1 MiB as the store writes them"},
        CorruptCase{"ShortHandNumbers", ManyKeysFile(70'000, "1e5"),
                    "its values would take more than 1 MiB as the store writes them"}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

TEST_F(SettingsStoreTest, SuccessiveCorruptionsKeepEveryAsideFile) {
    WriteBytes(File(), "first");
    SettingsStore store;
    EXPECT_EQ(store.Open(directory_), StoreOpenResult::Recovered);
    WriteBytes(File(), "[\"second\"]");
    EXPECT_EQ(store.Open(directory_), StoreOpenResult::Recovered);

    EXPECT_EQ(ReadBytes(directory_ / "settings.json.corrupt-1"), "first");
    EXPECT_EQ(ReadBytes(directory_ / "settings.json.corrupt-2"), "[\"second\"]");
    EXPECT_EQ(Events("error").size(), 2u);
}

// Checks that the store left `file` alone, reported it once naming it, and keeps this run's
// writes in memory without creating a file.
void ExpectLeftAloneAndInMemory(SettingsStore& store, const fs::path& file,
                                const std::vector<std::pair<LogLevel, std::string>>& log,
                                const std::string& reason) {
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].second.rfind(file.string() + ": ", 0), 0u) << log[0].second;
    EXPECT_NE(log[0].second.find(reason), std::string::npos) << log[0].second;
    EXPECT_NE(log[0].second.find("memory only"), std::string::npos) << log[0].second;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetInt("Level", -1), -1);
    EXPECT_TRUE(store.SetInt("Level", 2));
    EXPECT_EQ(store.GetInt("Level"), 2);
    EXPECT_EQ(log.size(), 1u);
}

struct NotAFileCase {
    const char* name;
    void (*make)(const fs::path& file);
    fs::file_type type;
    const char* reason;
};

class SomethingElseInPlaceOfTheFile : public SettingsStoreTest,
                                      public ::testing::WithParamInterface<NotAFileCase> {};

// Opening a FIFO for reading would wait for a writer for ever.
TEST_P(SomethingElseInPlaceOfTheFile, IsReportedAndLeftAsItIs) {
    GetParam().make(File());
    SettingsStore store;
    EXPECT_EQ(store.Open(directory_, kProgressKeys), StoreOpenResult::MemoryOnly);
    ExpectLeftAloneAndInMemory(store, File(), log_, GetParam().reason);
    EXPECT_EQ(Events("error").size(), 1u);
    EXPECT_EQ(fs::symlink_status(File()).type(), GetParam().type);
    EXPECT_TRUE(CorruptFiles(directory_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStoreTest, SomethingElseInPlaceOfTheFile,
    ::testing::Values(
        NotAFileCase{"Fifo",
                     [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
                     fs::file_type::fifo, "is a FIFO, not a regular file"},
        NotAFileCase{"Directory", [](const fs::path& file) { fs::create_directory(file); },
                     fs::file_type::directory, "is a directory, not a regular file"},
        NotAFileCase{"LinkToADevice",
                     [](const fs::path& file) { fs::create_symlink("/dev/null", file); },
                     fs::file_type::symlink, "is a device, not a regular file"}),
    [](const ::testing::TestParamInfo<NotAFileCase>& info) { return info.param.name; });

// Root reads any file whatever its permissions, so the failing disk is put in by hand here.
FileRead FailingRead(const fs::path&, std::size_t) {
    FileRead read;
    read.outcome = FileRead::Outcome::Failed;
    read.error = "cannot be read: Input/output error";
    return read;
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNeitherMovedNorWrittenOver) {
    const std::string progress = "{\"Level\": 5, \"Money\": 90}";
    WriteBytes(File(), progress);
    SettingsStore store(&FailingRead);
    EXPECT_EQ(store.Open(directory_, kProgressKeys), StoreOpenResult::MemoryOnly);
    ExpectLeftAloneAndInMemory(store, File(), log_, "cannot be read: Input/output error");
    EXPECT_EQ(Events("error").size(), 1u);
    EXPECT_EQ(ReadBytes(File()), progress);
    EXPECT_TRUE(CorruptFiles(directory_).empty());

    // Once the fault is gone, the progress is there.
    SettingsStore later;
    EXPECT_EQ(later.Open(directory_, kProgressKeys), StoreOpenResult::Loaded);
    EXPECT_EQ(later.GetInt("Level"), 5);
}

TEST_F(SettingsStoreTest, AFileWithoutReadPermissionIsNeitherMovedNorWrittenOver) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root, where permissions do not block reads; "
                        "AFileThatCannotBeReadIsNeitherMovedNorWrittenOver covers the decision";
    }
    WriteBytes(File(), "{\"Level\": 5}");
    fs::permissions(File(), fs::perms::none);
    SettingsStore store;
    EXPECT_EQ(store.Open(directory_, kProgressKeys), StoreOpenResult::MemoryOnly);
    ExpectLeftAloneAndInMemory(store, File(), log_, "cannot be opened: Permission denied");
    fs::permissions(File(), fs::perms::owner_read);
    EXPECT_EQ(ReadBytes(File()), "{\"Level\": 5}");
    EXPECT_TRUE(CorruptFiles(directory_).empty());
}

// A regular file where a directory must be blocks its creation, even for root.
TEST_F(SettingsStoreTest, ADataDirectoryThatCannotBeCreatedKeepsSettingsInMemory) {
    WriteBytes(directory_ / "blocker", "kept");
    const fs::path data = directory_ / "blocker" / "data";
    SettingsStore store;
    EXPECT_EQ(store.Open(data, kProgressKeys), StoreOpenResult::MemoryOnly);
    ExpectLeftAloneAndInMemory(store, data / SettingsStore::kFileName, log_,
                               "its directory cannot be created");
    EXPECT_EQ(ReadBytes(directory_ / "blocker"), "kept");
}

// Files of this process may grow to `bytes` at most while it lives, as on a full disk: every
// write fails, even for root.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        // Past the limit a write fails with EFBIG instead of stopping the process.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

std::vector<std::string> TemporaryFiles(const fs::path& directory) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("settings.json.tmp", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFileAndIsReportedOnce) {
    SettingsStore store;
    store.Open(directory_);
    store.SetInt("Money", 10);
    const std::string before = ReadBytes(File());
    trace_.clear();
    {
        ScopedFileSizeLimit full(4);
        EXPECT_FALSE(store.SetInt("Money", 20));
        EXPECT_FALSE(store.SetInt("Level", 3));
    }
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_TRUE(TemporaryFiles(directory_).empty());
    EXPECT_EQ(store.GetInt("Money"), 20);
    EXPECT_TRUE(Events("setting_written").empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].first, LogLevel::Error);
    EXPECT_EQ(log_[0].second.rfind(File().string() + ": not saved", 0), 0u) << log_[0].second;
    EXPECT_EQ(Events("error").size(), 1u);

    EXPECT_TRUE(store.SetInt("Money", 30));
    store.Close();
    SettingsStore reopened;
    reopened.Open(directory_);
    EXPECT_EQ(reopened.GetInt("Money"), 30);
    EXPECT_EQ(reopened.GetInt("Level"), 3);
}

// Every write takes a fresh temporary name, so whatever stands under a name a write once used
// (or a careless user made) blocks nothing, and is not opened: a FIFO would hang the write.
TEST_F(SettingsStoreTest, NothingUnderATemporaryLikeNameBlocksAWrite) {
    fs::create_directory(directory_ / "settings.json.tmp");
    ASSERT_EQ(::mkfifo((directory_ / "settings.json.tmp-fifo00").c_str(), 0644), 0);
    SettingsStore store;
    store.Open(directory_);
    EXPECT_TRUE(store.SetInt("Money", 20));
    EXPECT_TRUE(store.SetInt("Money", 30));
    EXPECT_TRUE(fs::is_directory(directory_ / "settings.json.tmp"));
    EXPECT_TRUE(fs::is_fifo(directory_ / "settings.json.tmp-fifo00"));
    EXPECT_EQ(TemporaryFiles(directory_).size(), 2u);
    store.Close();
    SettingsStore reopened;
    EXPECT_EQ(reopened.Open(directory_), StoreOpenResult::Loaded);
    EXPECT_EQ(reopened.GetInt("Money"), 30);
    EXPECT_TRUE(log_.empty());
}

// What a killed game left behind goes at the next start; only regular files of the pattern.
TEST_F(SettingsStoreTest, OpeningRemovesTemporaryFilesThatAKilledWriteLeftBehind) {
    WriteBytes(File(), "{\"Level\": 2}");
    WriteBytes(directory_ / "settings.json.tmp-a1b2c3", "{\"Level\": 3}");
    WriteBytes(directory_ / "settings.json.tmp-keep", "not a name a write uses");
    fs::create_directory(directory_ / "settings.json.tmp-dir000");
    SettingsStore store;
    EXPECT_EQ(store.Open(directory_), StoreOpenResult::Loaded);
    EXPECT_EQ(store.GetInt("Level"), 2);
    EXPECT_FALSE(fs::exists(directory_ / "settings.json.tmp-a1b2c3"));
    EXPECT_TRUE(fs::exists(directory_ / "settings.json.tmp-keep"));
    EXPECT_TRUE(fs::is_directory(directory_ / "settings.json.tmp-dir000"));
}

class KeptPermissions : public SettingsStoreTest,
                        public ::testing::WithParamInterface<fs::perms> {};

TEST_P(KeptPermissions, ARewrittenFileKeepsThePermissionsItHad) {
    SettingsStore store;
    store.Open(directory_);
    store.SetInt("Level", 1);
    fs::permissions(File(), GetParam());
    EXPECT_TRUE(store.SetInt("Level", 2));
    EXPECT_EQ(fs::status(File()).permissions(), GetParam());
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_EQ(fs::status(File()).permissions(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(SettingsStoreTest, KeptPermissions,
                         ::testing::Values(fs::perms::owner_read | fs::perms::owner_write,
                                           fs::perms::owner_read | fs::perms::owner_write |
                                               fs::perms::group_read,
                                           fs::perms::owner_all | fs::perms::others_read));

TEST_F(SettingsStoreTest, ValuesTheFileCannotHoldAreRefused) {
    SettingsStore store;
    store.Open(directory_, kProgressKeys);
    store.SetFloat("Volume", 0.5f);
    store.SetInt("Level", 4);
    const std::string before = ReadBytes(File());
    EXPECT_THROW(store.SetFloat("Volume", std::nanf("")), OutOfRangeError);
    EXPECT_THROW(store.SetFloat("Volume", INFINITY), OutOfRangeError);
    EXPECT_THROW(store.SetString("Name", "\xff\xfe"), OutOfRangeError);
    EXPECT_THROW(store.SetInt("\xc3", 1), OutOfRangeError);
    // The next start would refuse the file these make.
    EXPECT_THROW(store.SetFloat("Level", 5.0f), OutOfRangeError);
    EXPECT_THROW(store.SetString("Money", "lots"), OutOfRangeError);
    EXPECT_THROW(store.SetString("Volume", std::string(kMaxSettingsFileBytes, 'x')),
                 OutOfRangeError);
    EXPECT_THROW(store.SetString("Name", std::string(kMaxSettingsFileBytes, 'x')), OutOfRangeError);
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(store.GetInt("Level"), 4);
    EXPECT_FALSE(store.HasKey("Name"));
    EXPECT_EQ(ReadBytes(File()), before);

    store.Close();
    SettingsStore reopened;
    EXPECT_EQ(reopened.Open(directory_, kProgressKeys), StoreOpenResult::Loaded);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.5f);
}

// A compact file of many keys just under 1 MiB would pass 1 MiB indented: it is written back
// compactly, and the game's progress can still be stored in it, however wide.
TEST_F(SettingsStoreTest, AFileJustUnderTheLimitCanStillBeWrittenBack) {
    std::string bytes = ManyKeysFile(80'000, "1");  // 11 bytes a key compact, 16 indented
    // Padded so that, with the widest progress values ("Level":-2147483648, 20 bytes; "Money",
    // 20; "Tutorial", 23) and the final newline, the file as written back is 10 bytes short.
    const std::size_t pad = kMaxSettingsFileBytes - 10 - (bytes.size() + 63 + 9 + 1);
    bytes.insert(bytes.size() - 1, ",\"pad\":\"" + std::string(pad, 'x') + "\"");
    ASSERT_LT(bytes.size(), kMaxSettingsFileBytes);
    ASSERT_GT(nlohmann::json::parse(bytes).dump(2).size(), kMaxSettingsFileBytes);
    WriteBytes(File(), bytes);
    SettingsStore store;
    ASSERT_EQ(store.Open(directory_, kProgressKeys), StoreOpenResult::Loaded);
    EXPECT_TRUE(store.SetInt("Level", 2498));
    EXPECT_TRUE(store.SetInt("Money", INT_MIN));
    EXPECT_TRUE(store.SetInt("Tutorial", 1));
    EXPECT_TRUE(store.SetInt("Level", 2499));
    // A value of another key may not take the room the progress needs.
    EXPECT_THROW(store.SetString("Name", std::string(40, 'x')), OutOfRangeError);
    EXPECT_TRUE(store.SetInt("Money", INT_MAX));
    EXPECT_LE(fs::file_size(File()), kMaxSettingsFileBytes);
    store.Close();

    SettingsStore reopened;
    ASSERT_EQ(reopened.Open(directory_, kProgressKeys), StoreOpenResult::Loaded);
    EXPECT_EQ(reopened.GetInt("Level"), 2499);
    EXPECT_EQ(reopened.GetInt("Money"), INT_MAX);
    EXPECT_EQ(reopened.GetInt("k79999"), 1);
    EXPECT_EQ(reopened.GetString("pad").size(), pad);
    EXPECT_TRUE(log_.empty());
}

// A second game on the same folder plays on from what the first one stored, says so once, and
// never writes: the first game's progress is neither rolled back nor lost.
TEST_F(SettingsStoreTest, ASecondStoreOnADirectoryInUseReadsItButKeepsItsWritesInMemory) {
    SettingsStore first;
    ASSERT_EQ(first.Open(directory_, kProgressKeys), StoreOpenResult::Loaded);
    first.SetInt("Level", 2498);
    trace_.clear();

    SettingsStore second;
    EXPECT_EQ(second.Open(directory_, kProgressKeys), StoreOpenResult::MemoryOnly);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.GetInt("Level"), 2498);
    EXPECT_TRUE(second.SetInt("Level", 2));
    EXPECT_EQ(second.GetInt("Level"), 2);
    EXPECT_TRUE(second.DeleteAll());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].first, LogLevel::Warning);
    EXPECT_EQ(log_[0].second, File().string() +
                                  ": another game is using this data directory; this run plays "
                                  "on from the progress found there and keeps its own changes "
                                  "in memory only");
    std::vector<nlohmann::json> errors = Events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["message"], log_[0].second);

    EXPECT_TRUE(first.SetInt("Level", 2499));
    first.Close();
    // Once the first game has gone, the second still does not write over what it left.
    EXPECT_TRUE(second.SetInt("Level", 3));
    SettingsStore next;
    ASSERT_EQ(next.Open(directory_, kProgressKeys), StoreOpenResult::Loaded);
    EXPECT_EQ(next.GetInt("Level"), 2499);
    EXPECT_EQ(log_.size(), 1u);
}

// The file is the first game's: the second one neither sets it aside nor removes its files.
TEST_F(SettingsStoreTest, ASecondStoreLeavesAnUnusableFileAndTemporaryFilesToTheFirst) {
    SettingsStore first;
    first.Open(directory_, kProgressKeys);
    WriteBytes(File(), "{\"Level\": \"lots\"}");
    WriteBytes(directory_ / "settings.json.tmp-a1b2c3", "{}");

    SettingsStore second;
    EXPECT_EQ(second.Open(directory_, kProgressKeys), StoreOpenResult::MemoryOnly);
    EXPECT_FALSE(second.HasKey("Level"));
    EXPECT_EQ(ReadBytes(File()), "{\"Level\": \"lots\"}");
    EXPECT_TRUE(fs::exists(directory_ / "settings.json.tmp-a1b2c3"));
    EXPECT_TRUE(CorruptFiles(directory_).empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].second.find("cannot use the file and starts from defaults"),
              std::string::npos)
        << log_[0].second;
}

// Runs in a forked writer: stores 1, 2, 3... (on from what the file holds) under "Counter" and
// sends each value through `confirmed` once SetInt has returned. Never returns.
[[noreturn]] void WriteCountsForever(const fs::path& directory, int confirmed) {
    SettingsStore store;
    if (store.Open(directory) != StoreOpenResult::Loaded) {
        ::_exit(3);
    }
    for (int value = store.GetInt("Counter") + 1;; ++value) {
        if (!store.SetInt("Counter", value) ||
            ::write(confirmed, &value, sizeof value) != sizeof value) {
            ::_exit(4);
        }
    }
}

// One confirmed value from the writer; false once the writer has gone.
bool ReadConfirmation(int fd, int& value) {
    for (;;) {
        ssize_t count = ::read(fd, &value, sizeof value);
        if (count == sizeof value) {
            return true;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return false;  // end of the pipe (writes of a few bytes never arrive split)
    }
}

// A writer killed at any moment leaves the file it replaced or the file it wrote, never a mix,
// and never loses a write it confirmed. The kill lands after a seeded random number of
// confirmed writes plus a random spin, so that it falls anywhere inside a write.
TEST_F(SettingsStoreTest, AWriterKilledAtRandomMomentsKeepsEveryConfirmedWrite) {
    constexpr int kKills = 60;
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> confirmationsBeforeKill(0, 3);
    std::uniform_int_distribution<int> spinBeforeKill(0, 400000);
    int lastConfirmed = 0;
    for (int round = 0; round < kKills; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            WriteCountsForever(directory_, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        int value = 0;
        for (int wait = confirmationsBeforeKill(random);
             wait > 0 && ReadConfirmation(pipeEnds[0], value); --wait) {
            lastConfirmed = value;
        }
        volatile int spinning = spinBeforeKill(random);
        while (spinning > 0) {
            spinning = spinning - 1;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        while (ReadConfirmation(pipeEnds[0], value)) {
            lastConfirmed = value;
        }
        ::close(pipeEnds[0]);

        SettingsStore store;
        ASSERT_EQ(store.Open(directory_), StoreOpenResult::Loaded) << "round " << round;
        const int stored = store.GetInt("Counter");
        // At most the one write under way when the kill came may have landed unconfirmed.
        ASSERT_GE(stored, lastConfirmed) << "round " << round;
        ASSERT_LE(stored, lastConfirmed + 1) << "round " << round;
        lastConfirmed = stored;
    }
    EXPECT_GT(lastConfirmed, 0);
    EXPECT_TRUE(CorruptFiles(directory_).empty());
}

// Runs in a forked game: opens the store, sends 1 through `confirmed` if it owns the directory
// (0 if another game does), then stores values of its own parity (2k + id, on from what the file
// holds) under "Counter", sending each once SetInt has returned. Never returns.
[[noreturn]] void PlayOneOfTwoGames(const fs::path& directory, int id, int confirmed) {
    SettingsStore store;
    const StoreOpenResult opened = store.Open(directory);
    int owns = opened == StoreOpenResult::Loaded ? 1 : 0;
    if (opened == StoreOpenResult::Recovered ||
        ::write(confirmed, &owns, sizeof owns) != sizeof owns) {
        ::_exit(3);
    }
    for (int value = (store.GetInt("Counter") / 2 + 1) * 2 + id;; value += 2) {
        if (!store.SetInt("Counter", value) ||
            ::write(confirmed, &value, sizeof value) != sizeof value) {
            ::_exit(4);
        }
    }
}

// Two games on one folder, both killed at once at seeded random moments: exactly one of them
// writes, and the file is always valid and holds the last value the owner confirmed, or the one
// it was writing. The other one's values (of the other parity) never reach it.
TEST_F(SettingsStoreTest, TwoGamesKilledTogetherLeaveTheOwnersLastWrite) {
    constexpr int kRounds = 100;
    constexpr unsigned kSeed = 20251225u;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> firstToStart(0, 1);
    std::uniform_int_distribution<int> confirmationsBeforeKill(0, 3);
    std::uniform_int_distribution<int> spinBeforeKill(0, 400000);
    int previous = 0;
    int owners[2] = {0, 0};
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of seed " + std::to_string(kSeed));
        const int first = firstToStart(random);
        pid_t children[2];
        int pipes[2];
        for (int id : {first, 1 - first}) {
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            children[id] = ::fork();
            ASSERT_GE(children[id], 0);
            if (children[id] == 0) {
                ::close(ends[0]);
                PlayOneOfTwoGames(directory_, id, ends[1]);
            }
            ::close(ends[1]);
            pipes[id] = ends[0];
        }
        int owns[2] = {0, 0};
        ASSERT_TRUE(ReadConfirmation(pipes[0], owns[0]));
        ASSERT_TRUE(ReadConfirmation(pipes[1], owns[1]));
        ASSERT_EQ(owns[0] + owns[1], 1) << "one game, and one only, owns the folder";
        const int owner = owns[0] == 1 ? 0 : 1;
        ++owners[owner];

        bool confirmed = false;
        int last = 0;
        int value = 0;
        for (int wait = confirmationsBeforeKill(random);
             wait > 0 && ReadConfirmation(pipes[owner], value); --wait) {
            last = value;
            confirmed = true;
        }
        volatile int spinning = spinBeforeKill(random);
        while (spinning > 0) {
            spinning = spinning - 1;
        }
        ::kill(children[0], SIGKILL);
        ::kill(children[1], SIGKILL);
        for (int id : {0, 1}) {
            int status = 0;
            ASSERT_EQ(::waitpid(children[id], &status, 0), children[id]);
            ASSERT_TRUE(WIFSIGNALED(status)) << "game " << id << " stopped by itself";
        }
        while (ReadConfirmation(pipes[owner], value)) {
            last = value;
            confirmed = true;
        }
        ::close(pipes[0]);
        ::close(pipes[1]);

        SettingsStore store;
        ASSERT_EQ(store.Open(directory_), StoreOpenResult::Loaded);
        const int stored = store.GetInt("Counter");
        // At most the one write under way when the kill came may have landed unconfirmed.
        const int kept = confirmed ? last : previous;
        const int inFlight = confirmed ? last + 2 : (previous / 2 + 1) * 2 + owner;
        ASSERT_TRUE(stored == kept || stored == inFlight)
            << "stored " << stored << ", owner " << owner << " confirmed " << kept;
        previous = stored;
    }
    EXPECT_GT(previous, 0);
    EXPECT_GT(owners[0], 0);
    EXPECT_GT(owners[1], 0);
    EXPECT_TRUE(CorruptFiles(directory_).empty());
    EXPECT_TRUE(TemporaryFiles(directory_).empty());
}

}  // namespace
}  // namespace sky
