/*
 * Checks steering in two stages. With the game in play, a drag shifts a steering point high above
 * the level, the marker runs to the ground below it, and the camera rig and the vehicle follow.
 * FlightTest takes the game out of play and drives the movement part by hand, so speed, height,
 * pitch and bank can be measured apart from the controller. Most expected values are a rate times
 * the frame length, so a test that changes its frame length has to change its numbers too.
 */
#include <gtest/gtest.h>

#include "platform/core/mathf.h"
#include "platform/core/vector_math.h"
#include "platform/input/pointer.h"
#include "player/player_controller.h"
#include "vehicle_fixture.h"

namespace sky::test {
namespace {

class SteeringTest : public VehicleTest {
protected:
    // A finger pressed in one frame and moved by (dx, dy) screen pixels (y up) in the next.
    void Drag(float dx, float dy, float frame) {
        const float x = 270.0f;
        const float y = 480.0f;
        // The press needs a frame of its own, since the frame of a press reports no drag.
        PointerFrame([&] { Pointer::Press(x, y); }, frame);
        // Window y runs downwards, so dy is subtracted: a drag of 10 up the screen goes from 480
        // to 470.
        PointerFrame([&] { Pointer::Move(x + dx, y - dy); }, frame);
    }
    void PointerFrame(const std::function<void()>& feed, float frame) {
        Pointer::BeginFrame();
        feed();
        world.Step(frame);
    }
    // Steering point and marker held at a ground point, the vehicle at the origin.
    void AimAt(const Vector3& point) {
        // The steering point keeps its height of 50 and the marker lies straight below it. With
        // both in place the marker has no way to run, and the tests can read the effect of the
        // distance in the first frame.
        player->movePosition = Vector3(point.x, 50.0f, point.z);
        marker->transform().SetPosition(point);
    }
    float RigYaw() const { return player->cameraRootTransform->eulerAngles().y; }
};

// One drag and the expected shift of the steering point, in world units.
struct DragCase {
    float cameraPitch;  // degrees down
    float dx, dy;       // pixels in one frame
    float movedX, movedZ;
};

class DragTable : public SteeringTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTable, ADragMovesTheSteeringPointAlongTheCamerasGroundAxes) {
    const DragCase& c = GetParam();
    player->cameraTransform->SetRotation(mathf::Euler(Vector3(c.cameraPitch, 0.0f, 0.0f)));
    const Vector3 before = player->movePosition;
    Drag(c.dx, c.dy, kFrame);
    const Vector3 moved = player->movePosition - before;
    EXPECT_NEAR(moved.x, c.movedX, 1e-4f);
    EXPECT_NEAR(moved.z, c.movedZ, 1e-4f);
    // Part of the forward axis of a tilted camera points down, and that part must not lower the
    // steering point.
    EXPECT_FLOAT_EQ(player->movePosition.y, 50.0f);
}

// 0.75 x pixels x frame time; a camera tilted 60 degrees down moves the point half as far
// for a vertical drag (only the ground part of its forward axis counts). Two pixels are
// jitter, not a drag.
INSTANTIATE_TEST_SUITE_P(Drags, DragTable,
                         ::testing::Values(DragCase{0.0f, 10.0f, 0.0f, 0.9375f, 0.0f},
                                           DragCase{0.0f, -20.0f, 0.0f, -1.875f, 0.0f},
                                           DragCase{0.0f, 0.0f, 10.0f, 0.0f, 0.9375f},
                                           DragCase{60.0f, 0.0f, 10.0f, 0.0f, 0.46875f},
                                           DragCase{60.0f, 10.0f, 10.0f, 0.9375f, 0.46875f},
                                           DragCase{0.0f, 2.0f, 2.0f, 0.0f, 0.0f}));

TEST_F(SteeringTest, TheMarkerRunsToTheGroundPointAtFortyUnitsASecond) {
    player->movePosition = Vector3(8.0f, 50.0f, 0.0f);
    Frames(1, 0.125f);
    // 40 x 0.125 = 5 units a frame. The next frame has 3 left to go and stops at 8 instead of
    // running on to 10.
    EXPECT_NEAR(marker->transform().position().x, 5.0f, 1e-5f);
    Frames(1, 0.125f);
    EXPECT_NEAR(marker->transform().position().x, 8.0f, 1e-5f) << "it arrives, never passes";
    EXPECT_NEAR(player->hit.point.y, 0.0f, 1e-4f) << "on the ground below the point";
}

TEST_F(SteeringTest, OffTheGroundTheMarkerAndTheVehicleWait) {
    AimAt(Vector3(4.0f, 0.0f, 0.0f));
    Frames(2);
    const Vector3 vehicle = root->transform().position();
    // So far out there is no ground below the point, hence no new place for the marker. The
    // vehicle stops too, although it has not yet reached the marker at 4.
    player->movePosition = Vector3(500.0f, 50.0f, 0.0f);
    Frames(3);
    EXPECT_EQ(marker->transform().position(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(root->transform().position(), vehicle);
    player->movePosition = Vector3(6.0f, 50.0f, 0.0f);
    Frames(1);
    EXPECT_GT(marker->transform().position().x, 4.0f) << "back over ground it goes on";
}

TEST_F(SteeringTest, OutOfPlayNothingSteers) {
    GameManager::gameState = GameState::Start;
    player->movePosition = Vector3(8.0f, 50.0f, 0.0f);
    // Lies outside the 40 to 60 that steering sets, so any write to the view would show.
    camera->SetFieldOfView(33.0f);
    Frames(4);
    EXPECT_EQ(marker->transform().position(), kVectorZero);
    EXPECT_EQ(root->transform().position(), kVectorZero);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 33.0f);
}

struct TurnCase {
    float markerDistance;
    float fraction;  // of the turn, per second
};

class CameraTurnTable : public SteeringTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(CameraTurnTable, TheRigTurnsFasterTheFartherTheMarker) {
    const TurnCase& c = GetParam();
    AimAt(Vector3(c.markerDistance, 0.0f, 0.0f));  // a quarter turn to the right
    // A short frame keeps the turned share well below one, even at the fastest rate: 7 x 0.0625 =
    // 0.4375.
    Frames(1, 0.0625f);
    // At 4.5 units, halfway between 2 and 7, the rate is halfway between 0.5 and 7, that is 3.75.
    // The rig then turns 90 x 3.75 x 0.0625, about 21.1 degrees.
    EXPECT_NEAR(RigYaw(), 90.0f * c.fraction * 0.0625f, 1e-3f);
}

// 0.5 within 2 units, 7 from 7 units on, linear between.
INSTANTIATE_TEST_SUITE_P(Distances, CameraTurnTable,
                         ::testing::Values(TurnCase{1.0f, 0.5f}, TurnCase{4.5f, 3.75f},
                                           TurnCase{7.0f, 7.0f}));

TEST_F(SteeringTest, WithTheMarkerRightAboveTheVehicleTheRigKeepsItsLastGoal) {
    // There is no direction towards a marker at zero distance, so the goal set here must survive
    // the frame. The rig turns to it at the slowest rate: 40 x 0.5 x 0.0625 = 1.25 degrees.
    player->cameraRotateTo = mathf::Euler(Vector3(0.0f, 40.0f, 0.0f));
    Frames(1, 0.0625f);
    EXPECT_NEAR(RigYaw(), 40.0f * 0.5f * 0.0625f, 1e-3f);
    EXPECT_NEAR(mathf::Angle(player->cameraRotateTo, mathf::Euler(Vector3(0.0f, 40.0f, 0.0f))),
                0.0f, 1e-3f);
}

struct ViewCase {
    float lag;
    float fieldOfView;
};

class FieldOfViewTable : public SteeringTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(FieldOfViewTable, TheCameraWidensAsTheVehicleLagsBehindTheSteeringPoint) {
    const ViewCase& c = GetParam();
    AimAt(Vector3(0.0f, 0.0f, c.lag));
    Frames(1);
    // The view is 40 plus 4 for each unit of lag, up to 60: a lag of 2.5 gives 50, and from 5 on
    // it stays at 60. It is set outright, so one frame is enough.
    EXPECT_NEAR(camera->fieldOfView(), c.fieldOfView, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Lags, FieldOfViewTable,
                         ::testing::Values(ViewCase{0.0f, 40.0f}, ViewCase{2.5f, 50.0f},
                                           ViewCase{5.0f, 60.0f}, ViewCase{12.0f, 60.0f}));

TEST_F(SteeringTest, TheRigFollowsTheMarkerButNeverAlongX) {
    EXPECT_EQ(follower->target.Get(), &marker->transform());
    EXPECT_EQ(follower->offset, kVectorZero);
    player->movePosition = Vector3(6.0f, 50.0f, 9.0f);
    // Five seconds, time for the marker to arrive and for the rig to settle behind it.
    Frames(40);
    const Vector3 rig = player->cameraRootTransform->position();
    // The marker went to x 6, yet the rig stays on the centre line and follows in depth.
    EXPECT_FLOAT_EQ(rig.x, 0.0f);
    EXPECT_NEAR(rig.z, 9.0f, 1e-3f);
}

TEST_F(SteeringTest, AFollowerOnXFollowsOnEveryAxis) {
    follower->followOnX = true;
    player->movePosition = Vector3(6.0f, 50.0f, 9.0f);
    Frames(40);
    EXPECT_NEAR(mathf::Distance(player->cameraRootTransform->position(), Vector3(6.0f, 0.0f, 9.0f)),
                0.0f, 1e-3f);
}

// The flight itself, stepped by calling Move with the game out of play, so that the controller
// does not steer meanwhile.
class FlightTest : public VehicleTest {
protected:
    void SetUp() override {
        VehicleTest::SetUp();
        // Set after the base has finished, so that its own setup cannot put the game back in play.
        GameManager::gameState = GameState::Start;
    }
    // Frames of the given length, each followed by one Move toward target.
    void Fly(const Vector3& target, int frames, float frame) {
        for (int i = 0; i < frames; ++i) {
            // The step comes first, because it sets the frame time that Move works with.
            world.Step(frame);
            movement->Move(target);
        }
    }
    // Pitch and bank are turned on the model; the heading is turned on the root object, so these
    // angles do not contain it.
    Vector3 ModelAngles() const { return movement->graphics->localEulerAngles(); }
};

struct ApproachCase {
    float distance;
    float startSpeed;
    float speed;  // after one frame of 0.125 s
};

class ApproachTable : public FlightTest, public ::testing::WithParamInterface<ApproachCase> {};

TEST_P(ApproachTable, TheSpeedAimsAtTheDistanceCappedAndChangesByAtMostFortyASecond) {
    const ApproachCase& c = GetParam();
    // Traced for one frame, which allows a change of 40 x 0.125 = 5: from 28 the speed stops at
    // the cap of 30, at distance 3 it stops at 3, and from 10 with 2 to go it falls just to 5.
    movement->currentSpeed = c.startSpeed;
    Fly(Vector3(0.0f, 0.0f, c.distance), 1, 0.125f);
    EXPECT_FLOAT_EQ(movement->currentSpeed, c.speed);
    // Within 0.2 units the vehicle counts as arrived: it does not move and its speed is left as it
    // was, even at 7.
    const float moved = c.distance > 0.2f ? c.speed * 0.125f : 0.0f;
    EXPECT_NEAR(root->transform().position().z, moved, 1e-5f) << "along its own forward axis";
    // This flag follows the speed and not the movement, so it stays true for the case that stands
    // still with a speed of 7.
    EXPECT_EQ(movement->isMove, c.speed > 0.4f);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, ApproachTable,
    ::testing::Values(ApproachCase{100.0f, 0.0f, 5.0f}, ApproachCase{100.0f, 28.0f, 30.0f},
                      ApproachCase{3.0f, 0.0f, 3.0f}, ApproachCase{2.0f, 10.0f, 5.0f},
                      ApproachCase{0.2f, 7.0f, 7.0f}, ApproachCase{0.1f, 0.3f, 0.3f}));

TEST_F(FlightTest, WithNoDragTheVehicleClosesInOnTheMarkerAndStopsWithinReach) {
    // Back in play, so here the controller itself calls the movement each frame.
    GameManager::gameState = GameState::InGame;
    player->movePosition = Vector3(0.0f, 50.0f, 12.0f);
    Frames(480, 1.0f / 60.0f);  // the speed follows the distance down: about 4 s from 12
    const float left = glm::length(movement->GetDistancePlayerToMovePosition(player->hit.point));
    EXPECT_LE(left, 0.2f + 1e-4f);
    // The speed has followed the distance down to about 0.2, below the 0.4 at which the flag turns
    // on.
    EXPECT_FALSE(movement->isMove);
}

struct HeightCase {
    float ground;
    float startHeight;
    float seconds;
    float height;
};

class HeightTable : public FlightTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(HeightTable, TheModelHoldsFiveAboveThePointNeverBelowTenAtTwoUnitsASecond) {
    const HeightCase& c = GetParam();
    movement->graphics->SetLocalPosition(Vector3(0.0f, c.startHeight, 0.0f));
    // The goal is the larger of 10 and ground + 5. Ground 3 gives 10, not 8; ground 8 gives 13,
    // and half a second at 2 units a second reaches 11 from 10. The lengths are whole multiples of
    // 0.125, so the cast cuts nothing off.
    Fly(Vector3(0.0f, c.ground, 0.0f), static_cast<int>(c.seconds / 0.125f), 0.125f);
    EXPECT_NEAR(movement->graphics->localPosition().y, c.height, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, HeightTable,
                         ::testing::Values(HeightCase{3.0f, 0.0f, 10.0f, 10.0f},
                                           HeightCase{8.0f, 10.0f, 0.5f, 11.0f},
                                           HeightCase{8.0f, 10.0f, 5.0f, 13.0f},
                                           HeightCase{0.0f, 13.0f, 1.0f, 11.0f}));

TEST_F(FlightTest, SpeedPitchesTheModelThirtyDegreesASecond) {
    movement->currentSpeed = 5.0f;
    const struct {
        float seconds;
        float pitch;
    } steps[] = {{0.5f, 15.0f}, {0.5f, 30.0f}, {1.0f, 30.0f}};
    // The steps build on one another: 15 degrees after half a second, 30 after one, and no further
    // in the second after that.
    for (const auto& step : steps) {
        // Far ahead, so it neither turns nor idles; the speed stays 5 by keeping it there.
        for (int i = 0; i < static_cast<int>(step.seconds / 0.125f); ++i) {
            // The speed is set again each frame, since the pitch is derived from it and the call
            // below must find the same value.
            movement->currentSpeed = 5.0f;
            world.Step(0.125f);
            movement->SetHelicopterRotationAndHeight(Vector3(0.0f, 0.0f, 50.0f),
                                                     Vector3(0.0f, 0.0f, 50.0f));
        }
        EXPECT_NEAR(ModelAngles().x, step.pitch, 1e-3f);
        EXPECT_NEAR(ModelAngles().z, 0.0f, 1e-3f) << "no turn, no bank";
    }
}

TEST_F(FlightTest, TheModelBanksByTheAngleStillToTurn) {
    // A quarter turn to the right; 8 x 0.0625 is half of it in the first frame.
    world.Step(0.0625f);
    movement->SetHelicopterRotationAndHeight(Vector3(10.0f, 0.0f, 0.0f),
                                             Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_NEAR(root->transform().eulerAngles().y, 45.0f, 1e-3f);
    // 90 degrees less the 45 just turned leave 45, and a right turn banks to the negative side.
    // DeltaAngle is needed because Euler angles may read 315 instead of -45.
    EXPECT_NEAR(mathf::DeltaAngle(0.0f, ModelAngles().z), -45.0f, 1e-3f);
}

TEST_F(FlightTest, AModelLeftBelowLevelTakesTheSpeedPitchAtOnce) {
    movement->graphics->SetLocalEulerAngles(Vector3(-8.0f, 0.0f, 0.0f));
    movement->currentSpeed = 2.0f;
    world.Step(0.125f);
    movement->SetHelicopterRotationAndHeight(Vector3(0.0f, 0.0f, 50.0f), kVectorZero);
    // At 30 degrees a second one frame would reach just -4.25. Instead the model jumps to the full
    // pitch for its speed: 12 degrees at speed 2, as 30 at speed 5 in the test above.
    EXPECT_NEAR(ModelAngles().x, 12.0f, 1e-3f);
}

TEST_F(FlightTest, AHeadingNeverSetLeavesTheVehicleAsItStands) {
    root->transform().SetRotation(mathf::Euler(Vector3(0.0f, 70.0f, 0.0f)));
    // The target is the vehicle's own place, so there is no direction to turn to. The 70 degrees
    // must stay and not fall back to 0.
    Fly(kVectorZero, 3, 0.125f);
    EXPECT_NEAR(root->transform().eulerAngles().y, 70.0f, 1e-3f);
}

TEST_F(FlightTest, AnIdleModelWobblesOnceEveryTwentySeconds) {
    const float times[] = {0.0f, 5.0f, 10.0f, 15.0f, 20.0f};
    const float swing[] = {-10.0f, 0.0f, 10.0f, 0.0f, -10.0f};
    for (int i = 0; i < 5; ++i) {
        // The clock is set directly and no world step runs between the calls, so the wobble must
        // follow from the time alone. It swings from -10 at 0 s to 10 at 10 s and back at 20 s,
        // alike on both axes.
        Time::State().time = times[i];
        movement->Move(kVectorZero);
        EXPECT_NEAR(mathf::DeltaAngle(0.0f, ModelAngles().x), swing[i], 1e-3f) << times[i];
        EXPECT_NEAR(mathf::DeltaAngle(0.0f, ModelAngles().z), swing[i], 1e-3f) << times[i];
    }
}

}  // namespace
}  // namespace sky::test
