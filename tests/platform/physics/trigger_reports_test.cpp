/*
 * Checks when trigger overlaps report enter, stay and exit, to whom and in what order. Recorders
 * write each report as a line, and Take hands over the lines gathered since the last call, so a
 * test steps a frame and then compares exactly that frame's log. The order within a log matters
 * too: in these tests the object created first reports first. Most tests share a static trigger
 * zone at the origin and small kinematic probes that are placed in it, moved, or switched off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

namespace sky::test {
namespace {

using Log = std::vector<std::string>;

// For the target, Static means no body; for the probe, None does. Any other value gives the probe
// a kinematic body.
enum class Motion { None, Static, Kinematic, Dynamic };

struct SweepCase {
    const char* name;
    Motion probe;   // how the moving trigger is set up (None: no body)
    Motion target;  // the collider it passes over
    bool reports;
};

class TriggerSweep : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

// A trigger sphere of radius 0.5 moved by its transform in steps of 0.5 across a unit box:
// it overlaps while |x| < 1.
TEST_P(TriggerSweep, ReportsEnterStayAndExitAsItPasses) {
    const SweepCase& c = GetParam();
    auto* target = MakeWith<BoxCollider>("Target", Vector3(0.0f));
    if (c.target != Motion::Static) {
        Rigidbody* body = AddBody(&target->gameObject(), c.target == Motion::Kinematic);
        // Without gravity a dynamic target stays at the origin for all ten steps, so only the
        // probe's motion decides the overlap.
        body->useGravity = false;
    }
    Record(&target->gameObject());
    auto* probe = MakeWith<SphereCollider>("Probe", Vector3(-2.75f, 0.0f, 0.0f));
    probe->isTrigger = true;
    if (c.probe != Motion::None) {
        AddBody(&probe->gameObject(), true);
    }
    Record(&probe->gameObject());

    std::vector<Log> perStep;
    for (int i = 0; i < 10; ++i) {
        // The start at -2.75 keeps each position a quarter unit away from the limit at 1. Steps 0
        // to 3 end at -1.25 outside, step 4 at -0.75 enters, step 7 at 0.75 is the last inside,
        // and step 8 at 1.25 exits.
        probe->transform().SetPosition(Vector3(-2.75f + 0.5f * static_cast<float>(i), 0.0f, 0.0f));
        Frames(1);
        perStep.push_back(Take());
    }
    // A silent pair must be silent in every step, not only in the one where the overlap starts.
    if (!c.reports) {
        for (const Log& step : perStep) {
            EXPECT_TRUE(step.empty());
        }
        return;
    }
    const Log none;
    const Log enter{"Target: enter Probe", "Probe: enter Target"};
    const Log stay{"Target: stay Probe", "Probe: stay Target"};
    const Log exit{"Target: exit Probe", "Probe: exit Target"};
    const std::vector<Log> expected{none, none, none, none, enter, stay, stay, stay, exit, none};
    EXPECT_EQ(perStep, expected);
}

// One body on either side, kinematic or dynamic, is enough for reports. Only the pair with no body
// at all stays silent, although its shapes overlap just the same.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerSweep,
    ::testing::Values(SweepCase{"KinematicOverStatic", Motion::Kinematic, Motion::Static, true},
                      SweepCase{"KinematicOverKinematic", Motion::Kinematic, Motion::Kinematic,
                                true},
                      SweepCase{"KinematicOverDynamic", Motion::Kinematic, Motion::Dynamic, true},
                      SweepCase{"StaticOverDynamic", Motion::None, Motion::Dynamic, true},
                      SweepCase{"StaticOverStaticIsSilent", Motion::None, Motion::Static, false}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

class TriggerReports : public PhysicsTest {
protected:
    // A static trigger box of edge 4 at the origin.
    BoxCollider* MakeZone() {
        // With an edge of 4 the zone reaches 2 from the origin along each axis. It has no body, so
        // whatever enters needs one for reports to come.
        auto* zone = MakeWith<BoxCollider>("Zone", Vector3(0.0f));
        zone->size = Vector3(4.0f);
        zone->isTrigger = true;
        Record(&zone->gameObject());
        return zone;
    }
    // The kinematic body does two jobs: it makes the pair with the static zone report, and it
    // keeps the probe where the test puts it.
    SphereCollider* MakeProbe(const std::string& name, const Vector3& position) {
        auto* probe = MakeWith<SphereCollider>(name, position);
        probe->radius = 0.25f;
        AddBody(&probe->gameObject(), true);
        Record(&probe->gameObject());
        return probe;
    }
};

TEST_F(TriggerReports, TwoCollidersOfOneObjectReportTwice) {
    MakeZone();
    GameObject* pair = Make("Pair", Vector3(0.0f));
    AddBody(pair, true);
    auto* left = pair->AddComponent<SphereCollider>();
    left->center = Vector3(-0.5f, 0.0f, 0.0f);
    auto* right = pair->AddComponent<SphereCollider>();
    right->center = Vector3(0.5f, 0.0f, 0.0f);
    Record(pair);

    Frames(1);
    // Overlaps are tracked by collider, not by object, so each sphere brings its own enter to both
    // sides.
    EXPECT_EQ(Take(), (Log{"Zone: enter Pair", "Pair: enter Zone", "Zone: enter Pair",
                           "Pair: enter Zone"}));

    // One of them switched off inside: it just stops reporting, with no exit.
    right->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Zone: stay Pair", "Pair: stay Zone"}));

    pair->transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    Frames(1);
    // Only the sphere still enabled gives an exit; the one switched off earlier is already
    // forgotten.
    EXPECT_EQ(Take(), (Log{"Zone: exit Pair", "Pair: exit Zone"}));
}

TEST_F(TriggerReports, ColliderLeavingTheWorldInsideGivesNoExit) {
    MakeZone();
    auto* probe = MakeProbe("Probe", Vector3(0.0f));
    Frames(2);
    // Throws away the enter and the stay, so that the check below sees only what follows the
    // switch-off.
    Take();

    probe->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(Take().empty());

    probe->SetEnabled(true);
    Frames(1);
    // Coming back while still inside counts as a new overlap: an enter, not a stay.
    EXPECT_EQ(Take(), (Log{"Zone: enter Probe", "Probe: enter Zone"}));

    // Deactivating the object and then destroying it must both be silent, just like disabling the
    // collider alone.
    probe->gameObject().SetActive(false);
    Frames(1);
    world.DestroyImmediate(&probe->gameObject());
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

// Switches off (or destroys) every object named "Victim" that enters its trigger.
class Remover final : public Behaviour {
public:
    // Runs while the step's reports are still being handed out, so the other object disappears
    // between the zone's report and its own.
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject().name() != "Victim") {
            return;
        }
        if (destroy) {
            other.world()->DestroyImmediate(&other.gameObject());
        } else {
            other.gameObject().SetActive(false);
        }
    }
    bool destroy = false;
};

class TriggerHandlerRemoves : public TriggerReports, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerHandlerRemoves, OtherReportsOfTheStepStillArrive) {
    BoxCollider* zone = MakeZone();
    // The test parameter chooses between destroying the victim (true) and only deactivating it
    // (false); the expected logs are the same for both.
    zone->gameObject().AddComponent<Remover>()->destroy = GetParam();
    MakeProbe("Victim", Vector3(-0.5f, 0.0f, 0.0f));
    MakeProbe("Bystander", Vector3(0.5f, 0.0f, 0.0f));

    Frames(1);
    // The victim is gone before its own side hears of the enter.
    EXPECT_EQ(Take(),
              (Log{"Zone: enter Victim", "Zone: enter Bystander", "Bystander: enter Zone"}));
    Frames(1);
    // The victim leaves neither a stay nor an exit behind, and the bystander's overlap carries on
    // undisturbed.
    EXPECT_EQ(Take(), (Log{"Zone: stay Bystander", "Bystander: stay Zone"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerHandlerRemoves, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Destroy" : "Deactivate");
                         });

TEST_F(TriggerReports, ReportsFollowCreationOrderNotPosition) {
    MakeZone();
    // The first probe sits at the larger x, so an order taken from position along x would put
    // Second ahead of it.
    MakeProbe("First", Vector3(1.5f, 0.0f, 0.0f));
    MakeProbe("Second", Vector3(-1.5f, 0.0f, 0.0f));
    MakeProbe("Third", Vector3(0.0f, 1.5f, 0.0f));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Zone: enter First", "First: enter Zone", "Zone: enter Second",
                           "Second: enter Zone", "Zone: enter Third", "Third: enter Zone"}));
}

TEST_F(TriggerReports, ChildColliderReportsToItsObjectAndItsBodysObject) {
    MakeZone();
    GameObject* heli = Make("Heli", Vector3(0.0f, 10.0f, 0.0f));
    AddBody(heli, true);
    Record(heli);
    GameObject* hook = world.CreateGameObject("Hook", &heli->transform());
    // The local offset of -10 cancels the parent's height of 10, which puts the hook at the zone's
    // centre while the parent's own object stays far above.
    hook->transform().SetLocalPosition(Vector3(0.0f, -10.0f, 0.0f));
    hook->AddComponent<SphereCollider>();
    Record(hook);
    Frames(1);
    // The zone hears once, about the collider's object. On the other side both the hook and the
    // object owning its body are told, the hook first.
    EXPECT_EQ(Take(), (Log{"Zone: enter Hook", "Hook: enter Zone", "Heli: enter Zone"}));
    EXPECT_EQ(hook->GetComponent<Collider>()->attachedRigidbody(), heli->GetComponent<Rigidbody>());

    // Taken off the body, the hook is a static collider: a static pair reports nothing.
    hook->transform().SetParent(nullptr);
    Frames(1);
    // The overlap that had begun still gets its exit. Heli hears nothing of it, since its body no
    // longer owns the collider.
    EXPECT_EQ(Take(), (Log{"Zone: exit Hook", "Hook: exit Zone"}));
}

TEST_F(TriggerReports, OnlyRealShapeOverlapCounts) {
    // A rotated box whose bounds reach the probe while its shape does not.
    BoxCollider* zone = MakeZone();
    zone->size = Vector3(2.0f);
    zone->transform().SetEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
    // Turned by 45 degrees, the box has bounds reaching 1.41 along x and z, and the probe's bounds
    // begin at 0.95, so the bounds overlap. Along the diagonal the box ends at 1, while the
    // probe's centre is 1.7 away with a radius of 0.25, which leaves a clear gap.
    MakeProbe("Probe", Vector3(1.2f, 0.0f, 1.2f));
    Frames(2);
    EXPECT_TRUE(Take().empty());
}

// A capsule passing straight through a turned zone, across two of its faces: the overlap ends
// in the step the shapes part, although their bounds still overlap for some steps after.
TEST_F(TriggerReports, OverlapEndsWhenTheShapesPartNotTheirBounds) {
    BoxCollider* zone = MakeZone();
    zone->transform().SetEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
    auto* probe = MakeWith<CapsuleCollider>("Probe", Vector3(0.0f));
    AddBody(&probe->gameObject(), true);
    Record(&probe->gameObject());

    // Along a face normal the zone reaches 2 from its centre, the capsule 0.5 from its axis.
    const Vector3 across = glm::normalize(Vector3(1.0f, 0.0f, -1.0f));
    bool wasInside = false;
    for (int i = 0; i < 14; ++i) {
        // The 14 positions run from -2.75 to 3.75. The capsule enters at -2.25, is last inside at
        // 2.25 and exits at 2.75, and the steps after that must be silent although the bounds
        // still overlap.
        const float along = -2.75f + 0.5f * static_cast<float>(i);
        probe->transform().SetPosition(across * along);
        Frames(1);
        const bool inside = std::abs(along) < 2.5f;
        Log expected;
        // Being outside both now and in the previous step leaves the expected log empty; a change
        // of state gives enter or exit, and staying inside gives stay.
        if (inside != wasInside || inside) {
            const std::string kind = inside != wasInside ? (inside ? "enter" : "exit") : "stay";
            expected = {"Zone: " + kind + " Probe", "Probe: " + kind + " Zone"};
        }
        EXPECT_EQ(Take(), expected) << "at " << along;
        wasInside = inside;
    }
}

TEST_F(TriggerReports, LayersThatDoNotCollideNeverReport) {
    ProjectSettings::Get().SetLayersCollide(0, 8, false);
    MakeZone();
    SphereCollider* probe = MakeProbe("Probe", Vector3(0.0f));
    // The layer is set before the first step, so the probe never overlaps the zone on a layer that
    // does collide with it.
    probe->gameObject().SetLayer(8);
    Frames(1);
    EXPECT_TRUE(Take().empty());
    probe->gameObject().SetLayer(9);
    Frames(1);
    // Changing the layer inside the zone is enough to start the overlap; the probe does not have
    // to leave and come back.
    EXPECT_EQ(Take(), (Log{"Zone: enter Probe", "Probe: enter Zone"}));
}

TEST_F(TriggerReports, CentreMovedOutOfReachReportsExit) {
    MakeZone();
    auto* enemy = MakeWith<CapsuleCollider>("Enemy", Vector3(0.0f));
    AddBody(&enemy->gameObject(), true);
    Record(&enemy->gameObject());
    Frames(1);
    Take();
    // Only the collider's centre moves; the object's transform stays in the middle of the zone.
    enemy->SetCenter(Vector3(0.0f, -100.0f, 0.0f));
    // Asked before the next step, so the query has to see the new centre at once. The ray passes
    // through the zone as well, but triggers are ignored, so only the enemy could have been hit.
    EXPECT_FALSE(Physics::Raycast(Vector3(-5.0f, 0.0f, 0.0f), kVectorRight, 10.0f, 1u,
                                  QueryTriggerInteraction::Ignore));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Zone: exit Enemy", "Enemy: exit Zone"}));
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// A detector fed by trigger reports keeps its list while switched off: reports reach disabled
// behaviours of active objects.
TEST_F(TriggerReports, ReachDisabledBehaviours) {
    MakeZone();
    Frames(1);
    Take();
    auto* zoneRecorder = world.Find("Zone")->GetComponent<ReportRecorder>();
    // This disables the recorder component alone; the zone's object and its collider stay active,
    // so the overlap itself is still found.
    zoneRecorder->SetEnabled(false);
    MakeProbe("Probe", Vector3(0.0f));
    Frames(1);
    EXPECT_EQ(Take(), (Log{"Zone: enter Probe", "Probe: enter Zone"}));
}

}  // namespace
}  // namespace sky::test
