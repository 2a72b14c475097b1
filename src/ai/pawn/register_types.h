#pragma once
// Registers the reflected types of src/ai/pawn (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterPawnTypes(TypeRegistry& registry);

}  // namespace sky
