/*
 * Checks how AnimatorSystem fits into a world's frame and how animators are set up from data. The
 * frame order is what matters most: parameters set in Update must act on the pose that LateUpdate
 * reads in the same frame. Other tests cover which animators the system lists, what becomes of a
 * controller that cannot be loaded, and calls to parameter operations by name.
 */
#include "platform/anim/animator_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animator_test_rig.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/type_registry.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

constexpr const char* kController = R"({
  "parameters": [{"name": "Go", "kind": "trigger"}],
  "clips": [{"name": "Up", "curves": [{"path": "Body", "property": "localPosition",
             "keys": [{"time": 0, "value": [0, 5, 0]}]}]}],
  "states": [{"name": "Rest"}, {"name": "Up", "clip": "Up"}],
  "transitions": [{"from": "Rest", "to": "Up", "conditions": [{"param": "Go"}]}]
})";

// Sets the trigger in Update and reads the animated pose in LateUpdate.
class PoseWatcher : public Behaviour {
public:
    void Update() override { animator->SetTrigger("Go"); }
    void LateUpdate() override { seen = body->localPosition().y; }
    Animator* animator = nullptr;
    Transform* body = nullptr;
    // Starts at a value that is neither the rest height 0 nor the animated 5, so a LateUpdate that
    // did not run shows up.
    float seen = -1.0f;
};

using AnimatorSystemFrame = AnimatorRig;

TEST_F(AnimatorSystemFrame, AdvancesAfterUpdateAndBeforeLateUpdate) {
    Animator& a = Make(kController);
    auto* watcher = rig->AddComponent<PoseWatcher>();
    watcher->animator = &a;
    watcher->body = &body->transform();
    // A single frame covers the whole path: Update sets Go, the animator enters Rest and moves on
    // to Up, whose one key puts Body at y 5, and LateUpdate reads that.
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Up");
    EXPECT_FLOAT_EQ(watcher->seen, 5.0f);
}

TEST_F(AnimatorSystemFrame, AnAnimatorWithABadControllerIsReportedOnceAndStandsStill) {
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            errors.emplace_back(line);
        }
    });
    auto* broken = rig->AddComponent<Animator>();
    broken->controller = "anim/no_such_controller.json";
    Frames(3);
    // Three frames ran with the missing file, so the failed load is not reported again in later
    // frames.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("anim/no_such_controller.json"), std::string::npos);
    EXPECT_EQ(body->transform().localPosition(), (Vector3{0, 0, 0}));
}

TEST_F(AnimatorSystemFrame, ListsOnlyEnabledAnimators) {
    Animator& a = Make(kController);
    AnimatorSystem& system = world.System<AnimatorSystem>();
    EXPECT_EQ(system.count(), 1u);
    a.SetEnabled(false);
    EXPECT_EQ(system.count(), 0u);
    rig->SetActive(false);
    // Enabling the component does not list it while its object is inactive; it is listed once the
    // object is active again.
    a.SetEnabled(true);
    EXPECT_EQ(system.count(), 0u);
    rig->SetActive(true);
    EXPECT_EQ(system.count(), 1u);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// When an object is built from data, a bad controller is an exception at once, unlike the logged
// error of an animator added in code. The message gives the level file and the JSON place of the
// component's controller value, so the fault can be found in the level.
TEST(AnimatorData, ABrokenControllerStopsTheLevelLoadWithItsPlace) {
    try {
        (void)Assets::Get().BuildFromText(
            R"({"name": "Soldier", "components": [{"type": "Animator", "controller": "anim/none.json"}]})",
            "levels/bad.json");
        ADD_FAILURE() << "no error";
    } catch (const DataError& error) {
        const std::string message = error.what();
        EXPECT_NE(
            message.find("levels/bad.json: /components/0/controller: bad animator controller"),
            std::string::npos)
            << message;
    }
    EXPECT_NO_THROW((void)Assets::Get().BuildFromText(
        R"({"name": "Soldier", "components": [{"type": "Animator", "controller": "anim/soldier.json"}]})",
        "levels/good.json"));
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(AnimatorData, ParameterOperationsCanBeInvokedByName) {
    World world;
    auto* animator = world.CreateGameObject("Soldier")->AddComponent<Animator>();
    animator->controller = "anim/soldier.json";
    // No frame has run yet, so these calls also show that parameters can be set and read before
    // the animator's first advance.
    InvokeByName(world, "Animator.SetBool", {OpArg{"isMove"}, OpArg{true}});
    InvokeByName(world, "Animator.SetTrigger", {OpArg{"Fire"}});
    EXPECT_TRUE(animator->GetBool("isMove"));
    EXPECT_TRUE(animator->IsTriggerSet("Fire"));
    // The number 7 stands where the parameter name is expected, and it is refused instead of being
    // turned into text.
    EXPECT_THROW(InvokeByName(world, "Animator.SetBool", {OpArg{7}, OpArg{true}}),
                 InvalidCastError);
}

}  // namespace
}  // namespace sky
