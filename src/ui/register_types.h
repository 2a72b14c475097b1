#pragma once
// Registers the reflected types of src/ui (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace sky
