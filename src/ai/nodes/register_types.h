#pragma once
// Registers the reflected types of src/ai/nodes (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterNodesTypes(TypeRegistry& registry);

}  // namespace sky
