// World values are kept between reads: after every kind of change up the chain they must equal,
// bit for bit, what walking the chain from the local values gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/vector_math.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

Matrix4 ChainMatrix(const Transform& t) {
    const Matrix4 local = glm::translate(Matrix4(1.0f), t.localPosition()) *
                          glm::mat4_cast(t.localRotation()) *
                          glm::scale(Matrix4(1.0f), t.localScale());
    return t.parent() != nullptr ? ChainMatrix(*t.parent()) * local : local;
}

Quaternion ChainRotation(const Transform& t) {
    return t.parent() != nullptr ? ChainRotation(*t.parent()) * t.localRotation()
                                 : t.localRotation();
}

Vector3 ChainScale(const Transform& t) {
    return t.parent() != nullptr ? ChainScale(*t.parent()) * t.localScale() : t.localScale();
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void ExpectMatchesChain(const Transform& t) {
    EXPECT_TRUE(SameBits(t.localToWorldMatrix(), ChainMatrix(t))) << t.name();
    EXPECT_TRUE(SameBits(t.rotation(), ChainRotation(t))) << t.name();
    EXPECT_TRUE(SameBits(t.lossyScale(), ChainScale(t))) << t.name();
    const Vector3 chainPosition =
        t.parent() != nullptr ? Vector3(ChainMatrix(*t.parent()) * Vector4(t.localPosition(), 1.0f))
                              : t.localPosition();
    EXPECT_TRUE(SameBits(t.position(), chainPosition)) << t.name();
}

class TransformCache : public ::testing::Test {
protected:
    TransformCache() {
        top = world.CreateGameObject("top");
        middle = top->CreateChild("middle");
        leaf = middle->CreateChild("leaf");
        other = world.CreateGameObject("other");
        top->transform().SetPosition({1.5f, 2.0f, -3.0f});
        middle->transform().SetLocalEulerAngles({10.0f, 35.0f, 5.0f});
        middle->transform().SetLocalPosition({0.3f, 0.7f, 0.1f});
        leaf->transform().SetLocalPosition({0.0f, 1.0f, 2.0f});
        other->transform().SetPosition({-4.0f, 0.5f, 9.0f});
        other->transform().SetEulerAngles({0.0f, 70.0f, 0.0f});
        ReadAll();  // every value kept before the change under test
    }

    void ReadAll() const {
        for (const GameObject* object : {top, middle, leaf, other}) {
            (void)object->transform().localToWorldMatrix();
            (void)object->transform().rotation();
        }
    }

    void ExpectAllMatch() const {
        for (const GameObject* object : {top, middle, leaf, other}) {
            ExpectMatchesChain(object->transform());
        }
    }

    World world;
    GameObject* top = nullptr;
    GameObject* middle = nullptr;
    GameObject* leaf = nullptr;
    GameObject* other = nullptr;
};

TEST_F(TransformCache, AChangeUpTheChainReachesEveryDescendant) {
    const Vector3 before = leaf->transform().position();
    top->transform().SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_NE(leaf->transform().position(), before);
    ExpectAllMatch();

    top->transform().SetRotation(mathf::Euler({0.0f, 45.0f, 20.0f}));
    ExpectAllMatch();
    middle->transform().SetLocalRotation(mathf::Euler({30.0f, 0.0f, 0.0f}));
    ExpectAllMatch();
    // Scale changes the children's world positions and scales.
    top->transform().SetLocalScale({2.0f, 0.5f, 3.0f});
    ExpectAllMatch();
    EXPECT_EQ(leaf->transform().lossyScale(), Vector3(2.0f, 0.5f, 3.0f));
    leaf->transform().Translate({0.0f, 0.0f, 1.0f});
    ExpectAllMatch();
}

// Writing the same value again keeps what is kept; a value that differs only in its bits (the
// sign of a zero) still refreshes it.
TEST_F(TransformCache, RewritingAValueRefreshesOnlyWhenItsBitsChange) {
    middle->transform().SetLocalPosition(middle->transform().localPosition());
    top->transform().SetLocalScale(top->transform().localScale());
    ExpectAllMatch();
    top->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    ReadAll();
    top->transform().SetLocalPosition({-0.0f, 1.0f, 0.0f});
    ExpectAllMatch();
    EXPECT_TRUE(std::signbit(top->transform().localPosition().x));
}

TEST_F(TransformCache, ReparentingRefreshesTheMovedTree) {
    // Keeping the world pose, then keeping the local values, then to the root.
    middle->transform().SetParent(&other->transform(), true);
    ExpectAllMatch();
    middle->transform().SetParent(&top->transform(), false);
    ExpectAllMatch();
    middle->transform().SetParent(nullptr, false);
    ExpectAllMatch();
    EXPECT_EQ(leaf->transform().position(),
              Vector3(middle->transform().localToWorldMatrix() *
                      Vector4(leaf->transform().localPosition(), 1.0f)));
    // The old parent's changes no longer reach the moved tree; the new one's do.
    middle->transform().SetParent(&other->transform(), false);
    ReadAll();
    top->transform().SetPosition({100.0f, 0.0f, 0.0f});
    other->transform().SetLocalScale({3.0f, 3.0f, 3.0f});
    ExpectAllMatch();
}

TEST_F(TransformCache, CopiesPlacedUnderAParentFollowIt) {
    GameObject* copy = world.Instantiate(*middle, &other->transform());
    ExpectMatchesChain(copy->transform());
    ExpectMatchesChain(copy->child(0).transform());
    other->transform().SetPosition({0.0f, -2.0f, 0.0f});
    ExpectMatchesChain(copy->child(0).transform());
}

}  // namespace
}  // namespace sky
