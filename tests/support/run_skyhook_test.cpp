// The end-to-end runner's reading of a run: trace events apart from the other lines, and the
// finders over them, including events that lack the field asked about.
#include "support/run_skyhook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky::test {
namespace {

// Two lines come close to being events: [1, 2] is valid JSON but no object, and frame 5 is an
// object without "ev". The banner at frame 4 is an event that lacks "text".
const char* kOutput =
    "{\"frame\":0,\"ev\":\"scene_loaded\",\"scene\":\"game\"}\n"
    "skyhook warning: a log line\n"
    "{\"frame\":3,\"ev\":\"banner\",\"text\":\"HOSTAGE SAVED\"}\n"
    "[1, 2]\n"
    "{\"frame\":4,\"ev\":\"banner\"}\n"
    "{\"frame\":5,\"text\":\"no event name\"}\n"
    "{\"frame\":6,\"ev\":\"banner\",\"text\":\"ENEMY KILLED\"}\n";

TEST(RunReading, OnlyJsonObjectsWithAnEventNameAreTraceEventsInTheirOrder) {
    const std::vector<nlohmann::json> trace = TraceEvents(kOutput);
    EXPECT_EQ(FramesOf(trace), (std::vector<int>{0, 3, 4, 6}));
}

TEST(RunReading, FindersMatchTheNameAndTheFieldAndSkipEventsWithoutIt) {
    RunResult run;
    run.trace = TraceEvents(kOutput);
    EXPECT_EQ(FramesOf(run.Events("banner")), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(FramesOf(run.Events("banner", "text", "ENEMY KILLED")), (std::vector<int>{6}));
    EXPECT_EQ(run.Count("banner"), 3u);
    EXPECT_EQ(run.Count("shot"), 0u);
    EXPECT_EQ(run.First("banner")["frame"], 3);
    EXPECT_EQ(run.First("banner", "text", "ENEMY KILLED")["frame"], 6);
    EXPECT_TRUE(run.First("shot").is_null());
    // Banners exist but none has a "color", so a missing field must count as no match rather than
    // fail.
    EXPECT_TRUE(run.First("banner", "color", "red").is_null());
    EXPECT_TRUE(run.Events("scene_loaded", "text", "HOSTAGE SAVED").empty());
}

TEST(RunReading, ARunKeepsItsLogLinesApartFromTheTrace) {
    // The frame count is deliberately not a number. Standard error is included by default here, so
    // the usage text is found whichever stream it goes to.
    const RunResult run = RunSkyhook("--frames nine");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.trace.empty());
    // Equality also needs the output to end in a newline, because the log gets one after each
    // line.
    EXPECT_EQ(run.log, run.output);
    EXPECT_NE(run.log.find("usage: skyhook"), std::string::npos);
}

}  // namespace
}  // namespace sky::test
