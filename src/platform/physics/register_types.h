#pragma once
// Registers the reflected types of src/platform/physics (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace sky
