#pragma once
// Registers the reflected types of src/platform/anim (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace sky
