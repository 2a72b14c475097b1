#pragma once
// Registers the reflected types of src/player (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterPlayerTypes(TypeRegistry& registry);

}  // namespace sky
