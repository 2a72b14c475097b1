#pragma once
// A world for the AI toolkit's tests: objects made from code, frames of a chosen length (the
// frame cap lifted, so long frames are taken whole), and an event log shared by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/project_settings.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky::test {

class AiTest : public ::testing::Test {
protected:
    AiTest() {
        ProjectSettings::Reset();
        Physics::queriesHitTriggers = true;
        Random::InitState(7);
        Time::State().maximumDeltaTime = 10.0f;
    }
    ~AiTest() override { ProjectSettings::Reset(); }

    GameObject* Make(const std::string& name, const Vector3& position = Vector3(0.0f)) {
        GameObject* object = world.CreateGameObject(name);
        object->transform().SetPosition(position);
        return object;
    }
    // An object with a small sphere collider on a layer.
    GameObject* MakeBall(const std::string& name, const Vector3& position, int layer = 1) {
        GameObject* object = Make(name, position);
        object->SetLayer(layer);
        object->AddComponent<SphereCollider>()->radius = 0.25f;
        return object;
    }
    void Frames(int count, float frame = 0.02f) {
        for (int i = 0; i < count; ++i) {
            world.Step(frame);
        }
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    World world;
    std::vector<std::string> log;
};

}  // namespace sky::test
