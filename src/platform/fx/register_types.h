#pragma once
// Registers the reflected types of src/platform/fx (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterFxTypes(TypeRegistry& registry);

}  // namespace sky
