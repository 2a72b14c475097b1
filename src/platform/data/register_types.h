#pragma once
// The data layer's start-up: installs its tree copier as the one new worlds are given
// (World::Instantiate copies through it). It declares no types of its own.

namespace sky {

class TypeRegistry;

void RegisterDataTypes(TypeRegistry& registry);

}  // namespace sky
