#pragma once
// A small world for physics tests: objects made from code, stepped by frames of one fixed step
// (0.02 s), with a component that records every report it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/project_settings.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/platform_world.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky::test {

// Writes "enter A", "stay A", "exit A", "hit A" (A: the other collider's object) into a log
// shared by every recorder of a test, prefixed with the receiving object's name.
class ReportRecorder final : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    void OnCollisionEnter(Collision& collision) override {
        Write("hit", *collision.collider);
        lastCollision = collision;
        lastContacts.assign(collision.contacts.begin(), collision.contacts.end());
    }

    std::vector<std::string>* log = nullptr;
    Collision lastCollision;
    std::vector<ContactPoint> lastContacts;

private:
    void Write(const char* what, Collider& other) {
        if (log != nullptr) {
            log->push_back(gameObject().name() + ": " + what + " " + other.gameObject().name());
        }
    }
};

class PhysicsTest : public ::testing::Test, public PlatformWorld {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest() : PlatformWorld(kStep) {
        ProjectSettings::Reset();
        Physics::queriesHitTriggers = true;
        Physics::gravity = Vector3(0.0f, -9.81f, 0.0f);
    }
    ~PhysicsTest() override {
        ProjectSettings::Reset();
        Physics::queriesHitTriggers = true;
        Physics::gravity = Vector3(0.0f, -9.81f, 0.0f);
    }

    GameObject* Make(const std::string& name, const Vector3& position) {
        GameObject* object = world.CreateGameObject(name);
        object->transform().SetPosition(position);
        return object;
    }
    template <class C>
    C* MakeWith(const std::string& name, const Vector3& position) {
        return Make(name, position)->AddComponent<C>();
    }
    Rigidbody* AddBody(GameObject* object, bool kinematic) {
        auto* body = object->AddComponent<Rigidbody>();
        body->isKinematic = kinematic;
        return body;
    }
    ReportRecorder* Record(GameObject* object) {
        auto* recorder = object->AddComponent<ReportRecorder>();
        recorder->log = &log;
        return recorder;
    }
    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    std::vector<std::string> log;
};

}  // namespace sky::test
