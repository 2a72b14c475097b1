#pragma once
// Registers the reflected types of src/platform/graphics (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterGraphicsTypes(TypeRegistry& registry);

}  // namespace sky
