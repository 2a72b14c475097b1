#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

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

struct CorruptCase {
    const char* name;
    std::string bytes;
    const char* reason;  // a piece of the log line
};

class UnusableSettingsFile : public SettingsStoreTest,
                             public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(UnusableSettingsFile, IsKeptAsideIntactAndTheStoreStartsEmpty) {
    const CorruptCase& c = GetParam();
    WriteBytes(File(), c.bytes);

    SettingsStore store;
    EXPECT_EQ(store.Open(directory_), StoreOpenResult::Recovered);
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_FALSE(fs::exists(File()));
    fs::path aside = directory_ / "settings.json.corrupt-1";
    EXPECT_EQ(ReadBytes(aside), c.bytes);

    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].first, LogLevel::Warning);
    EXPECT_NE(log_[0].second.find(File().string()), std::string::npos) << log_[0].second;
    EXPECT_NE(log_[0].second.find(aside.string()), std::string::npos) << log_[0].second;
    EXPECT_NE(log_[0].second.find(c.reason), std::string::npos) << log_[0].second;
    std::vector<nlohmann::json> errors = Events("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["message"], log_[0].second);

    EXPECT_TRUE(store.SetInt("Level", 1));
    EXPECT_EQ(ReadBytes(aside), c.bytes);
    SettingsStore reopened;
    EXPECT_EQ(reopened.Open(directory_), StoreOpenResult::Loaded);
    EXPECT_EQ(reopened.GetInt("Level"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsStoreTest, UnusableSettingsFile,
    ::testing::Values(CorruptCase{"Garbage", "\x01\xffnot json at all", "syntax error"},
                      CorruptCase{"Truncated", "{\n  \"Level\": 3,\n  \"Mon", "parse error"},
                      CorruptCase{"Array", "[1, 2, 3]", "expected an object, found array"},
                      CorruptCase{"Empty", "", "unexpected end of input"},
                      CorruptCase{"TrailingBytes", "{\"Level\": 3} {", "parse error"},
                      CorruptCase{"BooleanValue", "{\"Level\": 3, \"Tutorial\": true}",
                                  "/Tutorial: expected"},
                      CorruptCase{"NullValue", "{\"Money\": null}", "/Money: expected"},
                      CorruptCase{"NestedObject", "{\"a/b\": {}}", "/a~1b: expected"},
                      CorruptCase{"IntegerTooLarge", "{\"Money\": 2147483648}", "out of range"},
                      CorruptCase{"NumberTooLarge", "{\"Money\": 1e999}", "number overflow"}),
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

TEST_F(SettingsStoreTest, AnUnreadableFileIsMovedAsideToo) {
    fs::create_directory(File());
    SettingsStore store;
    EXPECT_EQ(store.Open(directory_), StoreOpenResult::Recovered);
    EXPECT_TRUE(fs::is_directory(directory_ / "settings.json.corrupt-1"));
    EXPECT_TRUE(store.SetInt("Level", 1));
    EXPECT_TRUE(fs::is_regular_file(File()));
}

// A directory where the temporary file must go makes every write fail, even for root.
TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFileAndIsLoggedOnce) {
    SettingsStore store;
    store.Open(directory_);
    store.SetInt("Money", 10);
    const std::string before = ReadBytes(File());
    trace_.clear();
    fs::create_directory(directory_ / "settings.json.tmp");

    EXPECT_FALSE(store.SetInt("Money", 20));
    EXPECT_FALSE(store.SetInt("Level", 3));
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(store.GetInt("Money"), 20);
    EXPECT_TRUE(Events("setting_written").empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].first, LogLevel::Error);

    fs::remove(directory_ / "settings.json.tmp");
    EXPECT_TRUE(store.SetInt("Money", 30));
    SettingsStore reopened;
    reopened.Open(directory_);
    EXPECT_EQ(reopened.GetInt("Money"), 30);
    EXPECT_EQ(reopened.GetInt("Level"), 3);
}

TEST_F(SettingsStoreTest, ValuesTheFileCannotHoldAreRefused) {
    SettingsStore store;
    store.Open(directory_);
    store.SetFloat("Volume", 0.5f);
    EXPECT_THROW(store.SetFloat("Volume", std::nanf("")), OutOfRangeError);
    EXPECT_THROW(store.SetFloat("Volume", INFINITY), OutOfRangeError);
    EXPECT_THROW(store.SetString("Name", "\xff\xfe"), OutOfRangeError);
    EXPECT_THROW(store.SetInt("\xc3", 1), OutOfRangeError);
    EXPECT_EQ(store.GetFloat("Volume"), 0.5f);

    SettingsStore reopened;
    EXPECT_EQ(reopened.Open(directory_), StoreOpenResult::Loaded);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.5f);
}

// A writer killed at any moment leaves the file it replaced or the file it wrote, never a mix.
TEST_F(SettingsStoreTest, AWriterKilledAtRandomMomentsNeverLeavesACorruptFile) {
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> delayMicroseconds(1000, 30000);
    int lastSeen = 0;
    for (int round = 0; round < 20; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore store;
            store.Open(directory_);
            for (int value = store.GetInt("Counter") + 1;; ++value) {
                store.SetInt("Counter", value);
            }
        }
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;

        SettingsStore store;
        ASSERT_EQ(store.Open(directory_), StoreOpenResult::Loaded) << "round " << round;
        int value = store.GetInt("Counter");
        EXPECT_GE(value, lastSeen) << "round " << round;
        lastSeen = value;
    }
    EXPECT_GT(lastSeen, 0);
    EXPECT_TRUE(CorruptFiles(directory_).empty());
}

}  // namespace
}  // namespace sky
