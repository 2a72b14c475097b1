/*
 * Resolves a slot and serial to the live tween and applies controls and settings to it. Controls
 * and settings look the record up afresh through Record and do nothing when it is gone, so no
 * pointer is kept between calls. Settings are split over two structures: delay, relative, target
 * and callbacks live in the TweenRecord, while ease, loops, clock and the watched flag live in its
 * TweenState.
 */
#include "platform/tween/tween_handle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/errors.h"
#include "platform/tween/tween_system.h"

namespace sky {
namespace {

// The stepped part of a tween whose record a handle has found.
TweenState& StateOf(const TweenRecord& record) {
    // Running is not checked for null here, because a caller holding a record has just got it from
    // that system.
    return TweenSystem::Running()->StateOf(record);
}

}  // namespace

TweenRecord* TweenHandle::Record() const {
    // A default handle has serial 0 and is answered without asking the system.
    if (serial_ == 0) {
        return nullptr;
    }
    TweenSystem* system = TweenSystem::Running();
    return system != nullptr ? system->Find(*this) : nullptr;
}

bool TweenHandle::IsActive() const {
    return Record() != nullptr;
}

void TweenHandle::Kill(bool complete) const {
    if (complete) {
        Complete();
    } else if (Record() != nullptr) {
        TweenSystem::Running()->Kill(*this);
    }
}

void TweenHandle::Complete() const {
    if (Record() != nullptr) {
        TweenSystem::Running()->Complete(*this, true);
    }
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    // Tested before the lookup, so NaN throws even on an inert handle. The std::max below would
    // let NaN through, since it compares false with 0.
    if (std::isnan(seconds)) {
        throw OutOfRangeError("seconds");
    }
    if (TweenRecord* record = Record()) {
        record->delay = std::max(seconds, 0.0f);
    }
    return *this;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (TweenRecord* record = Record()) {
        StateOf(*record).ease = ease;
    }
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
    if (TweenRecord* record = Record()) {
        TweenState& state = StateOf(*record);
        // For example, -3 becomes kInfiniteLoops, 0 becomes 1 and 4 stays 4.
        state.loops = count < 0 ? kInfiniteLoops : std::max(count, 1);
        state.loopType = type;
    }
    return *this;
}

TweenHandle TweenHandle::SetUpdate(UpdateOn clock) const {
    if (TweenRecord* record = Record()) {
        StateOf(*record).updateOn = clock;
    }
    return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
    if (TweenRecord* record = Record()) {
        record->relative = relative;
    }
    return *this;
}

TweenHandle TweenHandle::SetTarget(const Object& target) const {
    if (TweenRecord* record = Record()) {
        record->target = target.id();
        // Only target is replaced; bound keeps the object whose property is animated. The flag
        // must be recomputed with each change of target, as it is stored apart from both ids.
        StateOf(*record).watched = record->target || record->bound;
    }
    return *this;
}

TweenHandle TweenHandle::OnStart(TweenCallback callback) const {
    if (TweenRecord* record = Record()) {
        record->onStart = std::move(callback);
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(TweenCallback callback) const {
    if (TweenRecord* record = Record()) {
        record->onComplete = std::move(callback);
    }
    return *this;
}

}  // namespace sky
