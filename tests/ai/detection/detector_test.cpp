/*
 * Runs range and trigger detectors in a small physics world and checks which objects they report,
 * in what order and on what schedule. A range test places balls, calls Pass to query once, then
 * compares the log that Listen fills with the expected lines. Take hands over the log and leaves
 * it empty, so a comparison covers only the events since the previous Take. Trigger tests let
 * frames carry bodies in and out of a volume instead. The polling tests use a detector that merely
 * counts passes, which keeps physics out of their results.
 */
#include "ai/detection/detector.h"

#include <gtest/gtest.h>

#include "ai/ai_test_world.h"
#include "ai/detection/range_detector.h"
#include "ai/detection/trigger_detector.h"
#include "platform/core/errors.h"

namespace sky::test {
namespace {

// A layer mask holds one bit per layer, so layer 1 is the value 2.
constexpr std::uint32_t kLayer1 = 1u << 1;

class DetectorTest : public AiTest {
protected:
    // A manual range detector at the origin, range 5, on layer 1, that logs its events with
    // the count it sees from inside the handler.
    RangeDetector* MakeRange() {
        auto* detector = Make("Eye")->AddComponent<RangeDetector>();
        detector->detectionMode = DetectionMode::Manual;
        detector->detectorRange = 5.0f;
        detector->detectOnLayers.value = kLayer1;
        Listen(*detector);
        // Detect throws MissingReferenceError until the detector has been through a frame, so one
        // runs here before a test can call Pass.
        Frames(1);
        return detector;
    }
    // Both handlers read the list length while the event is being raised. A line such as "+A 1"
    // therefore shows that A was already in the list when its gain was reported, and "-A 0" that
    // it was already out.
    void Listen(Detector& detector) {
        detector.onDetected.Add([this, &detector](Ref<GameObject> object) {
            gained.push_back(object);
            log.push_back("+" + Name(object.Get()) + " " +
                          std::to_string(detector.DetectedGameObjectLength()));
        });
        detector.onLostDetection.Add([this, &detector](Ref<GameObject> object) {
            lost.push_back(object);
            log.push_back("-" + Name(object.Get()) + " " +
                          std::to_string(detector.DetectedGameObjectLength()));
        });
    }
    // The handle of a destroyed object gives a null pointer, which the log and the name lists show
    // as "null".
    static std::string Name(GameObject* object) {
        return object != nullptr ? object->name() : "null";
    }
    // Positions set through a transform have to reach the physics scene before the query, or
    // Detect would still find the balls where they were.
    void Pass(Detector& detector) {
        Physics::SyncTransforms();
        detector.Detect();
    }
    // The handles the events passed, in order.
    std::vector<Ref<GameObject>> gained;
    std::vector<Ref<GameObject>> lost;

    static std::vector<std::string> Names(const std::vector<Ref<GameObject>>& list) {
        std::vector<std::string> names;
        for (const auto& entry : list) {
            names.push_back(Name(entry.Get()));
        }
        return names;
    }
};

// In the second pass A leaves and B enters at once. The loss reads 0 and the gain reads 1, so A is
// removed and reported before B is added; the opposite order would show a length of 2.
TEST_F(DetectorTest, ALossIsReportedBeforeAGainAndHandlersSeeTheListChanged) {
    RangeDetector* detector = MakeRange();
    GameObject* a = MakeBall("A", Vector3(1, 0, 0));
    GameObject* b = MakeBall("B", Vector3(20, 0, 0));
    Pass(*detector);
    EXPECT_EQ(Take(), (std::vector<std::string>{"+A 1"}));

    a->transform().SetPosition(Vector3(20, 0, 0));
    b->transform().SetPosition(Vector3(2, 0, 0));
    Pass(*detector);
    EXPECT_EQ(Take(), (std::vector<std::string>{"-A 0", "+B 1"}));
}

// Removal walks the list from its end. From A, B, C it drops C, leaving 2, then passes over B and
// drops A, leaving 1.
TEST_F(DetectorTest, LossesOfOnePassComeInReverseListOrder) {
    RangeDetector* detector = MakeRange();
    GameObject* a = MakeBall("A", Vector3(1, 0, 0));
    GameObject* b = MakeBall("B", Vector3(2, 0, 0));
    GameObject* c = MakeBall("C", Vector3(3, 0, 0));
    Pass(*detector);
    EXPECT_EQ(Take(), (std::vector<std::string>{"+A 1", "+B 2", "+C 3"}));

    a->transform().SetPosition(Vector3(30, 0, 0));
    c->transform().SetPosition(Vector3(30, 0, 0));
    Pass(*detector);
    EXPECT_EQ(Take(), (std::vector<std::string>{"-C 2", "-A 1"}));
    EXPECT_EQ(Names(detector->detectedObjects), (std::vector<std::string>{"B"}));
    (void)b;
}

// The ball's own collider and the added box both overlap the range, yet they belong to one object
// and give one gain. The second pass finds A already listed and stays silent.
TEST_F(DetectorTest, AnObjectWithTwoCollidersInRangeIsListedOnce) {
    RangeDetector* detector = MakeRange();
    GameObject* a = MakeBall("A", Vector3(1, 0, 0));
    a->AddComponent<BoxCollider>();
    Pass(*detector);
    EXPECT_EQ(Take(), (std::vector<std::string>{"+A 1"}));
    Pass(*detector);
    EXPECT_TRUE(Take().empty());
}

TEST_F(DetectorTest, OnlyTheLayersOfTheMaskAndTheBufferSizeAreSeen) {
    RangeDetector* detector = MakeRange();
    // The 25 balls stand between x = 0 and x = 2.4, all well inside the range of 5, so only the
    // size of the query buffer can hold the count to 20.
    for (int i = 0; i < 25; ++i) {
        MakeBall("B" + std::to_string(i), Vector3(0.1f * static_cast<float>(i), 0, 0));
    }
    MakeBall("Other", Vector3(0, 1, 0), 2);
    Pass(*detector);
    EXPECT_EQ(detector->DetectedGameObjectLength(), 20);

    // An empty mask matches no layer, so the next pass drops every entry that was listed.
    detector->detectOnLayers.value = 0;
    Pass(*detector);
    EXPECT_EQ(detector->DetectedGameObjectLength(), 0);
}

// No frame is run between adding the component and the call, unlike in MakeRange.
TEST_F(DetectorTest, DetectingBeforeTheFirstFrameFails) {
    auto* detector = Make("Eye")->AddComponent<RangeDetector>();
    EXPECT_THROW(detector->Detect(), MissingReferenceError);
}

// Asking an empty list for an entry throws instead of returning an empty handle, so callers must
// check the length first.
TEST_F(DetectorTest, EmptyListsHaveNoFirstOrRandomEntry) {
    RangeDetector* detector = MakeRange();
    EXPECT_THROW((void)detector->GetFirstDetectedObject(), IndexOutOfRangeError);
    EXPECT_THROW((void)detector->GetRandomDetectedObject(), IndexOutOfRangeError);
}

// One row of the filter table. The flag ignored puts the object on the ignore list, tagFilter
// switches allowedTags on, and tag is what the object itself carries. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct FilterCase {
    const char* name;
    bool ignored;
    bool tagFilter;
    std::vector<std::string> allowedTags;
    const char* tag;
    bool detected;
};

class DetectorFilter : public DetectorTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(DetectorFilter, DecidesWhatIsDetected) {
    const FilterCase& c = GetParam();
    RangeDetector* detector = MakeRange();
    GameObject* a = MakeBall("A", Vector3(1, 0, 0));
    a->SetTag(c.tag);
    if (c.ignored) {
        detector->ignoreList.emplace_back(a);
    }
    detector->enableTagFilter = c.tagFilter;
    detector->allowedTags = c.allowedTags;
    Pass(*detector);
    EXPECT_EQ(detector->DetectedGameObjectLength(), c.detected ? 1 : 0);
}

// The rows fix the precedence: the ignore list wins even over an allowed tag, and allowedTags
// counts only while the filter is on. With the filter on, an empty allowedTags rejects everything
// instead of meaning no restriction, and "enemy" does not match "Enemy".
INSTANTIATE_TEST_SUITE_P(
    Detector, DetectorFilter,
    ::testing::Values(FilterCase{"NoFilter", false, false, {}, "Enemy", true},
                      FilterCase{"FilterOffIgnoresTags", false, false, {"Player"}, "Enemy", true},
                      FilterCase{"IgnoredWhateverItsTag", true, false, {"Enemy"}, "Enemy", false},
                      FilterCase{"IgnoredEvenWhenAllowed", true, true, {"Enemy"}, "Enemy", false},
                      FilterCase{"EmptyAllowedTagsAcceptNothing", false, true, {}, "Enemy", false},
                      FilterCase{"AllowedTag", false, true, {"Player", "Enemy"}, "Enemy", true},
                      FilterCase{"TagsAreCaseSensitive", false, true, {"enemy"}, "Enemy", false}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Counts passes instead of detecting.
class CountingDetector final : public UpdateDetector {
public:
    // Replacing the detection itself leaves only the base class's decision of when to call it.
    void Detect() override { ++passes; }
    int passes = 0;
};

TEST_F(DetectorTest, PeriodicPollingDropsTheTimePastTheInterval) {
    auto* detector = Make("Eye")->AddComponent<CountingDetector>();
    detector->detectionMode = DetectionMode::PeriodicUpdate;
    detector->checkInterval = 1.0f;
    std::vector<int> passes;
    // If the 0.2 s were carried over, the sum would come to about 1.0 s on the fifth frame and the
    // second pass would fall there or on the sixth by rounding.
    for (int frame = 0; frame < 7; ++frame) {
        world.Step(0.4f);
        passes.push_back(detector->passes);
    }
    // 1.2 s on the third frame; the extra 0.2 s is dropped, so the next is three frames later.
    EXPECT_EQ(passes, (std::vector<int>{0, 0, 1, 1, 1, 2, 2}));
}

struct ModeCase {
    DetectionMode mode;
    // Over 3 frames of 0.05 s with 0.02 s fixed steps; the first frame's fixed steps come
    // before the detector's Start.
    int framePasses;
};

class DetectorModes : public DetectorTest, public ::testing::WithParamInterface<ModeCase> {};

// The second run of frames, after the detector is disabled, must leave the count where it was.
TEST_P(DetectorModes, PollOnTheirSchedule) {
    auto* detector = Make("Eye")->AddComponent<CountingDetector>();
    detector->detectionMode = GetParam().mode;
    Frames(3, 0.05f);
    EXPECT_EQ(detector->passes, GetParam().framePasses);
    detector->SetEnabled(false);
    Frames(3, 0.05f);
    EXPECT_EQ(detector->passes, GetParam().framePasses);
}

// Three frames make 0.15 s, which holds seven fixed steps of 0.02 s. Two of them fall in the first
// frame before Start, which leaves five. Manual mode does not poll at all.
INSTANTIATE_TEST_SUITE_P(Detector, DetectorModes,
                         ::testing::Values(ModeCase{DetectionMode::Update, 3},
                                           ModeCase{DetectionMode::FixedUpdate, 5},
                                           ModeCase{DetectionMode::Manual, 0}));

// Left and Right are both 1 away, so they keep the order in which they were detected. Gone was the
// nearest at 0.5 and comes last only because it is destroyed.
TEST_F(DetectorTest, SortingByDistanceIsStableAndPutsDestroyedEntriesLast) {
    RangeDetector* detector = MakeRange();
    GameObject* far = MakeBall("Far", Vector3(0, 0, 4));
    MakeBall("Left", Vector3(-1, 0, 0));
    MakeBall("Right", Vector3(1, 0, 0));
    GameObject* gone = MakeBall("Gone", Vector3(0, 0, 0.5f));
    Pass(*detector);
    // No pass follows, so the dead handle is still in the list when the list is sorted.
    world.DestroyImmediate(gone);
    EXPECT_EQ(Names(detector->GetDetectedObjectsSorted()),
              (std::vector<std::string>{"Left", "Right", "Far", "null"}));
    // Sorting works on a copy; the detector's own list stays in detection order.
    EXPECT_EQ(Names(detector->detectedObjects),
              (std::vector<std::string>{"Far", "Left", "Right", "null"}));
    // Four entries are listed, but the destroyed one has no component to offer and is skipped.
    EXPECT_EQ(detector->GetDetectedByComponent<SphereCollider>().size(), 3u);
    (void)far;
}

// Once an object is destroyed its name is gone, so a listener can match a loss to its earlier gain
// only by the id in the handle. This test holds that id stable across destruction.
TEST_F(DetectorTest, ADestroyedEntryIsReportedLostByTheHandleItsGainPassed) {
    RangeDetector* detector = MakeRange();
    GameObject* a = MakeBall("A", Vector3(1, 0, 0));
    GameObject* b = MakeBall("B", Vector3(2, 0, 0));
    Pass(*detector);
    Take();
    world.DestroyImmediate(a);
    world.DestroyImmediate(b);
    Pass(*detector);
    EXPECT_EQ(Take(), (std::vector<std::string>{"-null 1", "-null 0"}));
    // The sizes are asserted, not just expected, because the lines below index into both lists.
    ASSERT_EQ(gained.size(), 2u);
    ASSERT_EQ(lost.size(), 2u);
    // Losses come from the last entry down: B first, then A, each told apart by its id.
    EXPECT_EQ(lost[0].id(), gained[1].id());
    EXPECT_EQ(lost[1].id(), gained[0].id());
    EXPECT_NE(lost[0].id(), lost[1].id());
    EXPECT_TRUE(lost[0].IsEmpty()) << "the handle reads as destroyed";
}

// The list changes here as colliders enter and leave the volume during physics steps, so a test
// moves a body and then runs frames.
class TriggerDetectorTest : public DetectorTest {
protected:
    // A static trigger box of edge 4 at the origin carrying the detector.
    TriggerDetector* MakeVolume() {
        GameObject* volume = Make("Volume");
        auto* box = volume->AddComponent<BoxCollider>();
        // An edge of 4 reaches from -2 to 2 on each axis, so bodies parked at x = 10 are clear of
        // it.
        box->size = Vector3(4.0f);
        box->isTrigger = true;
        auto* detector = volume->AddComponent<TriggerDetector>();
        Listen(*detector);
        return detector;
    }
    // A kinematic body with the given number of small sphere colliders, outside the volume.
    GameObject* MakeProbe(const std::string& name, int colliders) {
        GameObject* probe = Make(name, Vector3(10, 0, 0));
        // The volume has no body of its own, so the visitor needs one for the pair to raise
        // trigger events. Being kinematic, it stays where the test puts it instead of falling.
        auto* body = probe->AddComponent<Rigidbody>();
        body->isKinematic = true;
        for (int i = 0; i < colliders; ++i) {
            GameObject* part = probe->CreateChild(name + std::to_string(i));
            // Colliders sit 3 apart. With the probe at the origin the first is inside the volume,
            // while a second would reach only from 2.75 outwards and stay outside.
            part->transform().SetLocalPosition(Vector3(static_cast<float>(i) * 3.0f, 0, 0));
            part->AddComponent<SphereCollider>()->radius = 0.25f;
        }
        return probe;
    }
};

// Unlike the range detector, this one keeps an entry for each collider, so one object can be
// listed twice. The entry names the object that holds the collider, not the one that holds the
// body.
TEST_F(TriggerDetectorTest, AnObjectIsListedOncePerColliderInsideTheVolume) {
    TriggerDetector* detector = MakeVolume();
    GameObject* probe = MakeProbe("P", 1);
    probe->AddComponent<SphereCollider>()->radius = 0.25f;
    Frames(1);
    probe->transform().SetPosition(Vector3(0, 0, 0));
    Frames(2);
    // The child collider belongs to the child object; the second one sits on the probe.
    EXPECT_EQ(Names(detector->detectedObjects), (std::vector<std::string>{"P0", "P"}));

    GameObject* twin = Make("Twin", Vector3(10, 0, 0));
    twin->AddComponent<Rigidbody>()->isKinematic = true;
    twin->AddComponent<SphereCollider>()->radius = 0.25f;
    twin->AddComponent<BoxCollider>()->size = Vector3(0.5f);
    Frames(1);
    Take();
    twin->transform().SetPosition(Vector3(1, 0, 0));
    Frames(2);
    // P0 and P are already listed, so the twin's two colliders bring the length to 3 and then 4.
    EXPECT_EQ(Take(), (std::vector<std::string>{"+Twin 3", "+Twin 4"}));
    twin->transform().SetPosition(Vector3(10, 0, 0));
    Frames(2);
    // One exit takes out one entry: 4 falls to 3, then 2, and P0 and P remain.
    EXPECT_EQ(Take(), (std::vector<std::string>{"-Twin 3", "-Twin 2"}));
}

// Deactivating the probe does not remove its entry by itself; a detection pass has to find it
// stale. In Update mode the frames run that pass, while in Manual mode the entry stays until
// Detect is called.
TEST_F(TriggerDetectorTest, AnObjectDeactivatedInsideIsPurgedByTheNextPass) {
    for (DetectionMode mode : {DetectionMode::Update, DetectionMode::Manual}) {
        TriggerDetector* detector = MakeVolume();
        detector->detectionMode = mode;
        GameObject* probe = Make("P", Vector3(10, 0, 0));
        probe->AddComponent<Rigidbody>()->isKinematic = true;
        probe->AddComponent<SphereCollider>()->radius = 0.25f;
        Frames(1);
        probe->transform().SetPosition(Vector3(0, 0, 0));
        Frames(2);
        Take();
        probe->SetActive(false);
        Frames(3);
        if (mode == DetectionMode::Manual) {
            EXPECT_EQ(detector->DetectedGameObjectLength(), 1);
            detector->Detect();
        }
        EXPECT_EQ(Take(), (std::vector<std::string>{"-P 0"}));
        // Both objects go before the next mode is tried, or the old volume would still stand at
        // the origin and log into the same list.
        world.DestroyImmediate(&detector->gameObject());
        world.DestroyImmediate(probe);
    }
}

// The probe does not carry the allowed tag, so its entry is refused. Its exit then finds nothing
// to remove and must not raise a loss that had no gain.
TEST_F(TriggerDetectorTest, ExitsOfObjectsNeverListedChangeNothing) {
    TriggerDetector* detector = MakeVolume();
    detector->enableTagFilter = true;
    detector->allowedTags = {"Enemy"};
    GameObject* probe = MakeProbe("P", 1);
    Frames(1);
    probe->transform().SetPosition(Vector3(-1, 0, 0));
    Frames(2);
    probe->transform().SetPosition(Vector3(10, 0, 0));
    Frames(2);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace sky::test
