// A sentry's shot as the player sees it: the shipped bullet flies the aimed line toward the
// shipped helicopter's root on the ground, while its drawn shell climbs to the hull and meets
// it when the damage lands, with sparks on the hull.
#include "combat/hull_tracer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat_fixture.h"
#include "flow/game_reference_holder.h"
#include "platform/core/vector_math.h"
#include "player/player_controller.h"

namespace sky::test {
namespace {

constexpr float kSixtieth = 1.0f / 60.0f;

class HullTracerTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        auto pool = [](const char* tag, const char* asset, int count) {
            return ObjectPoolItem{tag, Assets::Get().LoadTemplateRef(asset), count,
                                  ExpandType::None};
        };
        BuildPools({pool("enemy_bullet", "templates/enemies/enemy_bullet.json", 1),
                    pool("bullet_hit", "templates/effects/bullet_hit.json", 4)});
        // Out of play: the vehicle stays where it is put.
        GameManager::gameState = GameState::Start;
        AddLevelUi();
        GameObject* player =
            world.Instantiate(Assets::Get().LoadTemplate("templates/vehicle/vehicle.json"));
        vehicle = player->GetComponentInChildren<PlayerController>();
        auto* holder = world.CreateGameObject("References")->AddComponent<GameReferenceHolder>();
        holder->playerController = vehicle;
        shooter = world.CreateGameObject("Sentry");
        Frames(1, kSixtieth);
    }

    // A sentry's shot from the muzzle at the vehicle's root, as a rifle fires it.
    GameObject* Fire() {
        GameObject* shot =
            ObjectPooler::GetPoolObject("enemy_bullet", true, kMuzzle, Vector3(0.0f));
        shot->GetComponent<BulletController>()->Fire(vehicle->transform().position() - kMuzzle,
                                                     5.0f, shooter);
        return shot;
    }
    Vector3 Hull() const { return vehicle->helicopter->position(); }
    std::vector<nlohmann::json> Hits() const {
        std::vector<nlohmann::json> hits;
        for (const nlohmann::json& line : trace) {
            if (line["ev"] == "damage") {
                hits.push_back(line);
            }
        }
        return hits;
    }
    // The one bullet hit effect that is showing, or null.
    static GameObject* HitEffect() {
        for (const Ref<GameObject>& effect : ObjectPooler::poolList.at("bullet_hit")) {
            if (effect->activeSelf()) {
                return effect.Get();
            }
        }
        return nullptr;
    }

    static inline const Vector3 kMuzzle{6.5f, 2.0f, 0.0f};
    PlayerController* vehicle = nullptr;
    GameObject* shooter = nullptr;
};

TEST_F(HullTracerTest, TheShotKeepsItsAimedLineWhileItsShellClimbsToTheHullItHits) {
    ASSERT_GT(Hull().y, 9.0f) << "the hull flies high above the root";
    GameObject* shot = Fire();
    const Transform& shell = shot->Find("Shell")->transform();
    const Vector3 aim = mathf::Normalized(vehicle->transform().position() - kMuzzle);
    std::vector<Vector3> drawn;
    while (Hits().empty() && drawn.size() < 120) {
        Frames(1, kSixtieth);
        if (shot->activeSelf()) {
            // The bullet itself flies the line it was fired along.
            const Vector3 offset = shot->transform().position() - kMuzzle;
            EXPECT_LT(glm::length(glm::cross(offset, aim)), 1e-3f);
            drawn.push_back(shell.position());
        }
    }
    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_EQ(Hits()[0]["amount"], 5.0);
    ASSERT_GE(drawn.size(), 10u);
    EXPECT_LT(drawn.front().y, kMuzzle.y + 1.5f) << "it leaves from the muzzle";
    // It climbs until it flies level with the hull, then keeps the bullet's last stretch there.
    bool level = false;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        if (!level) {
            EXPECT_GT(drawn[i].y, drawn[i - 1].y) << "climbing, frame " << i;
        } else {
            EXPECT_NEAR(drawn[i].y, Hull().y, 0.5f) << "level, frame " << i;
        }
        level = level || std::abs(drawn[i].y - Hull().y) < 0.5f;
    }
    EXPECT_TRUE(level);
    // It was last drawn at the hull, and the hit shows there, not on the ground below.
    EXPECT_LT(mathf::Distance(drawn.back(), Hull()), 1.8f);
    const GameObject* effect = HitEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->transform().position().y, Hull().y, 0.6f);
    EXPECT_TRUE(vehicle->hitParticle->isPlaying()) << "sparks on the hull";
}

TEST_F(HullTracerTest, AShotTheVehicleDodgesFliesPastTheHullAndAReusedBulletStartsAtTheMuzzle) {
    GameObject* shot = Fire();
    vehicle->transform().Translate(Vector3(0.0f, 0.0f, 4.0f), true);
    const Transform& shell = shot->Find("Shell")->transform();
    float nearest = 1e9f;
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1, kSixtieth);
        if (shot->activeSelf()) {
            nearest = std::min(nearest, mathf::Distance(shell.position(), Hull()));
        }
    }
    EXPECT_TRUE(Hits().empty());
    EXPECT_FALSE(shot->activeSelf()) << "spent after its 2 s";
    EXPECT_GT(nearest, 3.0f);

    GameObject* again = Fire();
    ASSERT_EQ(again, shot) << "the pool's one bullet";
    EXPECT_LT(mathf::Distance(shell.position(), kMuzzle), 1e-4f) << "drawn on the bullet again";
}

TEST(HullTracerShare, ClimbsWithTheWayToTheRootsReach) {
    const Vector3 start(10.0f, 2.0f, 0.0f);
    const Vector3 root(0.0f);
    struct Case {
        Vector3 at;
        float reach;
        float share;
    };
    const Case cases[] = {{start, 1.0f, 0.0f},
                          {{5.5f, 1.1f, 0.0f}, 1.0f, 0.5f},
                          {{1.0f, 0.2f, 0.0f}, 1.0f, 1.0f},
                          {{-3.0f, -0.4f, 0.0f}, 1.0f, 1.0f},  // past the root: it stays up
                          {start, 12.0f, 1.0f}};               // fired from within reach
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(HullTracer::ClimbShare(start, c.at, root, c.reach), c.share)
            << c.at.x << " " << c.reach;
    }
}

}  // namespace
}  // namespace sky::test
