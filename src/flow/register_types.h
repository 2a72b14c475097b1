#pragma once
// Registers the reflected types of src/flow (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterFlowTypes(TypeRegistry& registry);

}  // namespace sky
