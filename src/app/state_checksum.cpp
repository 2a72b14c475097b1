/*
 * Folds the world into one number by walking the object tree depth first and then adding the
 * global state. StateChecksum returns the number and TraceStateChecksum emits it, both through
 * HashWorldState. The order of the Add calls is part of the result, so changing it changes every
 * checksum.
 */
#include "app/state_checksum.h"

#include "flow/game_manager.h"
#include "platform/core/random.h"
#include "platform/core/state_hash.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace sky::app {
namespace {

void HashObject(const GameObject& object, StateHash& hash) {
    // Returns before adding anything, which also skips the children.
    if (!object.activeSelf()) {
        return;
    }
    const Transform& transform = object.transform();
    hash.AddVector(transform.position());
    hash.AddQuaternion(transform.rotation());
    hash.AddVector(transform.lossyScale());
    // Counts inactive children too. Without it, a child and a sibling with equal transforms would
    // hash alike.
    hash.AddU64(object.childCount());
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (const auto* body = dynamic_cast<const Rigidbody*>(&object.component(i))) {
            hash.AddVector(body->velocity());
            hash.AddVector(body->angularVelocity());
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        HashObject(object.child(i), hash);
    }
}

}  // namespace

void HashWorldState(const World& world, StateHash& hash) {
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
        HashObject(world.root(i), hash);
    }
    hash.AddU64(Random::Shared().state());
    hash.AddU32(static_cast<std::uint32_t>(GameManager::gameState));
    hash.AddFloat(Time::timeScale());
}

std::uint64_t StateChecksum(const World& world) {
    StateHash hash;
    HashWorldState(world, hash);
    return hash.value();
}

void TraceStateChecksum(const World& world) {
    // Saves walking the whole tree when tracing is off.
    if (!Trace::On()) {
        return;
    }
    StateHash hash;
    HashWorldState(world, hash);
    Trace::Emit("checksum", {{"hash", hash.Hex().data()}});
}

}  // namespace sky::app
