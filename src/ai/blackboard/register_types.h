#pragma once
// Registers the reflected types of src/ai/blackboard (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterBlackboardTypes(TypeRegistry& registry);

}  // namespace sky
