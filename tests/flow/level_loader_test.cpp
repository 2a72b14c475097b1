/*
 * Checks how the level loader turns the stored progress into a template, when a load completes,
 * who hears of it and what is refused. The progress is the "Level" setting: NextLevel raises it by
 * one, and its remainder by the number of templates gives the plain order's template. Random
 * choice takes over once each template has been played. Progress, current level and listeners are
 * static and outlive a loader, so tests that start several loaders reset the state between them. A
 * load finishes only after a wait, so frames have to run before its result is read.
 */
#include "flow/level_loader.h"

#include <gtest/gtest.h>

#include <climits>

#include "flow_fixture.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/data/type_registry.h"

namespace sky::test {
namespace {

class LevelLoaderTest : public FlowTest {
protected:
    // Loads the next level and waits until the new copy exists (a routine started between
    // frames resumes at the earliest in the second frame after).
    void Next(LevelLoader& loader) {
        loader.NextLevel();
        Frames(2);
    }
    // The fallback of -1 keeps a progress that was never stored apart from a stored 0.
    static int StoredLevel() { return SettingsStore::Shared().GetInt("Level", -1); }
};

TEST_F(LevelLoaderTest, FiveTemplatesPlayInOrderThenAtRandomAvoidingThePlainOrdersOne) {
    // Each seed gives other draws, so the two checks on what must not be drawn are tried on twelve
    // different sequences.
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
        ResetFlowState();
        Random::InitState(seed);
        LevelLoader* loader = StartLoader(LevelTemplates(5));
        EXPECT_EQ(CurrentLevelName(), "L0");
        for (int expected = 1; expected <= 4; ++expected) {
            Next(*loader);
            EXPECT_EQ(CurrentLevelName(), NumberedName("L", expected));
        }
        EXPECT_EQ(StoredLevel(), 4);
        Next(*loader);
        EXPECT_EQ(StoredLevel(), 5);
        // Progress 5 is past the five templates, so this level is drawn. The level just finished
        // was progress 4, which is L4, and that one is left out.
        EXPECT_NE(CurrentLevelName(), "L4") << "seed " << seed;
        const std::string fifth = CurrentLevelName();
        Next(*loader);
        EXPECT_EQ(StoredLevel(), 6);
        // What is avoided is the plain order's template for the finished progress, 5 % 5 = 0, even
        // if the draw had shown another. A retry at progress 6 likewise loads 6 % 5 = 1, so L1.
        EXPECT_NE(CurrentLevelName(), "L0") << "seed " << seed << " after " << fifth;
        // A retry loads the plain order's template, whichever one was drawn.
        loader->RestartLevel();
        Frames(2);
        EXPECT_EQ(CurrentLevelName(), "L1");
        EXPECT_EQ(StoredLevel(), 6);
        // Destroy takes effect in the frame that follows, so the loader is gone before the next
        // seed starts its own.
        world.Destroy(&loader->gameObject());
        Frames(1);
    }
}

struct SequenceCase {
    int templates;
    int stored;
    bool random;
    std::vector<std::string> expected;  // the first load, then one per NextLevel
};

class LevelSequence : public LevelLoaderTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(LevelSequence, LoadsTheTemplatesOfTheStoredProgress) {
    const SequenceCase& c = GetParam();
    // The progress has to be stored before the loader starts, because the first load already uses
    // it.
    SettingsStore::Shared().SetInt("Level", c.stored);
    LevelLoader* loader = StartLoader(LevelTemplates(c.templates), c.random);
    std::vector<std::string> loaded{CurrentLevelName()};
    // The first load has filled one place, so a case with n expected names asks for n - 1 further
    // levels.
    while (loaded.size() < c.expected.size()) {
        Next(*loader);
        loaded.push_back(CurrentLevelName());
    }
    EXPECT_EQ(loaded, c.expected);
}

// The expected names are remainders: 7 % 5 = 2 gives L2, and 4, 5 and 6 give L4, L0 and L1.
// INT_MAX - 1 is 2147483646, whose remainder is 1; the next level is INT_MAX with remainder 2, and
// there the progress stays, so L2 repeats.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelSequence,
    ::testing::Values(SequenceCase{5, 7, true, {"L2"}},
                      SequenceCase{5, 4, false, {"L4", "L0", "L1"}},
                      SequenceCase{1, 0, true, {"L0", "L0", "L0"}},
                      // A stored negative progress plays from the first template.
                      SequenceCase{5, -3, true, {"L0", "L1"}},
                      // At the largest count the plain order stays on its template.
                      SequenceCase{5, INT_MAX - 1, false, {"L1", "L2", "L2"}}));

TEST_F(LevelLoaderTest, ProgressStopsAtTheLargestCountAndRandomLevelsAvoidTheOneJustPlayed) {
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        ResetFlowState();
        Random::InitState(seed);
        SettingsStore::Shared().SetInt("Level", INT_MAX - 1);
        LevelLoader* loader = StartLoader(LevelTemplates(5));
        EXPECT_EQ(CurrentLevelName(), "L1");
        // The game level is the progress plus one, which here just reaches INT_MAX. Once the
        // progress is INT_MAX too, it stays at that value, since one more would overflow an int.
        EXPECT_EQ(LevelLoader::GameLevel(), INT_MAX);
        Next(*loader);
        EXPECT_EQ(StoredLevel(), INT_MAX);
        EXPECT_NE(CurrentLevelName(), "L1") << "seed " << seed;
        for (int win = 0; win < 3; ++win) {
            Next(*loader);
            EXPECT_EQ(LevelLoader::Level, INT_MAX);
            EXPECT_EQ(StoredLevel(), INT_MAX);
            EXPECT_EQ(LevelLoader::GameLevel(), INT_MAX);
            // The level just finished is the plain order's template of INT_MAX itself.
            EXPECT_NE(CurrentLevelName(), "L2") << "seed " << seed;
        }
        world.Destroy(&loader->gameObject());
        Frames(1);
    }
}

TEST_F(LevelLoaderTest, OneTemplateIsReplayedWithoutDrawingARandomNumber) {
    LevelLoader* loader = StartLoader(LevelTemplates(1));
    Next(*loader);
    Next(*loader);
    EXPECT_EQ(CurrentLevelName(), "L0");
    // A new generator with seed 0 gives the first number the shared one would give if nothing had
    // drawn from it. The check relies on the shared generator having been seeded with 0 before the
    // test.
    RandomGenerator untouched(0);
    EXPECT_EQ(Random::Shared().NextUInt(), untouched.NextUInt());
}

TEST_F(LevelLoaderTest, TheFirstLoadCompletesAtOnceAndLaterOnesAfterATenthOfARealSecond) {
    std::vector<LevelLoadType> heard;
    const Callback<LevelLoadType> listener([&](LevelLoadType type) { heard.push_back(type); });
    // Added before the loader starts, because the first load completes during the start and a
    // listener added later would miss FirstEnter.
    LevelLoader::AddOnLevelLoadedListener(listener);
    LevelLoader* loader = StartLoader(LevelTemplates(3));
    EXPECT_EQ(heard, std::vector<LevelLoadType>{LevelLoadType::FirstEnter});

    // Paused: the wait runs on real time all the same.
    Time::setTimeScale(0.0f);
    loader->RestartLevel();
    Frames(1, 0.0625f);
    EXPECT_TRUE(LevelLoader::CurrentLevel.IsEmpty());
    EXPECT_EQ(world.Find("L0"), nullptr) << "the old copy is gone before the wait ends";
    EXPECT_EQ(heard.size(), 1u);
    Frames(1, 0.03125f);
    EXPECT_EQ(heard.size(), 1u) << "0.09375 s after the request";
    // The three frames add up to 0.0625 + 0.03125 + 0.0078125 = 0.1015625 s, the first sum past a
    // tenth. All three are exact binary fractions, so rounding cannot move the moment.
    Frames(1, 0.0078125f);
    EXPECT_EQ(heard.back(), LevelLoadType::Restart);
    EXPECT_EQ(CurrentLevelName(), "L0");
}

TEST_F(LevelLoaderTest, ListenersAreAddedAndRemovedOneRegistrationAtATime) {
    int calls = 0;
    const Callback<LevelLoadType> counting([&](LevelLoadType) { ++calls; });
    const Callback<LevelLoadType> other([](LevelLoadType) {});
    LevelLoader::AddOnLevelLoadedListener(counting);
    LevelLoader::AddOnLevelLoadedListener(counting);
    // Two registrations less one leave one, so the load below calls the listener once. Removing a
    // callback that was never added changes nothing.
    LevelLoader::RemoveOnLevelLoadedListener(counting);
    LevelLoader::RemoveOnLevelLoadedListener(other);
    StartLoader(LevelTemplates(1));
    EXPECT_EQ(calls, 1);
    LevelLoader::RemoveOnLevelLoadedListener(counting);
    EXPECT_TRUE(LevelLoader::OnLevelLoaded.empty());
}

TEST_F(LevelLoaderTest, ARequestWhileALoadWaitsIsIgnored) {
    LevelLoader* loader = StartLoader(LevelTemplates(5));
    // The first request wins. If the later ones were queued or replaced it, the progress would end
    // at 2 or 3 and not at 1.
    loader->NextLevel();
    loader->NextLevel();
    loader->RestartLevel();
    loader->LoadLevel(3, LevelLoadType::NextLevel);
    EXPECT_TRUE(loader->isLoading());
    Frames(2);
    EXPECT_EQ(LevelLoader::Level, 1);
    EXPECT_EQ(StoredLevel(), 1);
    EXPECT_EQ(CurrentLevelName(), "L1");
    int copies = 0;
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        // The level templates' names begin with 'L', so a second copy made by one of the ignored
        // requests would bring this to 2.
        copies += world.root(i).name()[0] == 'L' ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
    Next(*loader);
    EXPECT_EQ(CurrentLevelName(), "L2") << "the loader takes requests again after the load";
}

TEST_F(LevelLoaderTest, NoTemplatesToPlayIsBadDataAndANegativeProgressIsReportedOnce) {
    EXPECT_THROW(StartLoader({}), DataError);
    // A list whose only entry is an empty reference is refused just like an empty list.
    EXPECT_THROW(StartLoader({TemplateRef()}), DataError);

    std::vector<std::string> warnings;
    ScopedLogSink sink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) {
            warnings.emplace_back(line);
        }
    });
    // The negative progress is taken as 0, so two wins store 2 and not -3 + 2 = -1. Three loads
    // take place, yet the warning comes once.
    SettingsStore::Shared().SetInt("Level", -3);
    LevelLoader* loader = StartLoader(LevelTemplates(2));
    EXPECT_EQ(LevelLoader::Level, 0);
    Next(*loader);
    Next(*loader);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("-3"), std::string::npos);
    EXPECT_EQ(StoredLevel(), 2);
}

TEST_F(LevelLoaderTest, ALevelLeavingAReferenceItsComponentNeedsEmptyIsRefusedBeforeItPlays) {
    // A patrol with no path: the level check passes, the whole-level reference check does not.
    const TemplateRef level =
        LevelTemplate("patrol", R"(, {"name": "Guard", "components": [{"type": "PathFollower"}]})");
    try {
        StartLoader({LevelTemplate("L1"), level});
        // Without this line a loader that accepted the level would let the test pass, as the
        // comparison runs only in the handler.
        ADD_FAILURE() << "the level was taken";
    } catch (const DataError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "levels/patrol.json: Guard/PathFollower.currentPath: the reference is empty, "
                  "and the PathFollower cannot work without it; give it {\"ref\": ...} here or "
                  "in an override of the template that holds it");
    }
}

TEST_F(LevelLoaderTest, ALoadTypeOutsideItsNamesIsRefusedBeforeAnythingIsLoaded) {
    StartLoader(LevelTemplates(2));
    EXPECT_THROW(InvokeByName(world, "LevelLoader.LoadLevel", {OpArg{1}, OpArg{99}}),
                 InvalidCastError);
    // The frames give a load time to appear if the refused call had started one after all.
    Frames(2);
    EXPECT_EQ(CurrentLevelName(), "L0");
    // The type may also be given by its name. The level number decides what is loaded, so even a
    // Restart goes to L1.
    InvokeByName(world, "LevelLoader.LoadLevel", {OpArg{1}, OpArg{"Restart"}});
    Frames(2);
    EXPECT_EQ(CurrentLevelName(), "L1");
}

TEST_F(LevelLoaderTest, ListenersSeeTheNewLevelsComponentsBeforeTheyStart) {
    OpenGameScene();
    GameManager* first = GameManager::Instance.Get();
    ASSERT_NE(first, nullptr);
    // Compared by id: the new level's manager may take the freed one's address.
    const ObjectId firstId = first->id();
    GameManager* seen = nullptr;
    GameObject* seenLevel = nullptr;
    LevelLoader::AddOnLevelLoadedListener(Callback<LevelLoadType>([&](LevelLoadType) {
        // The pointers are taken inside the listener, so the checks below judge what was in place
        // at that moment: the new level's manager was already published and CurrentLevel already
        // set.
        seen = GameManager::Instance.Get();
        seenLevel = LevelLoader::CurrentLevel.Get();
    }));
    LevelLoader::Instance->NextLevel();
    Frames(2);
    EXPECT_NE(seen, nullptr);
    EXPECT_NE(seen->id(), firstId);
    EXPECT_EQ(&seen->gameObject().transform().root().gameObject(), seenLevel);
    EXPECT_EQ(seenLevel->name(), "Level02");
}

}  // namespace
}  // namespace sky::test
