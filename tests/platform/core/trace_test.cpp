/*
 * Collects trace lines through a scoped sink and reads their JSON fields. The clock is global
 * state that supplies the frame number, so each test resets it before use.
 */
#include "platform/core/trace.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/core/time.h"

namespace sky {
namespace {

TEST(Trace, LinesCarryFrameClockAndFields) {
    Time::Reset();
    Time::State().frameCount = 7;
    std::vector<nlohmann::json> lines;
    // The sink refers to lines, so it is declared after it and destroyed first.
    ScopedTraceSink sink([&](const nlohmann::json& line) { lines.push_back(line); });
    Trace::Emit("scene_loaded", {{"scene", "game"}});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["frame"], 7);
    EXPECT_EQ(lines[0]["ev"], "scene_loaded");
    EXPECT_EQ(lines[0]["scene"], "game");
    EXPECT_TRUE(lines[0].contains("t"));
    EXPECT_TRUE(lines[0].contains("rt"));
}

TEST(Trace, TimeScaleChangesAreTracedOnceAndBadValuesRejected) {
    Time::Reset();
    std::vector<nlohmann::json> lines;
    ScopedTraceSink sink([&](const nlohmann::json& line) { lines.push_back(line); });
    Time::setTimeScale(0.5f);
    // Setting the current value again emits nothing, which keeps the count at 1.
    Time::setTimeScale(0.5f);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_THROW(Time::setTimeScale(-1.0f), OutOfRangeError);
    EXPECT_THROW(Time::setFixedDeltaTime(0.0f), OutOfRangeError);
    // Puts the scale of 0.5 back to its default for later tests.
    Time::Reset();
}

}  // namespace
}  // namespace sky
