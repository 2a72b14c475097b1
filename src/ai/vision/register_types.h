#pragma once
// Registers the reflected types of src/ai/vision (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterVisionTypes(TypeRegistry& registry);

}  // namespace sky
