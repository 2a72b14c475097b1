/*
 * Feeds argument lists to ParseOptions and checks both things it returns: the error text and the
 * options it filled in. An empty error means the arguments were accepted. The tables mostly
 * compare just the start of an error, so the tail of a message, such as the quoted value, can be
 * reworded without touching every row. The tests share no state, because each parse starts from
 * its own argument list.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace sky::app {
namespace {

TEST(CommandLine, GoodOptionsAreRead) {
    // The list mixes both spellings of a value, a separate argument and the joined --seed=7, so
    // one parse has to handle them side by side. The lone - must be read as the value of --trace
    // and not as an option.
    const ParsedOptions parsed =
        ParseOptions({"--headless", "--frames", "120", "--seed=7", "--fixed-dt", "0.02", "--trace",
                      "-", "--skip-logo", "--data-dir", "/tmp/x", "--checksum-every", "30"});
    // This stops the test on a refusal, because fixedDt is an optional that is dereferenced below
    // and could be empty after a failed parse.
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.frames, 120);
    EXPECT_EQ(parsed.options.seed, 7u);
    EXPECT_FLOAT_EQ(*parsed.options.fixedDt, 0.02f);
    EXPECT_EQ(parsed.options.traceFile, "-");
    EXPECT_TRUE(parsed.options.skipLogo);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/x");
    EXPECT_EQ(parsed.options.checksumEvery, 30);
}

TEST(CommandLine, BadOptionsSayWhatIsWrong) {
    // Each message is the expected start of the error. Most headless rows also give a frame count,
    // because --headless without something that ends or drives the run is an error of its own and
    // would hide the one being tested.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--headless", "--frames"}, "--frames needs a value (N)"},
        {{"--headless", "--frames", "-3"}, "--frames needs a whole number"},
        {{"--headless", "--frames", "12x"}, "--frames needs a whole number"},
        {{"--headless", "--seconds", "nan"}, "--seconds needs a number"},
        {{"--headless", "--frames", "1", "--fixed-dt", "0"}, "--fixed-dt needs a frame time"},
        {{"--headless", "--frames", "1", "--seed", "99999999999"}, "--seed needs a whole number"},
        {{"--headless"}, "--headless needs --frames, --seconds, --input or --autopilot"},
        {{"--headless", "--frames", "1", "--checksum-every", "0"},
         "--checksum-every needs a whole number of frames from 1 to 2147483647"},
        {{"--skip-logo=yes"}, "--skip-logo takes no value"},
        {{"--scene", "../../etc/passwd"}, "--scene needs a scene name"},
        {{"--level", "0"}, "--level needs a level number from 1 (got '0')"},
        {{"--screenshot-width", "270"}, "--screenshot-width needs --screenshot FILE"},
        {{"--autopilot", "--input", "in.jsonl"}, "--autopilot and --input both move the finger"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.back());
        const ParsedOptions parsed = ParseOptions(arguments);
        // With a start position of 0, rfind can match only at the beginning, so 0 means "starts
        // with". An argument list that is wrongly accepted gives an empty error, which yields npos
        // and fails here too.
        EXPECT_EQ(parsed.error.rfind(message, 0), 0u) << parsed.error;
    }
}

TEST(CommandLine, NumberRangesHoldTheirEnds) {
    // An empty message marks a value that must be accepted. Most limits are tried on the last good
    // value and on one beyond it: --frames takes 2147483647 and refuses 2147483648, and --seed
    // takes 4294967295 and refuses 4294967296.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--fixed-dt", "1"}, ""},
        {{"--fixed-dt", "1.0001"}, "--fixed-dt needs a frame time from 0.0001 to 1 second"},
        {{"--fixed-dt", "0.0001"}, ""},
        {{"--fixed-dt", "1e-30"}, "--fixed-dt needs a frame time from 0.0001 to 1 second"},
        {{"--seconds", "31536000"}, ""},
        {{"--seconds", "1e18"}, "--seconds needs a number of seconds from 0 to 31536000 (a year)"},
        {{"--frames", "2147483647"}, ""},
        {{"--frames", "2147483648"},
         "--frames needs a whole number of frames from 0 to 2147483647"},
        {{"--at-frame", "9223372036854775807"}, "--at-frame needs a whole frame number from 0"},
        {{"--checksum-every", "2147483648"},
         "--checksum-every needs a whole number of frames from 1"},
        {{"--seed", "0"}, ""},
        {{"--seed", "4294967295"}, ""},
        {{"--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--frames", "0"}, ""},
        {{"--seconds", "-0.5"},
         "--seconds needs a number of seconds from 0 to 31536000 (a year) (got '-0.5')"},
        {{"--checksum-every", "1"}, ""},
        {{"--at-frame=-1"},
         "--at-frame needs a whole frame number from 0 to 2147483647 (got '-1')"},
        {{"--screenshot="}, "--screenshot needs a file name for the PNG"},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(arguments.back());
        const std::string error = ParseOptions(arguments).error;
        // Accepted rows need an exact comparison: an empty message is a prefix of every string, so
        // the rfind check below would pass even if the parser had reported an error.
        if (message.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_EQ(error.rfind(message, 0), 0u) << error;
        }
    }
    // The table row for this input checks just the beginning. The full comparison shows that
    // nothing follows the message when the value is empty.
    EXPECT_EQ(ParseOptions({"--screenshot="}).error, "--screenshot needs a file name for the PNG");
    // Being accepted is not enough for the largest seed; it must also arrive unchanged, without
    // wrapping or being cut to a smaller range.
    EXPECT_EQ(ParseOptions({"--seed", "4294967295"}).options.seed, 4294967295u);
}

TEST(CommandLine, CheckTakesAFolderOnlyWhenOneFollows) {
    struct Case {
        std::vector<std::string> arguments;
        // Three outcomes are told apart: nullopt when --check was not given, an empty string when
        // it was given without a folder, and otherwise the folder.
        std::optional<std::string> check;
    };
    // In the row with --check and --schema, the next argument is itself an option, so it must not
    // be taken as the folder. The joined form --check=dir names the folder directly.
    for (const Case& each : {Case{{"--check"}, ""}, Case{{"--check", "my/levels"}, "my/levels"},
                             Case{{"--check", "--schema"}, ""}, Case{{"--check=dir"}, "dir"},
                             Case{{"--schema"}, std::nullopt}}) {
        const ParsedOptions parsed = ParseOptions(each.arguments);
        EXPECT_EQ(parsed.error, "") << each.arguments[0];
        EXPECT_EQ(parsed.options.check, each.check) << each.arguments.back();
    }
    // The loop shows that check stays empty when --schema follows it; this shows that --schema is
    // still read as an option of its own.
    EXPECT_TRUE(ParseOptions({"--check", "--schema"}).options.schema);
}

TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = HelpText();
    // The list is kept by hand: a new option is held to the help text only once it is added here.
    // The search is for plain text anywhere in the help, so order and layout are free to change.
    for (const char* option : {"--headless",
                               "--frames",
                               "--seconds",
                               "--fixed-dt",
                               "--seed",
                               "--data-dir",
                               "--input",
                               "--record",
                               "--trace",
                               "--checksum-every",
                               "--check",
                               "--schema",
                               "--skip-logo",
                               "--reset-progress",
                               "--level",
                               "--watch",
                               "--screenshot-width",
                               "--verbose",
                               "--mute",
                               "--autopilot",
                               "--help",
                               "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace sky::app
