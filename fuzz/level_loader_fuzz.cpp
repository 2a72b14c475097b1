// libFuzzer target over the level loader: any bytes must either build a template tree or be
// refused with a DataError; nothing else may escape and nothing may crash. Nested templates
// come from the test assets (tests/data/assets), whose component types are declared here.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/data/assets.h"
#include "platform/data/inspector_event.h"
#include "platform/data/json_file.h"
#include "platform/data/layer_mask.h"
#include "platform/data/project_loader.h"
#include "platform/data/record.h"
#include "platform/data/template_copy.h"
#include "platform/data/template_ref.h"
#include "platform/data/type_registry.h"

#ifndef SKYHOOK_FUZZ_ASSETS
#define SKYHOOK_FUZZ_ASSETS SKYHOOK_TEST_DATA "/assets"
#endif

namespace sky::fuzz {
namespace {

enum class Mood { Calm = 0, Angry = 1, Sad = 2 };

struct Page {
    std::string text;
    Ref<Transform> targetObject;
    TemplateRef spawn;
    Mood mood = Mood::Calm;
};

class Probe : public Behaviour {
public:
    void Hit() {}
    void Say(std::string) {}
    void Take(GameObject*) {}
    static void Count(int) {}
};

class FieldZoo : public Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Mood mood = Mood::Calm;
    Vector2 v2{0.0f};
    Vector3 v3{0.0f};
    Vector4 v4{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    LayerMask mask;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Probe> probe;
    TemplateRef spawn;
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::vector<Ref<GameObject>> targets;
    std::vector<Page> pages;
    Page page;
    InspectorEvent<> onClick;
    InspectorEvent<GameObject*> onDetected;
};

// The types the test assets use.
class Gun : public Behaviour {
public:
    float fireDelay = 1.0f;
    int ammo = 10;
    Ref<GameObject> muzzle;
};

class Needy : public Component {
public:
    Ref<GameObject> target;
};

const bool kDeclared = [] {
    DeclareEnum<Mood>({{"Calm", 0}, {"Angry", 1}, {"Sad", 2}});
    DeclareRecord<Page>("Page")
        .Field("text", &Page::text)
        .Field("targetObject", &Page::targetObject)
        .Field("spawn", &Page::spawn)
        .Field("mood", &Page::mood);
    DeclareType<Probe, Behaviour>("Probe")
        .Op("Hit", &Probe::Hit)
        .Op("Say", &Probe::Say)
        .Op("Take", &Probe::Take)
        .StaticOp("Count", &Probe::Count);
    DeclareType<FieldZoo, Behaviour>("FieldZoo")
        .Field("flag", &FieldZoo::flag)
        .Field("count", &FieldZoo::count)
        .Field("speed", &FieldZoo::speed)
        .Field("label", &FieldZoo::label)
        .Field("mood", &FieldZoo::mood)
        .Field("v2", &FieldZoo::v2)
        .Field("v3", &FieldZoo::v3)
        .Field("v4", &FieldZoo::v4)
        .Field("rotation", &FieldZoo::rotation)
        .Field("mask", &FieldZoo::mask)
        .Field("target", &FieldZoo::target)
        .Field("anchor", &FieldZoo::anchor)
        .Field("probe", &FieldZoo::probe)
        .Field("spawn", &FieldZoo::spawn)
        .Field("numbers", &FieldZoo::numbers)
        .Field("switches", &FieldZoo::switches)
        .Field("targets", &FieldZoo::targets)
        .Field("pages", &FieldZoo::pages)
        .Field("page", &FieldZoo::page)
        .Field("onClick", &FieldZoo::onClick)
        .Field("onDetected", &FieldZoo::onDetected);
    DeclareType<Gun, Behaviour>("Gun")
        .Field("fireDelay", &Gun::fireDelay)
        .Field("ammo", &Gun::ammo)
        .Field("muzzle", &Gun::muzzle);
    DeclareType<Needy>("Needy").Field("target", &Needy::target).Required();
    return true;
}();

// Writes every field back, which walks every reference and binding the loader made.
void WriteTree(const GameObject& object) {
    for (std::size_t i = 1; i < object.componentCount(); ++i) {
        const Component& component = object.component(i);
        for (const TypeInfo* type = component.type(); type != nullptr; type = type->base()) {
            for (const auto& field : type->fields) {
                (void)field->Write(type->castConst(&component));
            }
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        WriteTree(object.child(i));
    }
}

}  // namespace
}  // namespace sky::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept to the end of the process, like the game's own database (see Assets::Get).
    static sky::Assets& assets = *new sky::Assets(SKYHOOK_FUZZ_ASSETS);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::unique_ptr<sky::GameObject> tree = assets.BuildFromText(text, "fuzz.json");
        std::unique_ptr<sky::GameObject> copy = sky::CopyTemplateTree(*tree);
        sky::fuzz::WriteTree(*copy);
    } catch (const sky::DataError&) {
    }
    try {
        (void)sky::ReadProjectSettings(sky::ParseJson(text, "project.json"), "project.json");
    } catch (const sky::DataError&) {
    }
    return 0;
}
