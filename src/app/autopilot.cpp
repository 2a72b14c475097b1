#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "ai/detection/detector.h"
#include "ai/vision/field_of_view.h"
#include "combat/chest_controller.h"
#include "combat/enemy_base.h"
#include "flow/game_manager.h"
#include "flow/level_loader.h"
#include "flow/player_stats.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_manager.h"

namespace sky::app {
namespace {

// A screen or page is looked at this many frames before it is tapped, as a person would.
constexpr long kLookFrames = 30;
// The last win screen is watched longer: the last hostage's rescue finishes under it.
constexpr long kLastLookFrames = 90;
// The route is planned again this often (frames): sentries turn and patrol meanwhile.
constexpr long kReplanFrames = 15;
// The steering point is drawn along the route at this speed (units per second), never more
// than kLead units ahead of the vehicle, which flies at about the speed of its lag.
constexpr float kDrawSpeed = 14.0f;
constexpr float kLead = 6.0f;
// Of each frame's distance between the steering point and where it should be, the drag covers
// this part: the point may answer a frame late, and a full step would then overshoot.
constexpr float kCorrection = 0.5f;
// The steering's pixel scale: a pixel of drag moves the steering point this many units per
// second of frame time and unit of the vehicle's steering gain.
constexpr float kSteeringScale = 0.15f;
// The farthest a thumb moves in a frame, and the least move the gesture reader takes.
constexpr float kMaxPixelsPerFrame = 60.0f;
constexpr float kLeastPixels = 2.5f;
// After a target is taken the vehicle stays a moment: the rope or the beam finishes its work.
constexpr double kLingerSeconds = 1.0;
// A chest costs this part of its route: a power helps with what comes after; a health chest
// when the health is low, more so.
constexpr float kChestPreference = 0.6f;
constexpr float kHealingPreference = 0.25f;
constexpr float kLowHealthPart = 0.5f;
// Another target replaces the one flown to only when it is clearly cheaper.
constexpr float kSwitchRatio = 0.7f;
constexpr float kAreaMargin = 3.0f;
// Powers: the bomb hits what is within 6 units of where it falls, 2 s after the tap.
constexpr float kBombReach = 5.0f;
// The vehicle is over its target within this distance.
constexpr float kOverTarget = 2.0f;
constexpr float kShieldAtRadar = 75.0f;
constexpr long kPowerTapFrames = 30;
// A bomb already falling is given its fuse before another one follows it.
constexpr double kBombFuseSeconds = 2.2;
// When to give up (headless, stopping at the end).
constexpr int kLossesToGiveUp = 3;
constexpr double kSecondsToGiveUp = 300.0;

Vector2 Ground(const Vector3& point) {
    return Vector2(point.x, point.z);
}

bool Shown(const Ref<GameObject>& object) {
    const GameObject* shown = object.Get();
    return shown != nullptr && shown->activeInHierarchy();
}

std::optional<Vector2> CentreOf(GameObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    const std::optional<UiRect> screen = rect->ScreenRect();
    if (!screen) {
        return std::nullopt;
    }
    return screen->center();
}

// Whether the hostage can still be taken (its colliders go off when it is); colliders is
// scratch storage.
bool Waiting(GameObject& hostage, std::vector<Collider*>& colliders) {
    colliders.clear();
    hostage.GetComponents(colliders);
    return std::any_of(colliders.begin(), colliders.end(),
                       [](const Collider* collider) { return collider->enabled(); });
}

std::string LevelName() {
    const GameObject* level = LevelLoader::CurrentLevel.Get();
    return level != nullptr ? level->name() : std::string("level");
}

}  // namespace

void Autopilot::Decide(const std::string& action, const std::string& target) {
    if (Trace::On()) {
        Trace::Emit("autopilot", {{"action", action}, {"target", target}});
    }
}

void Autopilot::GiveUp(const std::string& why) {
    if (!stopsAtEnd_ || finished_) {
        return;
    }
    Decide("give_up", LevelName());
    failure_ = "the autopilot could not win " + LevelName() + " (" + why + ")";
    Finish();
}

void Autopilot::Finish() {
    finished_ = true;
    // The last frame is marked in a recording, so that its replay lasts as long: a lift with
    // nothing held changes nothing.
    finger_.End(frame_, *world_);
}

void Autopilot::Frame(long frame, World& world) {
    frame_ = frame;
    world_ = &world;
    if (finished_ || finger_.FinishTap(frame, world)) {
        return;
    }
    if (LevelLoader::CurrentLevel.id() != level_.id()) {
        OnLevelShown(world);
    }
    UIManager* ui = UIManager::Instance.Get();
    const LevelLoader* loader = LevelLoader::Instance.Get();
    if (ui == nullptr || loader == nullptr || loader->isLoading()) {
        finger_.Lift(frame, world);
        return;
    }
    if (HandleScreens(world, *ui)) {
        return;
    }
    PlayerController* vehicle =
        GameManager::Instance ? GameManager::Instance->player.Get() : nullptr;
    if (GameManager::gameState != GameState::InGame || vehicle == nullptr || vehicle->isDeath) {
        finger_.Lift(frame, world);
        return;
    }
    if (stopsAtEnd_ && playStartTime_ >= 0.0 && Time::time() - playStartTime_ > kSecondsToGiveUp) {
        GiveUp("no win within five minutes of play");
        return;
    }
    Fly(world, *vehicle);
}

void Autopilot::OnLevelShown(World& /*world*/) {
    level_ = LevelLoader::CurrentLevel;
    resultSeen_ = false;
    playStartTime_ = -1.0;
    target_ = nullptr;
    hasTarget_ = false;
    route_.clear();
    takenAt_ = -1.0;
    plannedAt_ = -1000;
    lastBombTime_ = -1.0;
}

bool Autopilot::Looked(GameObject* screen, long frames) {
    if (waitingOn_.id() != screen->id()) {
        waitingOn_ = screen;
        waitingSince_ = frame_;
    }
    return frame_ - waitingSince_ >= frames;
}

bool Autopilot::TapButtonIn(World& world, GameObject* screen, const char* nameHint,
                            const char* why) {
    if (screen == nullptr) {
        return false;
    }
    if (!Looked(screen, kLookFrames)) {
        finger_.Lift(frame_, world);
        return true;
    }
    std::vector<Button*> buttons;
    screen->GetComponentsInChildren(buttons);
    Button* chosen = nullptr;
    for (Button* button : buttons) {
        if (!button->IsInteractable()) {
            continue;
        }
        const bool named =
            nameHint == nullptr || button->gameObject().name().find(nameHint) != std::string::npos;
        if (named && chosen == nullptr) {
            chosen = button;
        }
    }
    if (chosen == nullptr && screen->GetComponent<Button>() != nullptr &&
        screen->GetComponent<Button>()->IsInteractable()) {
        chosen = screen->GetComponent<Button>();
    }
    if (chosen == nullptr) {
        return true;  // not ready yet: looked at again next frame
    }
    const std::optional<Vector2> centre = CentreOf(chosen->gameObject());
    if (centre && finger_.Tap(frame_, world, *centre)) {
        Decide("tap", std::string(why) + " " + chosen->gameObject().name());
        waitingSince_ = frame_;
    }
    return true;
}

bool Autopilot::HandleScreens(World& world, UIManager& ui) {
    // A tutorial page asks for a tap on its window or anywhere.
    if (TutorialManager* tutorial = world.FindObjectOfType<TutorialManager>();
        tutorial != nullptr && Shown(tutorial->tutorialPanel)) {
        GameObject* close = Shown(tutorial->areaCloseTutorialPanel)
                                ? tutorial->areaCloseTutorialPanel.Get()
                                : tutorial->fullscreenCloseTutorialPanel.Get();
        return TapButtonIn(world, close, nullptr, "tutorial");
    }
    if (Shown(ui.infoUI)) {
        return TapButtonIn(world, ui.infoUI.Get(), nullptr, "info");
    }
    if (Shown(ui.pauseUI)) {
        finger_.Lift(frame_, world);  // paused by a person watching: wait for them
        return true;
    }
    if (Shown(ui.winUI)) {
        OnWin();
        if (stopsAtEnd_ && lastLevelWon_) {
            // The run ends once the last level's win screen has been watched.
            finger_.Lift(frame_, world);
            if (Looked(ui.winUI.Get(), kLastLookFrames)) {
                Decide("done", LevelName());
                Finish();
            }
            return true;
        }
        return TapButtonIn(world, ui.winUI.Get(), "Next", "win");
    }
    if (Shown(ui.failUI)) {
        OnLoss();
        return finished_ || TapButtonIn(world, ui.failUI.Get(), "Retry", "fail");
    }
    if (Shown(ui.startUI) && GameManager::gameState == GameState::Start) {
        playStartTime_ = -1.0;
        return TapButtonIn(world, ui.startUI.Get(), "Play", "start");
    }
    if (playStartTime_ < 0.0 && GameManager::gameState == GameState::InGame) {
        playStartTime_ = Time::time();
    }
    return false;
}

void Autopilot::OnWin() {
    if (resultSeen_) {
        return;
    }
    resultSeen_ = true;
    lossesInARow_ = 0;
    const LevelLoader* loader = LevelLoader::Instance.Get();
    const auto count = static_cast<long>(loader != nullptr ? loader->PlayList().size() : 0);
    lastLevelWon_ = count > 0 && (static_cast<long>(LevelLoader::Level) + 1) % count == 0;
}

void Autopilot::OnLoss() {
    if (resultSeen_) {
        return;
    }
    resultSeen_ = true;
    if (++lossesInARow_ >= kLossesToGiveUp) {
        GiveUp("lost " + std::to_string(lossesInARow_) + " times in a row");
    }
}

void Autopilot::ReadScene(World& world, const PlayerController& vehicle) {
    targets_.clear();
    // The scene is read into storage kept between frames.
    foundObjects_.clear();
    world.FindGameObjectsWithTag("Hostage", foundObjects_);
    for (GameObject* hostage : foundObjects_) {
        if (Waiting(*hostage, foundColliders_)) {
            targets_.push_back({hostage, Ground(hostage->transform().position()), false});
        }
    }
    foundChests_.clear();
    world.FindObjectsOfType(foundChests_);
    for (ChestController* chest : foundChests_) {
        if (!chest->isCollected()) {
            targets_.push_back({&chest->gameObject(), Ground(chest->transform().position()), true});
        }
    }

    sentries_.clear();
    sentryObjects_.clear();
    foundEnemies_.clear();
    world.FindObjectsOfType(foundEnemies_);
    for (EnemyBase* enemy : foundEnemies_) {
        const Detector* sight = enemy->seeDetector.Get();
        if (enemy->isDeath || sight == nullptr) {
            continue;
        }
        SentryView view;
        const Transform& eye = sight->transform();
        view.position = Ground(eye.position());
        const Vector2 forward = Ground(eye.forward());
        view.forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vector2(0, 1);
        // A sight without a cone is taken as seeing all round, as far as it holds a target.
        if (const auto* cone = sight->gameObject().GetComponent<FieldOfView>()) {
            view.length = cone->length;
            view.halfAngle = cone->viewWidthAngle * 0.5f;
        } else {
            view.length = EnemyBase::LoseDistance;
            view.halfAngle = 180.0f;
        }
        view.holdReach = EnemyBase::LoseDistance;
        view.holdsVehicle = enemy->isHaveTarget;
        sentries_.push_back(view);
        sentryObjects_.emplace_back(&enemy->gameObject());
    }

    const Vector2 vehicleAt = Ground(vehicle.transform().position());
    low_ = high_ = vehicleAt;
    const auto include = [this](const Vector2& point) {
        low_ = glm::min(low_, point);
        high_ = glm::max(high_, point);
    };
    include(Ground(vehicle.movePosition));
    for (const Target& target : targets_) {
        include(target.position);
    }
    for (const SentryView& sentry : sentries_) {
        include(sentry.position);
    }
    low_ -= Vector2(kAreaMargin);
    high_ += Vector2(kAreaMargin);
}

void Autopilot::ChooseTarget(const Vector2& steering) {
    const bool hurt =
        PlayerStats::Health() < kLowHealthPart * static_cast<float>(PlayerStats::MaxHealth);
    const Target* best = nullptr;
    float bestCost = 0.0f;
    float currentCost = -1.0f;
    for (const Target& target : targets_) {
        const float preference = !target.chest            ? 1.0f
                                 : (target.heals && hurt) ? kHealingPreference
                                                          : kChestPreference;
        const float cost = planner_.CostTo(target.position) * preference;
        if (target.object.id() == target_.id()) {
            currentCost = cost;
        }
        if (best == nullptr || cost < bestCost) {
            best = &target;
            bestCost = cost;
        }
    }
    if (best == nullptr) {
        target_ = nullptr;
        hasTarget_ = false;
        return;
    }
    const bool keep = currentCost >= 0.0f && (bestCost >= currentCost * kSwitchRatio ||
                                              glm::length(steering - best->position) < 0.1f);
    if (!keep && best->object.id() != target_.id()) {
        target_ = best->object;
        hasTarget_ = true;
        Decide("fly", best->object->name());
    }
}

Vector2 Autopilot::AlongRoute(float distance) const {
    for (std::size_t i = 1; i < route_.size(); ++i) {
        const float leg = glm::length(route_[i] - route_[i - 1]);
        if (distance <= leg && leg > 0.0f) {
            return route_[i - 1] + (route_[i] - route_[i - 1]) * (distance / leg);
        }
        distance -= leg;
    }
    return route_.empty() ? Vector2(0.0f) : route_.back();
}

void Autopilot::Fly(World& world, PlayerController& vehicle) {
    ReadScene(world, vehicle);
    const Vector2 vehicleAt = Ground(vehicle.transform().position());
    const Vector2 steering = Ground(vehicle.movePosition);
    const bool targetWaits =
        std::any_of(targets_.begin(), targets_.end(),
                    [this](const Target& target) { return target.object.id() == target_.id(); });
    if (hasTarget_ && !targetWaits) {
        takenAt_ = Time::time();
        target_ = nullptr;
        hasTarget_ = false;
        route_.clear();
    }
    if (takenAt_ >= 0.0 && Time::time() - takenAt_ < kLingerSeconds) {
        finger_.Lift(frame_, world);
        return;
    }
    if (UsePowers(world, *UIManager::Instance, vehicle)) {
        return;
    }
    if (frame_ - plannedAt_ >= kReplanFrames || target_.IsEmpty()) {
        planner_.Plan(steering, low_, high_, sentries_);
        ChooseTarget(steering);
        plannedAt_ = frame_;
        routeProgress_ = 0.0f;
        route_.clear();
        for (const Target& target : targets_) {
            if (target.object.id() == target_.id()) {
                planner_.RouteTo(target.position, route_);
            }
        }
    }
    if (route_.empty()) {
        finger_.Lift(frame_, world);
        return;
    }
    if (glm::length(AlongRoute(routeProgress_) - vehicleAt) < kLead) {
        routeProgress_ += kDrawSpeed * Time::deltaTime();
    }
    Steer(world, vehicle, AlongRoute(routeProgress_));
}

bool Autopilot::UsePowers(World& world, UIManager& ui, PlayerController& vehicle) {
    if (frame_ - lastPowerTap_ < kPowerTapFrames) {
        return false;
    }
    const Vector2 vehicleAt = Ground(vehicle.transform().position());
    // The target hovered over, when the vehicle is there.
    const Target* hovered = nullptr;
    for (const Target& target : targets_) {
        if (target.object.id() == target_.id() &&
            glm::length(target.position - vehicleAt) < kOverTarget) {
            hovered = &target;
        }
    }
    const bool bombReady = Shown(ui.bombButton) &&
                           (lastBombTime_ < 0.0 || Time::time() - lastBombTime_ > kBombFuseSeconds);
    for (std::size_t i = 0; i < sentries_.size(); ++i) {
        const SentryView& sentry = sentries_[i];
        const float distance = glm::length(vehicleAt - sentry.position);
        const auto* enemy = sentryObjects_[i]->GetComponent<EnemyBase>();
        // The shield goes up as the radar nears full, before the first shot.
        const bool aboutToFire =
            enemy != nullptr && sentry.holdsVehicle && enemy->radarValue >= kShieldAtRadar;
        // A sentry beside the target hovered over would see the vehicle while it waits there.
        const bool guards =
            hovered != nullptr && glm::length(hovered->position - sentry.position) < kBombReach;
        GameObject* button = nullptr;
        const char* action = nullptr;
        if (aboutToFire && !vehicle.isHaveShield && Shown(ui.shieldButton) &&
            distance < sentry.holdReach) {
            button = ui.shieldButton.Get();
            action = "shield";
        } else if (bombReady && distance < kBombReach && (sentry.holdsVehicle || guards)) {
            button = ui.bombButton.Get();
            action = "bomb";
        }
        if (button == nullptr) {
            continue;
        }
        const std::optional<Vector2> centre = CentreOf(*button);
        if (!centre) {
            continue;
        }
        if (finger_.Tap(frame_, world, *centre)) {
            Decide(action, sentryObjects_[i]->name());
            lastPowerTap_ = frame_;
            if (button == ui.bombButton.Get()) {
                lastBombTime_ = Time::time();
            }
        }
        return true;
    }
    return false;
}

void Autopilot::Steer(World& world, PlayerController& vehicle, const Vector2& goal) {
    const float frameTime = Time::deltaTime();
    const Transform* camera = vehicle.cameraTransform.Get();
    if (frameTime <= 1e-4f || camera == nullptr) {
        return;  // frozen (a page, a pause): a drag would do nothing
    }
    const float unitsPerPixel = frameTime * vehicle.aimMoveSpeed * kSteeringScale;
    const Vector2 move = (goal - Ground(vehicle.movePosition)) * (kCorrection / unitsPerPixel);
    // The drag's pixels move the point along the camera's right and forward, seen from above.
    const Vector2 right = Ground(camera->right());
    const Vector2 forward = Ground(camera->forward());
    const float determinant = right.x * forward.y - forward.x * right.y;
    if (std::abs(determinant) < 1e-4f) {
        return;
    }
    Vector2 pixels((move.x * forward.y - forward.x * move.y) / determinant,
                   (right.x * move.y - move.x * right.y) / determinant);
    if (glm::length(pixels) > kMaxPixelsPerFrame) {
        pixels *= kMaxPixelsPerFrame / glm::length(pixels);
    }
    for (int axis = 0; axis < 2; ++axis) {
        // Too small a move is no move to the gesture reader: a slightly longer one or none.
        if (std::abs(pixels[axis]) < kLeastPixels) {
            pixels[axis] =
                std::abs(pixels[axis]) >= 1.0f ? std::copysign(kLeastPixels, pixels[axis]) : 0.0f;
        }
    }
    if (pixels == Vector2(0.0f) && !finger_.held()) {
        return;
    }
    finger_.Drag(frame_, world, pixels);
}

}  // namespace sky::app
