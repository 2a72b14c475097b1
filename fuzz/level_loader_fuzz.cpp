// libFuzzer target over the level loader: any bytes must either build a template tree or be
// refused with a DataError; nothing else may escape and nothing may crash. Nested templates
// come from the test assets (tests/data/assets); their component types are the data tests' own
// (tests/platform/data/data_test_types), built into this target too. Inputs are read as whole
// levels, so an empty reference marked NonNull is refused as the level loader refuses it. The
// mutator splices in components built from the registry (registry_shapes.h): every component
// type with values of each field's kind, and the names of types, fields and operations.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/register_types.h"
#include "platform/data/assets.h"
#include "platform/data/json_file.h"
#include "platform/data/project_loader.h"
#include "platform/data/register_types.h"
#include "platform/data/template_copy.h"
#include "platform/data/type_registry.h"
#include "platform/fx/register_types.h"
#include "platform/graphics/register_types.h"
#include "platform/nav/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/tween/register_types.h"
#include "platform/ui/register_types.h"
#include "registry_shapes.h"

#ifndef SKYHOOK_FUZZ_ASSETS
#define SKYHOOK_FUZZ_ASSETS SKYHOOK_TEST_DATA "/assets"
#endif

namespace sky::fuzz {
namespace {

std::vector<std::string> pieces;
std::vector<std::string> words;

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

namespace sky::test {
void RegisterDataTestTypes(TypeRegistry& registry);
}

// The engine layer's types and the data tests' own, registered once before the first input, and
// the pieces and names the mutator splices in.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sky::TypeRegistry& registry = sky::TypeRegistry::Get();
    sky::RegisterDataTypes(registry);
    sky::RegisterPhysicsTypes(registry);
    sky::RegisterGraphicsTypes(registry);
    sky::RegisterAnimTypes(registry);
    sky::RegisterFxTypes(registry);
    sky::RegisterNavTypes(registry);
    sky::RegisterTweenTypes(registry);
    sky::RegisterPlatformUiTypes(registry);
    sky::test::RegisterDataTestTypes(registry);
    sky::fuzz::pieces = sky::fuzz::TypePieces(registry, sky::TypeCategory::Component, "type");
    sky::fuzz::words = sky::fuzz::NameTokens(registry);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
    return sky::fuzz::MutateWithPieces(sky::fuzz::pieces, sky::fuzz::words, data, size, maxSize,
                                       seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Kept to the end of the process, like the game's own database (see Assets::Get).
    static sky::Assets& assets = *new sky::Assets(SKYHOOK_FUZZ_ASSETS);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::unique_ptr<sky::GameObject> tree = assets.BuildLevelFromText(text, "fuzz.json");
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
