/*
 * Enters a state hooked to RandomAnimationIndex a hundred times per case and collects the values
 * that appear in the animator's Variant parameter. Each case builds its own World, so no object or
 * parameter carries over, and the collected set must equal the expected one exactly.
 */
#include "services/random_animation_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/anim/animator_test_rig.h"
#include "platform/core/random.h"

namespace sky {
namespace {

// The default of 9 lies outside each expected set, so the test fails if the hook writes nothing.
constexpr const char* kController = R"({
  "parameters": [{"name": "Variant", "kind": "float", "default": 9}],
  "states": [{"name": "Idle", "hooks": ["RandomAnimationIndex"]}]
})";

using RandomAnimationIndexTest = AnimatorRig;

TEST_F(RandomAnimationIndexTest, EachEntryWritesAWholeVariantBelowTheLength) {
    struct Case {
        int length;
        std::set<float> expected;
    };
    // Lengths 0 and -3 must still write 0, the same as length 1.
    const Case cases[] = {{4, {0, 1, 2, 3}}, {1, {0}}, {0, {0}}, {-3, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        World local;
        GameObject* object = local.CreateGameObject("Rig");
        Random::InitState(3);
        auto* hook = object->AddComponent<RandomAnimationIndex>();
        hook->length = c.length;
        hook->keyName = "Variant";
        auto parsed = ParseAnimatorController(nlohmann::json::parse(kController), "test.json");
        auto* a = object->AddComponent<Animator>();
        a->SetController(*parsed);
        std::set<float> seen;
        for (int i = 0; i < 100; ++i) {
            a->Play("Idle");
            local.Step(kFrame);
            seen.insert(a->GetFloat("Variant"));
        }
        EXPECT_EQ(seen, c.expected);
    }
}

}  // namespace
}  // namespace sky
