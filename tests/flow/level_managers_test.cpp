// The one read of the scene-wide managers: a level's own while it is there, a missing reference
// naming the manager while there is none, the next level's once it has replaced the last.
#include "game/level_managers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "ui/tutorial_manager.h"

namespace sky::test {
namespace {

// A level's manager as the accessor reads it, and as its class publishes it.
struct LevelRead {
    const char* name;
    Component& (*require)();
    Component* (*find)();  // null where the manager has no Find form
};

const LevelRead kLevelReads[] = {
    {"GameManager", []() -> Component& { return LevelManagers::Game(); }, nullptr},
    {"UIManager", []() -> Component& { return LevelManagers::UI(); },
     []() -> Component* { return LevelManagers::FindUI(); }},
    {"GameReferenceHolder", []() -> Component& { return LevelManagers::References(); },
     []() -> Component* { return LevelManagers::FindReferences(); }},
};

// What a read answers: the component, or the message of the error it raised.
struct Answer {
    Component* found = nullptr;
    std::string error;
};

Answer Read(Component& (*require)()) {
    try {
        return {&require(), ""};
    } catch (const MissingReferenceError& error) {
        return {nullptr, error.what()};
    }
}

bool IsWithin(const Component& component, const GameObject& level) {
    for (const Transform* at = &component.transform(); at != nullptr; at = at->parent()) {
        if (&at->gameObject() == &level) {
            return true;
        }
    }
    return false;
}

class LevelManagersTest : public FlowTest {
protected:
    // Every level read, answered as expected: the manager within level, or (level null) a
    // missing reference naming it and a Find form answering null.
    static void ExpectReads(const GameObject* level, const char* when) {
        for (const LevelRead& read : kLevelReads) {
            const Answer answer = Read(read.require);
            if (level == nullptr) {
                EXPECT_EQ(answer.found, nullptr) << read.name << ", " << when;
                EXPECT_EQ(answer.error, std::string("missing reference: ") + read.name) << when;
            } else {
                ASSERT_NE(answer.found, nullptr)
                    << read.name << ", " << when << ": " << answer.error;
                EXPECT_TRUE(IsWithin(*answer.found, *level)) << read.name << ", " << when;
            }
            if (read.find != nullptr) {
                EXPECT_EQ(read.find(), answer.found) << read.name << ", " << when;
            }
        }
    }
    static constexpr float kShortFrame = 1.0f / 64.0f;
};

TEST_F(LevelManagersTest, ALevelsManagersAreReadWhileItIsThereAndMissingOtherwise) {
    ExpectReads(nullptr, "before any level");

    StartLoader(LevelTemplates(2));
    const Ref<GameObject> first = LevelLoader::CurrentLevel.Get();
    ASSERT_NE(first.Get(), nullptr);
    ExpectReads(first.Get(), "the first level");
    std::vector<Ref<Component>> firstManagers;
    for (const LevelRead& read : kLevelReads) {
        firstManagers.emplace_back(&read.require());
    }

    // The old copy goes at the end of this frame; the new one comes 0.1 s of real time later.
    LevelLoader::Instance->NextLevel();
    Frames(1, kShortFrame);
    ASSERT_EQ(first.Get(), nullptr);
    ASSERT_EQ(LevelLoader::CurrentLevel.Get(), nullptr);
    ExpectReads(nullptr, "the level destroyed, the next one not there yet");

    Frames(8, kShortFrame);
    const GameObject* second = LevelLoader::CurrentLevel.Get();
    ASSERT_NE(second, nullptr);
    ExpectReads(second, "the next level");
    for (const Ref<Component>& old : firstManagers) {
        EXPECT_EQ(old.Get(), nullptr) << "gone with the first level";
    }
}

TEST_F(LevelManagersTest, TheSceneManagersAreMissingUntilThereAndAgainOnceGone) {
    struct SceneRead {
        const char* name;
        Component& (*require)();
        std::function<Component*()> add;
    };
    const SceneRead reads[] = {
        {"LevelLoader", []() -> Component& { return LevelManagers::Loader(); },
         [this] { return StartLoader(LevelTemplates(1)); }},
        {"TutorialManager", []() -> Component& { return LevelManagers::Tutorial(); },
         [this] { return world.CreateGameObject("Tutorial")->AddComponent<TutorialManager>(); }},
    };
    for (const SceneRead& read : reads) {
        EXPECT_EQ(Read(read.require).error, std::string("missing reference: ") + read.name);
        Component* added = read.add();
        EXPECT_EQ(Read(read.require).found, added) << read.name;
        world.DestroyImmediate(&added->gameObject());
        EXPECT_EQ(Read(read.require).error, std::string("missing reference: ") + read.name)
            << "once destroyed";
    }
    TutorialManager::Reset();
}

// Reads one manager in its Update and counts how far it got.
class UiReader final : public Behaviour {
public:
    void Update() override {
        ++reads;
        LevelManagers::UI().ShowInGameInfo("READ", Color(1.0f, 1.0f, 1.0f, 1.0f));
        ++shown;
    }
    int reads = 0;
    int shown = 0;
};

class FrameCounter final : public Behaviour {
public:
    void Update() override { ++frames; }
    int frames = 0;
};

TEST_F(LevelManagersTest, AHookReadingAMissingManagerIsReportedAndTheFramesGoOn) {
    auto* reader = world.CreateGameObject("Reader")->AddComponent<UiReader>();
    auto* counter = world.CreateGameObject("Counter")->AddComponent<FrameCounter>();
    Frames(3);
    EXPECT_EQ(reader->reads, 3);
    EXPECT_EQ(reader->shown, 0) << "each read abandons the rest of its hook";
    EXPECT_EQ(counter->frames, 3);
    const auto errors = Events("error");
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0]["message"], "missing reference: UIManager (in Update of Reader)");

    AddLevelUi();
    Frames(1);
    EXPECT_EQ(reader->shown, 1) << "the hook reads the manager once there is one";
    EXPECT_EQ(Events("error").size(), 3u);
}

}  // namespace
}  // namespace sky::test
