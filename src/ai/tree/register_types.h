#pragma once
// Registers the reflected types of src/ai/tree (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterTreeTypes(TypeRegistry& registry);

}  // namespace sky
