#pragma once
// Registers the reflected types of src/platform/ui (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterPlatformUiTypes(TypeRegistry& registry);

}  // namespace sky
