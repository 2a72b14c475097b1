#pragma once
// Registers the reflected types of src/services (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterServicesTypes(TypeRegistry& registry);

}  // namespace sky
