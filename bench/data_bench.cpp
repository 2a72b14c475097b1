// Loading and copying a generated level of 500 objects with 1,500 components: 125 groups of
// one parent and three children under the root, each object with a mover, a gun and a button.
// Goal: instantiating it takes at most 5 ms.
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/data/assets.h"
#include "platform/data/inspector_event.h"
#include "platform/data/template_copy.h"
#include "platform/data/template_ref.h"
#include "platform/data/type_registry.h"
#include "platform/scene/world.h"

namespace sky::bench {
namespace {

// Covers plain values and a single object reference, which has to be resolved on loading.
class BenchMover : public Behaviour {
public:
    float speed = 1.0f;
    Vector3 axis{0.0f, 1.0f, 0.0f};
    Ref<GameObject> target;
};

// Adds a template reference and a list of object references, so that loading and copying must also
// handle a container.
class BenchGun : public Behaviour {
public:
    float fireDelay = 1.0f;
    int ammo = 10;
    TemplateRef bullet;
    std::vector<Ref<Transform>> points;
};

// Adds a string and an event whose stored call names a target object and a method.
class BenchButton : public Behaviour {
public:
    // Empty on purpose of the data: the generated onClick entries need a registered method to
    // name.
    void Press() {}
    std::string label;
    InspectorEvent<> onClick;
};

}  // namespace

// The names given here are the ones the generated JSON uses for types, fields and the method, so a
// rename must be made in both places. When BeginFolder returns false, nothing is declared.
void RegisterDataBenchTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("bench/data_bench")) {
        return;
    }
    registry.Declare<BenchMover, Behaviour>("BenchMover")
        .Field("speed", &BenchMover::speed)
        .Field("axis", &BenchMover::axis)
        .Field("target", &BenchMover::target);
    registry.Declare<BenchGun, Behaviour>("BenchGun")
        .Field("fireDelay", &BenchGun::fireDelay)
        .Field("ammo", &BenchGun::ammo)
        .Field("bullet", &BenchGun::bullet)
        .Field("points", &BenchGun::points);
    registry.Declare<BenchButton, Behaviour>("BenchButton")
        .Field("label", &BenchButton::label)
        .Field("onClick", &BenchButton::onClick)
        .Op("Press", &BenchButton::Press);
}

namespace {

// Each object refers only to itself, through its path below the level's root: one target, two
// points and one click target, so 4 references an object and 2,000 in the level. The index only
// varies the data: index 9 gives speed 9 % 7 = 2 and the label "Button 9".
std::string Components(const std::string& path, int index) {
    const std::string ref = "{\"ref\": \"" + path + "\"}";
    return R"([{"type": "BenchMover", "speed": )" + std::to_string(index % 7) +
           R"(, "axis": [0, 1, 0], "target": )" + ref + R"(},
        {"type": "BenchGun", "fireDelay": 0.5, "ammo": 30, "bullet": {"asset": "templates/bullet.json"},
         "points": [)" +
           ref + ", " + ref + R"(]},
        {"type": "BenchButton", "label": "Button )" +
           std::to_string(index) + R"(", "onClick": [{"target": )" + ref +
           R"(, "method": "BenchButton.Press"}]}])";
}

std::string GeneratedLevel() {
    std::string text = R"({"name": "Level", "children": [)";
    // Runs on across groups, four numbers to each: group 2 takes 8 for the parent and 9 to 11 for
    // its children, and the last child gets 499.
    int index = 0;
    for (int group = 0; group < 125; ++group) {
        const std::string name = "Group" + std::to_string(group);
        // JSON allows no trailing comma, so the separator goes before every element but the first.
        text += group == 0 ? "" : ",";
        text += R"({"name": ")" + name +
                R"(", "transform": {"position": [1, 0, 2]}, "components": )" +
                Components(name, index++) + R"(, "children": [)";
        for (int child = 0; child < 3; ++child) {
            // Item names repeat in each group, so a reference needs the group's name in front, as
            // in "Group2/Item1".
            const std::string childName = "Item" + std::to_string(child);
            text += child == 0 ? "" : ",";
            text += R"({"name": ")" + childName + R"(", "components": )" +
                    Components(name + "/" + childName, index++) + "}";
        }
        text += "]}";
    }
    return text + "]}";
}

// An assets folder of its own: the shipped project file and a bullet template.
Assets& BenchAssets() {
    // Built on the first call and never deleted, so the reference stays valid until the process
    // ends.
    static Assets* assets = [] {
        const auto root = std::filesystem::temp_directory_path() / "skyhook_bench_assets";
        std::filesystem::create_directories(root / "templates");
        // The folder outlives the process, so a later run finds the old copy and must overwrite
        // it; without the option, copy_file would throw.
        std::filesystem::copy_file(std::filesystem::path(SKYHOOK_ASSETS_DIR) / "project.json",
                                   root / "project.json",
                                   std::filesystem::copy_options::overwrite_existing);
        // The temporary stream closes at the end of this statement, so the template is on disk
        // before the Assets object is made.
        std::ofstream(root / "templates/bullet.json") << R"({"name": "Bullet"})";
        return new Assets(root);
    }();
    return *assets;
}

const GameObject& GeneratedTemplate() {
    // Parsed once and shared by the copying benchmarks, which only read it.
    static std::unique_ptr<GameObject> level =
        BenchAssets().BuildFromText(GeneratedLevel(), "levels/generated.json");
    return *level;
}

void BM_LevelLoad(benchmark::State& state) {
    const std::string text = GeneratedLevel();
    Assets& assets = BenchAssets();
    AllocationScope scope;
    for (auto _ : state) {
        // The level is destroyed at the end of each iteration, so the time covers parsing,
        // building and tearing down.
        auto level = assets.BuildFromText(text, "levels/generated.json");
        benchmark::DoNotOptimize(level.get());
    }
    scope.Report(state);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

void BM_LevelInstantiate(benchmark::State& state) {
    // World::Instantiate makes its copies through TypeInfo::Create, which cannot yet set their
    // types; such copies cannot be remapped, so there is nothing to measure until it can.
    if (TypeOf<BenchMover>()->Create()->type() == nullptr) {
        state.SkipWithError("TypeInfo::Create leaves the component's type unset");
        return;
    }
    // Fetched before the scope opens, so a first call that has to parse the level is not counted.
    const GameObject& level = GeneratedTemplate();
    World world;
    AllocationScope scope;
    for (auto _ : state) {
        GameObject* copy = world.Instantiate(level);
        // Removing the copy keeps the world from growing with each iteration. The pause takes this
        // out of the time only: the allocation scope keeps counting, so anything allocated while
        // destroying shows in "allocs".
        state.PauseTiming();
        world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    scope.Report(state);
}
BENCHMARK(BM_LevelInstantiate)->Unit(benchmark::kMillisecond);

// The same copy without joining a world (how nested templates are copied while loading).
void BM_LevelCopyTemplate(benchmark::State& state) {
    const GameObject& level = GeneratedTemplate();
    AllocationScope scope;
    for (auto _ : state) {
        // No world is involved, so comparing this with BM_LevelInstantiate shows roughly what
        // joining one costs.
        auto copy = CopyTemplateTree(level);
        benchmark::DoNotOptimize(copy.get());
    }
    scope.Report(state);
}
BENCHMARK(BM_LevelCopyTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky::bench
