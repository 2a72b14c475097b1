#pragma once
// Registers the reflected types of src/combat (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterCombatTypes(TypeRegistry& registry);

}  // namespace sky
