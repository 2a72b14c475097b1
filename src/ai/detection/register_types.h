#pragma once
// Registers the reflected types of src/ai/detection (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterDetectionTypes(TypeRegistry& registry);

}  // namespace sky
