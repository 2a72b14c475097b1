#pragma once
// A rig for animator tests: an object "Rig" with the children Body and Body/Arm, a world
// stepped by a quarter second (exact in binary), and controllers parsed from inline JSON.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/anim/controller_loader.h"
#include "platform/platform_world.h"

namespace sky {

class AnimatorRig : public ::testing::Test, public test::PlatformWorld {
protected:
    static constexpr float kFrame = 0.25f;

    AnimatorRig() : PlatformWorld(kFrame) {}

    void SetUp() override {
        rig = world.CreateGameObject("Rig");
        body = rig->CreateChild("Body");
        arm = body->CreateChild("Arm");
    }

    Animator& Make(const std::string& json) {
        controller = ParseAnimatorController(nlohmann::json::parse(json), "test.json");
        animator = rig->AddComponent<Animator>();
        animator->SetController(*controller);
        return *animator;
    }

    Vector3 BodyPosition() const { return body->transform().localPosition(); }

    GameObject* rig = nullptr;
    GameObject* body = nullptr;
    GameObject* arm = nullptr;
    std::unique_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
};

}  // namespace sky
