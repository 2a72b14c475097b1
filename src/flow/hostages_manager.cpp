#include "flow/hostages_manager.h"

#include <exception>

#include "flow/game_manager.h"
#include "flow/game_reference_holder.h"
#include "game/level_managers.h"
#include "platform/core/countdown.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "player/player_controller.h"
#include "services/random_particle_player.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

// The next sad effect comes a whole 2 or 3 s later.
constexpr int kMinSadSeconds = 2;
constexpr int kMaxSadSecondsExclusive = 4;

// Where a taken hostage's coins fly from: the vehicle it boards (the origin, which the coins
// read as no position, when the vehicle is gone).
Vector3 VehiclePosition() {
    PlayerController* vehicle = LevelManagers::References().playerController.Get();
    if (vehicle == nullptr) {
        return Vector3(0.0f);
    }
    if (Transform* body = vehicle->helicopter.Get()) {
        return body->position();
    }
    return vehicle->transform().position();
}

}  // namespace

void HostagesManager::Start() {
    std::vector<GameObject*> hostages;
    world()->FindGameObjectsWithTag("Hostage", hostages);
    HostageCount = static_cast<int>(hostages.size());
    LevelManagers::UI().ShowHostages(HostageCount);
    randomHostageParticles.clear();
    randomHostageParticles.reserve(hostages.size());
    for (GameObject* hostage : hostages) {
        randomHostageParticles.emplace_back(hostage->GetComponent<RandomParticlePlayer>());
    }
}

void HostagesManager::Update() {
    delay -= Time::deltaTime();
    if (!CountdownDone(delay)) {
        return;
    }
    delay = static_cast<float>(Random::Range(kMinSadSeconds, kMaxSadSecondsExclusive));
    PlayRandomSadEffect();
}

void HostagesManager::PlayRandomSadEffect() {
    const int count = static_cast<int>(randomHostageParticles.size());
    if (count == 0) {
        return;
    }
    const auto pick = static_cast<std::size_t>(Random::Range(0, count));
    if (RandomParticlePlayer* player = randomHostageParticles[pick].Get()) {
        player->PlayRandomWithIndex(kSadParticleKey);
    }
}

void HostagesManager::CollectHostage() {
    --HostageCount;
    if (Trace::On()) {
        Trace::Emit("hostage_collected", {{"remaining", HostageCount}});
    }
    LevelManagers::UI().DecreaseHostage(HostageCount);
    // Earned before the win, so the win screen counts it; a failing coin flight must not keep
    // the level from being won.
    std::exception_ptr flightError;
    if (HostagesManager* manager = Instance.Get()) {
        try {
            GameManager::EarnMoney(VehiclePosition(), manager->hostageMoney);
        } catch (...) {
            flightError = std::current_exception();
        }
    }
    if (HostageCount <= 0) {
        GameManager::EndGame(true);
    }
    if (flightError) {
        std::rethrow_exception(flightError);
    }
}

}  // namespace sky
