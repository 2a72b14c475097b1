#pragma once
// Registers the reflected types of src/platform/tween (see platform/data/type_registry.h).

namespace sky {

class TypeRegistry;

void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace sky
