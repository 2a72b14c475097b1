// libFuzzer target over behavior tree assets: any bytes must either build a tree or be refused
// with a DataError; nothing else may escape. A tree that builds is cloned the way every runner
// clones it, and the copy must hold the same nodes in the same order. The mutator splices in
// nodes and blackboards built from the registry (registry_shapes.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ai/blackboard/register_types.h"
#include "ai/nodes/register_types.h"
#include "ai/pawn/register_types.h"
#include "ai/tree/node_kind.h"
#include "ai/tree/register_types.h"
#include "ai/tree/tree_assets.h"
#include "platform/core/errors.h"
#include "platform/data/json_file.h"
#include "platform/data/type_registry.h"
#include "registry_shapes.h"

namespace sky::fuzz {
namespace {

std::vector<std::string> pieces;
std::vector<std::string> words;

}  // namespace
}  // namespace sky::fuzz

// The node and blackboard kinds that tree assets name, registered once before the first input,
// and the pieces and names the mutator splices in.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sky::TypeRegistry& registry = sky::TypeRegistry::Get();
    sky::RegisterBlackboardTypes(registry);
    sky::RegisterTreeTypes(registry);
    sky::RegisterNodesTypes(registry);
    sky::RegisterPawnTypes(registry);
    sky::fuzz::pieces = sky::fuzz::TypePieces(registry, sky::TypeCategory::Node, "kind");
    const std::vector<std::string> boards =
        sky::fuzz::TypePieces(registry, sky::TypeCategory::Blackboard, "kind");
    sky::fuzz::pieces.insert(sky::fuzz::pieces.end(), boards.begin(), boards.end());
    sky::fuzz::words = sky::fuzz::NameTokens(registry);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned seed) {
    return sky::fuzz::MutateWithPieces(sky::fuzz::pieces, sky::fuzz::words, data, size, maxSize,
                                       seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto tree = sky::TreeAssets::Parse(sky::ParseJson(text, "fuzz.json"), "fuzz.json");
        const auto copy = tree->Clone();
        if (copy->nodes.size() != tree->nodes.size()) {
            std::abort();
        }
        for (std::size_t i = 0; i < copy->nodes.size(); ++i) {
            if (&copy->nodes[i]->kind() != &tree->nodes[i]->kind() ||
                copy->nodes[i]->nodeName != tree->nodes[i]->nodeName) {
                std::abort();
            }
        }
    } catch (const sky::DataError&) {
    }
    return 0;
}
