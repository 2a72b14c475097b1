#pragma once
// One tween in the pool of a TweenSystem, kept in three parts by pool slot: TweenState, what
// every frame's step reads (one cache line), its TweenSetter, and TweenRecord, the other
// closures and the settings that only starts, delays, ends and handles touch. Each part is
// stored densely in fixed blocks that never move, so a callback may start tweens (and grow the
// pool) while its own tween is in use.
//
// Phases: Free -> Waiting (started, in its delay, start value not yet read) -> Playing ->
// Dead -> Free. A tween turns Dead when it is killed or finished: its serial becomes 0 at
// once, so every handle to it is inert, but it returns to the free list only when no call into
// its closures is under way (busy == 0).
#include <cstdint>

#include "platform/core/types.h"
#include "platform/scene/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/inline_callable.h"
#include "platform/tween/tween_settings.h"
#include "platform/tween/tween_value.h"

namespace sky {

using TweenCallback = InlineCallable<void()>;
using TweenGetter = InlineCallable<Vector4()>;
using TweenSetter = InlineCallable<void(const Vector4&)>;

enum class TweenPhase : std::uint8_t { Free, Waiting, Playing, Dead };

struct alignas(64) TweenState {
    // Values, packed (see tween_value.h). `to` is the end value, or the offset of a relative
    // tween until it starts, or the punch offset.
    Vector4 from{0.0f};
    Vector4 to{0.0f};
    double elapsed = 0.0;   // seconds on the tween's clock since its delay ended
    long startFrame = -1;   // the frame it was started in; -1 when started between frames
    float duration = 0.0f;  // seconds of one loop
    int loops = 1;          // kInfiniteLoops or at least 1
    // Calls into get or set under way (bounded by the depth of the stack).
    std::uint16_t busy = 0;
    TweenPhase phase = TweenPhase::Free;
    TweenValueKind kind = TweenValueKind::Float;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    UpdateOn updateOn = UpdateOn::GameTime;
    bool watched = false;  // filed under or bound to an object, whose end stops the tween
};
static_assert(sizeof(TweenState) == 64, "a tween's step reads one cache line");

struct TweenRecord {
    std::uint32_t slot = 0;       // its own place in the pool
    std::int32_t orderSlot = -1;  // its place in the start order while active, else -1
    std::uint32_t serial = 0;     // matches the handles to this tween; 0 when free or dead
    ObjectId target;              // what the tween is filed under; it stops once that is destroyed
    ObjectId bound;  // the object that get and set touch; it stops once that is destroyed
    TweenGetter get;
    TweenCallback onStart;
    TweenCallback onComplete;
    double delayElapsed = 0.0;  // seconds on the tween's clock spent in the delay
    float delay = 0.0f;
    float elasticity = 1.0f;
    int vibrato = 10;
    std::uint32_t nextFree = 0;
    bool hasFrom = false;  // the start value is given rather than read when the tween starts
    bool relative = false;
};

// What a start asks for; the settings that a handle can change afterwards keep their defaults.
struct TweenDefinition {
    TweenValueKind kind = TweenValueKind::Float;
    Vector4 from{0.0f};
    bool hasFrom = false;
    Vector4 to{0.0f};
    float duration = 0.0f;
    int vibrato = 10;
    float elasticity = 1.0f;
    ObjectId target;
    ObjectId bound;
    TweenGetter get;
    TweenSetter set;
};

}  // namespace sky
