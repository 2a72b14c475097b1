/*
 * Declares the function that registers the audio component type.
 */
#pragma once

namespace sky {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace sky
