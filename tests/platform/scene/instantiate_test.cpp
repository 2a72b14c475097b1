/*
 * Checks how a template tree is copied into a world, how handles read once their target is
 * destroyed, what reparenting does to a pose, and which objects the lookups return. The copy tests
 * build a template outside the world, change its values away from their defaults, instantiate it
 * and compare the copy with the template. The later tests build their objects directly in a world
 * of their own.
 */
#include <gtest/gtest.h>

#include "platform/data/type_registry.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

// Authored fields: a number, a reference inside the tree, one outside it. runtimeCounter is not
// authored and must start at its default in a copy.
class Linker : public Behaviour {
public:
    int power = 1;
    Ref<GameObject> partner;
    Ref<Transform> partnerTransform;
    int runtimeCounter = 0;
};
}  // namespace

void RegisterInstantiateTestTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("tests/platform/scene/instantiate_test")) {
        return;
    }
    // A copy carries over the fields listed here. A field added to Linker but not to this chain
    // would keep its initializer in the copy, as the test below expects of runtimeCounter.
    registry.Declare<Linker, Behaviour>("TestLinker")
        .Field("power", &Linker::power)
        .Field("partner", &Linker::partner)
        .Field("partnerTransform", &Linker::partnerTransform);
}

namespace {

class Instantiate : public ::testing::Test {
protected:
    World world;
};

TEST_F(Instantiate, CopiesTheTreeAndRemapsInnerReferencesButKeepsOuterOnes) {
    // Lives in the world rather than under the template, so it has no counterpart in the copy and
    // a reference to it must stay as it is.
    GameObject* outsider = world.CreateGameObject("outsider");
    auto original = GameObject::CreateTemplate("rig");
    GameObject* arm = original->CreateChild("arm");
    arm->SetTag("Player");
    arm->transform().SetLocalPosition({1, 2, 3});
    auto* linker = original->AddComponent<Linker>();
    // 7 differs from the default 1, and 99 below from the default 0, so a copied value can be told
    // from a fresh one.
    linker->power = 7;
    linker->partner = arm;
    linker->partnerTransform = &outsider->transform();
    linker->runtimeCounter = 99;
    linker->SetEnabled(false);

    // The pose given here is the root's. The arm keeps its local (1, 2, 3), so it ends at (11, 2,
    // 3) in the world.
    GameObject* copy = world.Instantiate(*original, Vector3{10, 0, 0}, kQuaternionIdentity);
    auto* copied = copy->GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->power, 7);
    EXPECT_EQ(copied->runtimeCounter, 0);
    EXPECT_FALSE(copied->enabled());
    GameObject* copiedArm = copy->Find("arm");
    ASSERT_NE(copiedArm, nullptr);
    // Must be the arm of the copy. Pointing at the template's arm would mean the reference was
    // copied without being remapped.
    EXPECT_EQ(copied->partner.Get(), copiedArm);
    EXPECT_EQ(copied->partnerTransform.Get(), &outsider->transform());
    EXPECT_EQ(copiedArm->tag(), "Player");
    EXPECT_EQ(copiedArm->transform().position(), (Vector3{11, 2, 3}));
    // The template itself is untouched and never woke.
    EXPECT_EQ(linker->partner.Get(), arm);
    EXPECT_FALSE(linker->isActiveAndEnabled());
}

TEST_F(Instantiate, AnInactiveTemplateRootGivesAnInactiveCopyThatWakesWhenActivated) {
    auto original = GameObject::CreateTemplate("bullet");
    original->SetActive(false);
    original->AddComponent<Linker>();
    GameObject* copy = world.Instantiate(*original);
    auto* linker = copy->GetComponent<Linker>();
    EXPECT_FALSE(linker->isActiveAndEnabled());
    // The component's own enabled flag was never cleared, so activating the object is enough.
    copy->SetActive(true);
    EXPECT_TRUE(linker->isActiveAndEnabled());
}

TEST_F(Instantiate, UnderAParentTheCopyKeepsItsLocalPose) {
    GameObject* parent = world.CreateGameObject("parent");
    parent->transform().SetPosition({0, 5, 0});
    auto original = GameObject::CreateTemplate("item");
    original->transform().SetLocalPosition({1, 0, 0});
    // Local (1, 0, 0) is kept and added to the parent's (0, 5, 0), which gives (1, 5, 0) in the
    // world.
    GameObject* copy = world.Instantiate(*original, &parent->transform());
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 5, 0}));
}

TEST(Handles, ReadEmptyAfterDestroyAndThrowOnUse) {
    World world;
    GameObject* object = world.CreateGameObject("a");
    auto* linker = object->AddComponent<Linker>();
    Ref<GameObject> objectRef(object);
    Ref<Linker> linkerRef(linker);
    Ref<Behaviour> asBase = linkerRef;
    EXPECT_EQ(asBase.As<Linker>().Get(), linker);
    // Takes effect within the call, so the handles read empty without a Step in between.
    world.DestroyImmediate(object);
    EXPECT_TRUE(objectRef.IsEmpty());
    EXPECT_TRUE(linkerRef == nullptr);
    // The handle throws when it is dereferenced, so the assignment never reaches the freed
    // component.
    EXPECT_THROW(linkerRef->power = 2, MissingReferenceError);
    EXPECT_THROW((void)*objectRef, MissingReferenceError);
    // A new object in the freed slot does not revive the old handle.
    world.CreateGameObject("b");
    EXPECT_TRUE(objectRef.IsEmpty());
}

TEST(Transforms, ReparentingKeepsOrDropsTheWorldPose) {
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = world.CreateGameObject("child");
    child->transform().SetPosition({10, 0, 2});

    // Keeping the world pose means new local values. The child sits 2 along world +z from a parent
    // turned 90 degrees and scaled by 2, so its local position becomes about (-1, 0, 0) and its
    // local scale 0.5.
    child->transform().SetParent(&parent->transform(), true);
    const Vector3 kept = child->transform().position();
    EXPECT_NEAR(kept.x, 10, 1e-5);
    EXPECT_NEAR(kept.z, 2, 1e-5);
    EXPECT_NEAR(child->transform().lossyScale().x, 1, 1e-5);
    // Forward (+z) of the parent points along world +x.
    EXPECT_NEAR(parent->transform().forward().x, 1, 1e-5);

    // Without a parent the child is a root again, next to its former parent, hence two roots.
    child->transform().SetParent(nullptr, false);
    EXPECT_EQ(world.rootCount(), 2u);
    EXPECT_THROW(parent->transform().SetParent(&parent->transform()), InvalidCastError);
}

TEST(Lookups, FindActiveComponentsAndTagsInTreeOrder) {
    World world;
    // Created first, so it would be the first match if lookups did not skip inactive objects.
    GameObject* hidden = world.CreateGameObject("hidden");
    hidden->AddComponent<Linker>();
    hidden->SetTag("Hostage");
    hidden->SetActive(false);
    GameObject* level = world.CreateGameObject("level");
    GameObject* first = level->CreateChild("first");
    first->SetTag("Hostage");
    auto* visible = first->AddComponent<Linker>();
    level->CreateChild("second")->SetTag("Hostage");

    EXPECT_EQ(world.FindObjectOfType<Linker>(), visible);
    std::vector<GameObject*> hostages;
    world.FindGameObjectsWithTag("Hostage", hostages);
    ASSERT_EQ(hostages.size(), 2u);
    EXPECT_EQ(hostages[0], first);
    // The path starts at a root object, and child indexes count from zero.
    EXPECT_EQ(world.Find("level/second"), &level->child(1));
}

}  // namespace
}  // namespace sky
