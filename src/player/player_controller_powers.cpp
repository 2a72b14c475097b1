// The vehicle's special powers (gun, health, shield, bomb), its health as the game sees it and
// its destruction, which loses the level.
#include "flow/game_manager.h"
#include "flow/player_stats.h"
#include "game/i_damageable.h"
#include "game/level_managers.h"
#include "platform/audio/audio.h"
#include "platform/audio/screen_pan.h"
#include "platform/core/errors.h"
#include "platform/core/trace.h"
#include "platform/core/vector_math.h"
#include "platform/fx/particle_system.h"
#include "platform/haptics/haptics.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "player/player_controller.h"
#include "ui/ui_manager.h"

namespace sky {
namespace {

constexpr float kHealthReward = 25.0f;
constexpr float kShieldGrowSeconds = 0.6f;
constexpr float kBombRadius = 6.0f;
constexpr float kBombDamage = 100.0f;
constexpr float kBlastSpeed = 12.0f;
constexpr float kMinDirectionLength = 0.00001f;
constexpr float kBombLinger = 1.0f;  // seconds a bomb may outlive its fuse
const Color kPowerBanner{0.0f, 1.0f, 1.0f, 1.0f};
const Color kShieldBanner{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

void Play(const Ref<ParticleSystem>& particles) {
    if (ParticleSystem* live = particles.Get()) {
        live->Play();
    }
}

void ShowBanner(const char* text, const Color& color) {
    LevelManagers::UI().ShowInGameInfo(text, color);
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

}  // namespace

void PlayerController::GainSpecialPower(RewardType rewardType) {
    const char* banner = nullptr;
    switch (rewardType) {
        case RewardType::Gun:
            Play(gunParticle);
            isHaveGun = true;
            gunObject->gameObject().SetActive(true);
            banner = "SPECIAL POWER: GUN";
            break;
        case RewardType::Health:
            Play(healthParticle);
            PlayerStats::SetHealth(PlayerStats::Health() + kHealthReward);
            ShowHealth();
            banner = "HEALTH INCREASED";
            break;
        case RewardType::Shield:
            Play(shieldParticle);
            Show(LevelManagers::UI().shieldButton, true);
            banner = "SPECIAL POWER: SHIELD";
            break;
        case RewardType::Bomb:
            Play(shieldParticle);
            Show(LevelManagers::UI().bombButton, true);
            banner = "SPECIAL POWER: BOMB";
            break;
        default:
            throw OutOfRangeError("rewardType");
    }
    if (Trace::On()) {
        Trace::Emit("power_gained", {{"reward", RewardTypeName(rewardType)}});
    }
    ShowBanner(banner, kPowerBanner);
    Audio::Play(powerSound);
    OnGainSpecialPower(rewardType);
}

void PlayerController::OnUseShield() {
    if (shieldCoroutine) {
        StopRoutine(shieldCoroutine);
    }
    shieldCoroutine = StartRoutine(ShieldDelay());
}

Routine PlayerController::ShieldDelay() {
    isHaveShield = true;
    Transform& bubble = shieldObject->transform();
    const Vector3 lastScale = bubble.localScale();
    ShowBanner("SHIELD ACTIVATED", kShieldBanner);
    bubble.SetLocalScale(kVectorZero);
    shieldObject->SetActive(true);
    Tween::Scale(bubble, lastScale, kShieldGrowSeconds).SetEase(Ease::OutBack);
    co_await shieldDelay;
    isHaveShield = false;
    Ref<GameObject> shield = shieldObject;
    Tween::Scale(bubble, kVectorZero, kShieldGrowSeconds)
        .SetEase(Ease::InBack)
        .OnComplete([shield, lastScale] {
            if (GameObject* live = shield.Get()) {
                live->SetActive(false);
                live->transform().SetLocalScale(lastScale);
            }
        });
}

void PlayerController::OnUseBomb() {
    StartRoutine(BombDelay());
}

Routine PlayerController::BombDelay() {
    GameObject* copy = world()->Instantiate(*bombPrefab, firePoint->position(),
                                            mathf::Euler(Vector3(0.0f, 0.0f, -90.0f)));
    // The bomb is a scene root, not part of the level: should the level be replaced during the
    // fuse (this routine then stops with the vehicle) it still goes, a little after it would
    // have gone off.
    world()->Destroy(copy, bombDelay.seconds() + kBombLinger);
    Ref<Transform> bomb = &copy->transform();
    co_await bombDelay;
    if (bomb.IsEmpty()) {
        co_return;
    }
    bomb->gameObject().SetActive(false);
    world()->Destroy(&bomb->gameObject());
    const Vector3 center = bomb->position();
    world()->Instantiate(*explodeParticle, center, kQuaternionIdentity);
    Audio::Play(bombBlastSound, {.pan = ScreenPan(center)});
    const int found =
        Physics::OverlapSphere(center, kBombRadius, bombHitResult, bombLayerMask.value);
    for (int i = 0; i < found; ++i) {
        Collider& other = *bombHitResult[static_cast<std::size_t>(i)];
        if (other.CompareTag("Container")) {
            Rigidbody* body = other.attachedRigidbody();
            if (body == nullptr) {
                continue;
            }
            body->SetIsKinematic(false);
            const Vector3 away = body->position() - center;
            const float length = glm::length(away);
            const Vector3 d = length > kMinDirectionLength ? away / length : kVectorZero;
            body->AddForce(d * kBlastSpeed, ForceMode::VelocityChange);
            Haptics::Play(HapticStyle::SoftImpact);
        } else if (other.CompareTag("Enemy")) {
            if (auto* receiver = other.gameObject().GetComponent<IDamageable>()) {
                receiver->ApplyDamage(kBombDamage, &helicopter->gameObject());
            }
        }
    }
}

void PlayerController::ApplyDamage(float damage, GameObject* /*damageOwner*/) {
    // A destroyed vehicle takes no more damage: a second lethal hit must not explode it again.
    if (isHaveShield || isDeath) {
        return;
    }
    PlayerStats::SetHealth(PlayerStats::Health() - damage);
    if (Trace::On()) {
        Trace::Emit("damage",
                    {{"target", name()}, {"amount", damage}, {"health", PlayerStats::Health()}});
    }
    ShowHealth();
    // Sentries aim at the root on the ground; their drawn shots climb to the hull (see
    // hull_tracer.h) and the hit shows there, on the body.
    Play(hitParticle);
    Haptics::Play(HapticStyle::LightImpact);
    Show(smokeParticle, PlayerStats::Health() < PlayerStats::MaxHealth * 0.5f);
    if (PlayerStats::Health() <= 0.0f) {
        GameManager::EndGame(false);
        Death();
    }
}

void PlayerController::ShowHealth() {
    if (Image* bar = healthProgress.Get()) {
        bar->SetFillAmount(PlayerStats::Health() / static_cast<float>(PlayerStats::MaxHealth));
    }
}

void PlayerController::Death() {
    isDeath = true;
    world()->Instantiate(*explodeParticle, helicopter->position(), kQuaternionIdentity);
    // The broken model stays where the body was, under the level's root rather than the
    // world's, so that it goes with the level it broke in.
    if (GameObject* fractured = helicopterFractured.Get()) {
        Transform& levelRoot = transform().root();
        fractured->transform().SetParent(&levelRoot, true);
        fractured->SetActive(true);
    }
    Show(healthBg, false);
    helicopter->gameObject().SetActive(false);
    // A broken vehicle's engine falls silent with it.
    if (const PlayerMovement* moving = movement.Get()) {
        if (SoundEmitter* engine = moving->engineSound.Get()) {
            engine->Stop();
        }
    }
}

}  // namespace sky
