#include "platform/graphics/rope_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/vector_math.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/platform_world.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// Moves the rope end in Update, as the vehicle and the rescue tweens move it during a frame.
class EndMover : public Behaviour {
public:
    void Update() override { transform().SetPosition(transform().position() + step); }
    Vector3 step{0.0f};
};

// Frames of 1/60 s.
class RopeRendererTest : public ::testing::Test, public test::PlatformWorld {
protected:
    RopeRendererTest() {
        // The rope's own object is posed and scaled: the drawn strand must not care.
        holder->transform().SetPosition({3, 1, 0});
        holder->transform().SetRotation(mathf::Euler({0, 40, 10}));
        holder->transform().SetLocalScale({2, 0.5f, 1});
        body->transform().SetPosition({0, 5, 0});
        end->transform().SetPosition({1, 1, 2});
        rope = holder->AddComponent<RopeRenderer>();
        rope->startPoint = &body->transform();
        rope->endPoint = &end->transform();
        rope->width = 0.2f;
    }

    // A corner of the strand in world space, as the renderer draws it.
    Vector3 Corner(int index) const {
        const Vector3 local = rope->mesh()->vertices()[static_cast<std::size_t>(index)];
        return Vector3(holder->transform().localToWorldMatrix() * Vector4(local, 1.0f));
    }
    // The centre of the four corners around one end.
    Vector3 EndCentre(int first) const {
        Vector3 sum(0.0f);
        for (int i = first; i < first + 4; ++i) {
            sum += Corner(i);
        }
        return sum / 4.0f;
    }
    void ExpectStrandBetween(const Vector3& a, const Vector3& b) const {
        EXPECT_LT(mathf::Distance(EndCentre(0), a), 1e-4f);
        EXPECT_LT(mathf::Distance(EndCentre(4), b), 1e-4f);
        // Each corner stands half a diagonal of the square section off its end, across the rope.
        for (int i = 0; i < RopeRenderer::kCorners; ++i) {
            const Vector3 centre = i < 4 ? a : b;
            EXPECT_NEAR(mathf::Distance(Corner(i), centre), 0.1f * std::sqrt(2.0f), 1e-4f);
            EXPECT_NEAR(glm::dot(Corner(i) - centre, glm::normalize(b - a)), 0.0f, 1e-4f);
        }
    }

    GameObject* holder = world.CreateGameObject("Rope");
    GameObject* body = world.CreateGameObject("Body");
    GameObject* end = world.CreateGameObject("RopeKeeper");
    RopeRenderer* rope = nullptr;
};

TEST_F(RopeRendererTest, ItDrivesAMeshRendererOnItsObjectWithItsOwnMeshAndColour) {
    rope->color = {1, 0, 0, 1};
    Frames(1);
    MeshRenderer* renderer = holder->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(rope->meshRenderer(), renderer);
    EXPECT_EQ(renderer->mesh(), rope->mesh());
    EXPECT_EQ(renderer->color(), Color(1, 0, 0, 1));
    EXPECT_TRUE(renderer->isActiveAndEnabled());
    EXPECT_EQ(rope->mesh()->triangles().size(), 36u);
}

TEST_F(RopeRendererTest, ItsEndsFollowTheTwoTransformsInTheFrameTheyMove) {
    Frames(1);
    ExpectStrandBetween({0, 5, 0}, {1, 1, 2});
    end->AddComponent<EndMover>()->step = {0, 0, 1};
    Frames(1);
    ExpectStrandBetween({0, 5, 0}, {1, 1, 3});
    body->transform().SetPosition({-2, 6, 1});
    Frames(1);
    ExpectStrandBetween({-2, 6, 1}, {1, 1, 4});

    // Straight down, along the axis the cross section is usually built from.
    end->GetComponent<EndMover>()->step = {0, 0, 0};
    end->transform().SetPosition({-2, 0, 1});
    Frames(1);
    ExpectStrandBetween({-2, 6, 1}, {-2, 0, 1});
}

TEST_F(RopeRendererTest, AMissingEndHidesItWithoutAnErrorUntilItIsBack) {
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) {
            errors.emplace_back(line);
        }
    });
    MeshRenderer* renderer = rope->meshRenderer();
    world.DestroyImmediate(end);
    Frames(1);
    EXPECT_FALSE(renderer->isActiveAndEnabled());
    rope->startPoint.Reset();
    GameObject* other = world.CreateGameObject("Other");
    rope->endPoint = &other->transform();
    Frames(1);
    EXPECT_FALSE(renderer->isActiveAndEnabled());
    EXPECT_TRUE(errors.empty());

    rope->startPoint = &body->transform();
    Frames(1);
    EXPECT_TRUE(renderer->isActiveAndEnabled());
    ExpectStrandBetween({0, 5, 0}, {0, 0, 0});

    rope->SetEnabled(false);
    EXPECT_FALSE(renderer->isActiveAndEnabled()) << "a disabled rope is hidden too";
}

}  // namespace
}  // namespace sky
