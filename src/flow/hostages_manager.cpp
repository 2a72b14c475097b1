#include "flow/hostages_manager.h"

#include "flow/game_manager.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

// The next sad effect comes a whole 2 or 3 s later.
constexpr int kMinSadSeconds = 2;
constexpr int kMaxSadSecondsExclusive = 4;

}  // namespace

void HostagesManager::Start() {
    std::vector<GameObject*> hostages;
    world()->FindGameObjectsWithTag("Hostage", hostages);
    HostageCount = static_cast<int>(hostages.size());
    if (UIManager* ui = UIManager::Instance.Get()) {
        ui->ShowHostages(HostageCount);
    }
    randomHostageParticles.clear();
    randomHostageParticles.reserve(hostages.size());
    for (GameObject* hostage : hostages) {
        randomHostageParticles.emplace_back(hostage->GetComponent<RandomParticlePlayer>());
    }
}

void HostagesManager::Update() {
    delay -= Time::deltaTime();
    if (delay > 0.0f) {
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
    if (UIManager* ui = UIManager::Instance.Get()) {
        ui->DecreaseHostage(HostageCount);
    }
    if (HostageCount <= 0) {
        GameManager::EndGame(true);
    }
}

}  // namespace sky
