#pragma once
// Autopilot: a built-in player that plays with the finger a person has (autopilot_finger.h),
// never by calling into the game. Each frame, before the world steps, it reads the scene: which
// screen is up, where the vehicle and its steering point are, which hostages and chests wait,
// where the sentries look. Then it
//   - taps Play on the start screen, Next after a win, Retry after a loss, and closes tutorial
//     and info pages (where the page asks to be tapped), each after a short look;
//   - flies to the cheapest waiting target, chests a little preferred (their powers help), on a
//     route that keeps out of the sentries' cones where it can (autopilot_route.h): the finger
//     drags the steering point along the route, a few units ahead of the vehicle, and reads
//     back where the point went every frame, so the drag follows whatever the camera does;
//   - hovers with the point on the target until it is taken, and a moment longer for the
//     rescue to finish;
//   - raises the shield as a sentry's radar nears full, and drops the bomb beside a sentry
//     that holds it or that guards the target it hovers over.
// Its decisions, not its frames, are traced as `autopilot {action, target}`.
//
// When it stops at the end (headless), it stops once the last level of the play list is won,
// and gives up on a level lost three times in a row or not won within five minutes of play.
#include <string>
#include <vector>

#include "app/autopilot_finger.h"
#include "app/autopilot_route.h"
#include "platform/scene/ref.h"

namespace sky {
class ChestController;
class Collider;
class EnemyBase;
class GameObject;
class PlayerController;
class UIManager;
class World;
}  // namespace sky

namespace sky::app {

class Autopilot {
public:
    explicit Autopilot(bool stopsAtEnd) : stopsAtEnd_(stopsAtEnd) {}

    // Where the finger's events go as well (a recorder), if anywhere.
    void SetListener(AutopilotFinger::Listener listener) {
        finger_.SetListener(std::move(listener));
    }
    // Plays one frame's input; call after the pointer's BeginFrame, before the world steps.
    void Frame(long frame, World& world);

    // The run may stop: the last level was won, or the autopilot gave up.
    [[nodiscard]] bool finished() const { return finished_; }
    // Why it gave up; empty when it did not.
    [[nodiscard]] const std::string& failure() const { return failure_; }

private:
    struct Target {
        Ref<GameObject> object;
        Vector2 position{0.0f};
        bool chest = false;
        bool heals = false;  // a health chest
    };

    bool HandleScreens(World& world, UIManager& ui);
    // Whether the screen has been shown for that many frames (counted from its first sight).
    bool Looked(GameObject* screen, long frames);
    bool TapButtonIn(World& world, GameObject* screen, const char* nameHint, const char* why);
    void OnLevelShown(World& world);
    void OnWin();
    void OnLoss();
    void Fly(World& world, PlayerController& vehicle);
    void ReadScene(World& world, const PlayerController& vehicle);
    void ChooseTarget(const Vector2& steering);
    bool UsePowers(World& world, UIManager& ui, PlayerController& vehicle);
    void Steer(World& world, PlayerController& vehicle, const Vector2& goal);
    Vector2 AlongRoute(float distance) const;
    void Decide(const std::string& action, const std::string& target);
    void GiveUp(const std::string& why);
    void Finish();

    const bool stopsAtEnd_;
    AutopilotFinger finger_;
    RoutePlanner planner_;
    long frame_ = 0;
    World* world_ = nullptr;  // of the frame being played
    bool finished_ = false;
    std::string failure_;

    // The level copy being played, and how it has gone.
    Ref<GameObject> level_;
    bool resultSeen_ = false;
    bool lastLevelWon_ = false;
    int lossesInARow_ = 0;
    double playStartTime_ = -1.0;

    // A screen or page waits this long before it is tapped (frames since it was first seen).
    Ref<GameObject> waitingOn_;
    long waitingSince_ = 0;

    // What the scene holds this frame.
    std::vector<Target> targets_;
    std::vector<SentryView> sentries_;
    std::vector<Ref<GameObject>> sentryObjects_;
    std::vector<GameObject*> foundObjects_;
    std::vector<ChestController*> foundChests_;
    std::vector<EnemyBase*> foundEnemies_;
    std::vector<Collider*> foundColliders_;
    Vector2 low_{0.0f};
    Vector2 high_{0.0f};

    // The target flown to, its route and how far along it the steering point has been drawn.
    Ref<GameObject> target_;
    bool hasTarget_ = false;
    std::vector<Vector2> route_;
    float routeProgress_ = 0.0f;
    long plannedAt_ = -1000;
    double takenAt_ = -1.0;  // game time the last target was taken; lingers after it
    long lastPowerTap_ = -1000;
    double lastBombTime_ = -1.0;  // game time of the last bomb dropped
};

}  // namespace sky::app
