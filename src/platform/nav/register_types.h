#pragma once
// Registers the reflected types of src/platform/nav (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& registry);

}  // namespace sky
