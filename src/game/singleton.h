#pragma once
// Singleton<T>: the base of a scene component of which at most one is expected. Instance()
// finds it lazily: while nothing is stored (or what was stored has been destroyed, as when a
// level is replaced) it asks the running world for the first T on an active object and keeps
// the answer. Not finding one is not remembered: the next read searches again. The lookup
// never creates a component.
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace sky {

template <class T>
class Singleton : public Behaviour {
public:
    static T* Instance() {
        if (instance_.IsEmpty()) {
            World* world = World::Current();
            instance_ = world != nullptr ? world->FindObjectOfType<T>() : nullptr;
        }
        return instance_.Get();
    }
    static void SetInstance(T* value) { instance_ = value; }

private:
    static inline Ref<T> instance_;
};

}  // namespace sky
