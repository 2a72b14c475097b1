#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/countdown.h"
#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "platform/core/vector_math.h"
#include "platform/scene/guarded_call.h"
#include "platform/tween/punch.h"

namespace sky {
namespace {

// Serials count over every world, so a handle kept from an earlier world (or an earlier tween
// in the same slot) never matches a new tween.
std::uint32_t NextSerial() {
    static std::uint32_t serial = 0;
    if (++serial == 0) {
        ++serial;
    }
    return serial;
}

void RunCallback(TweenCallback& callback) {
    if (callback) {
        GuardedCall(nullptr, "tween", [&] { callback(); });
    }
}

Quaternion AsRotation(const Vector4& packed) {
    return TweenValueTraits<Quaternion>::Unpack(packed);
}

Vector4 Combine(TweenValueKind kind, const Vector4& from, const Vector4& offset) {
    switch (kind) {
        case TweenValueKind::Rotation:
            return TweenValueTraits<Quaternion>::Pack(AsRotation(from) * AsRotation(offset));
        case TweenValueKind::Punch:
        case TweenValueKind::PunchRotation:
            return offset;
        default:
            return from + offset;
    }
}

// The value at eased progress; the ends are exact.
Vector4 ValueAt(const TweenRecord& record, float eased) {
    switch (record.kind) {
        case TweenValueKind::Punch:
            return record.from + record.to * PunchShare(eased, record.vibrato, record.elasticity);
        case TweenValueKind::PunchRotation: {
            const float share = PunchShare(eased, record.vibrato, record.elasticity);
            if (share == 0.0f) {
                return record.from;
            }
            const Vector3 degrees = Vector3(record.to) * share;
            return TweenValueTraits<Quaternion>::Pack(AsRotation(record.from) *
                                                      mathf::Euler(degrees));
        }
        default:
            break;
    }
    if (eased == 0.0f) {
        return record.from;
    }
    if (eased == 1.0f) {
        return record.to;
    }
    if (record.kind == TweenValueKind::Rotation) {
        return TweenValueTraits<Quaternion>::Pack(
            mathf::SlerpUnclamped(AsRotation(record.from), AsRotation(record.to), eased));
    }
    return record.from + (record.to - record.from) * eased;
}

double CurrentLoop(const TweenRecord& record) {
    return record.duration > 0.0f ? std::floor(record.elapsed / record.duration) : 0.0;
}

bool IsBackward(const TweenRecord& record, double loopIndex) {
    return record.loopType == LoopType::Yoyo && std::fmod(loopIndex, 2.0) == 1.0;
}

float EasedNow(const TweenRecord& record) {
    if (record.duration <= 0.0f) {
        return 1.0f;
    }
    const double index = CurrentLoop(record);
    const auto progress = static_cast<float>(record.elapsed / record.duration - index);
    return Evaluate(record.ease, IsBackward(record, index) ? 1.0f - progress : progress);
}

// The end of the last loop; for endless loops, the end of the current one.
float EasedAtEnd(const TweenRecord& record) {
    const double last = record.loops > 0 ? record.loops - 1 : CurrentLoop(record);
    return IsBackward(record, last) ? 0.0f : 1.0f;
}

bool HasEnded(const TweenRecord& record) {
    if (record.loops == kInfiniteLoops) {
        return false;
    }
    const double total = static_cast<double>(record.duration) * record.loops;
    // Clock sums of float frame times land a hair short of the exact duration.
    return CountUpDone(record.elapsed, total);
}

bool IsAliveOrUnset(ObjectId id) {
    return !id || Object::Resolve(id) != nullptr;
}

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(&world) {}

TweenSystem::~TweenSystem() = default;

TweenSystem* TweenSystem::Running() {
    World* world = World::Current();
    return world != nullptr ? &world->System<TweenSystem>() : nullptr;
}

TweenSystem& TweenSystem::RunningOrThrow() {
    TweenSystem* system = Running();
    if (system == nullptr) {
        throw EngineError("a tween needs a running world");
    }
    return *system;
}

void TweenSystem::Reserve(std::size_t tweens, std::size_t sequences) {
    while (capacity() < tweens) {
        Grow();
    }
    // Ended tweens leave holes in the order until the next squeeze, hence the room for two.
    order_.Reserve(std::max(order_.capacity(), 2 * capacity()));
    sequenceCapacity_ = std::max(sequenceCapacity_, sequences);
}

void TweenSystem::Grow() {
    const auto first = static_cast<std::uint32_t>(capacity());
    blocks_.push_back(std::make_unique<TweenRecord[]>(kBlockSize));
    // Lowest slots first, so that a steady game keeps its tweens close together.
    for (std::uint32_t i = kBlockSize; i-- > 0;) {
        At(first + i).slot = first + i;
        At(first + i).nextFree = firstFree_;
        firstFree_ = first + i;
    }
}

std::uint32_t TweenSystem::Acquire() {
    if (firstFree_ == kNoSlot) {
        Grow();
    }
    const std::uint32_t slot = firstFree_;
    firstFree_ = At(slot).nextFree;
    return slot;
}

TweenHandle TweenSystem::Start(TweenDefinition definition) {
    if (std::isnan(definition.duration)) {
        throw OutOfRangeError("duration");
    }
    const std::uint32_t slot = Acquire();
    TweenRecord& record = At(slot);
    record.kind = definition.kind;
    record.from = definition.from;
    record.hasFrom = definition.hasFrom;
    record.to = definition.to;
    record.duration = std::max(definition.duration, 0.0f);
    record.vibrato = definition.vibrato;
    record.elasticity = definition.elasticity;
    record.target = definition.target;
    record.bound = definition.bound;
    record.get = std::move(definition.get);
    record.set = std::move(definition.set);
    record.delayElapsed = 0.0;
    record.elapsed = 0.0;
    record.delay = 0.0f;
    record.loops = 1;
    record.ease = kDefaultEase;
    record.loopType = LoopType::Restart;
    record.updateOn = UpdateOn::GameTime;
    record.relative = false;
    record.busy = 0;
    record.phase = TweenPhase::Waiting;
    record.startFrame = world_->inFrame() ? Time::frameCount() : -1;
    record.serial = NextSerial();
    ++active_;
    order_.Add(record);
    return TweenHandle(slot, record.serial);
}

TweenRecord* TweenSystem::Find(TweenHandle handle) const {
    if (handle.serial_ == 0 || handle.slot_ >= capacity()) {
        return nullptr;
    }
    TweenRecord& record = At(handle.slot_);
    return record.serial == handle.serial_ ? &record : nullptr;
}

void TweenSystem::Release(std::uint32_t slot) {
    TweenRecord& record = At(slot);
    record.serial = 0;
    record.phase = TweenPhase::Dead;
    order_.Remove(record);
    --active_;
    if (record.busy == 0) {
        Free(slot);
    }
}

void TweenSystem::Free(std::uint32_t slot) {
    TweenRecord& record = At(slot);
    record.get.Reset();
    record.set.Reset();
    record.onStart.Reset();
    record.onComplete.Reset();
    record.phase = TweenPhase::Free;
    record.nextFree = firstFree_;
    firstFree_ = slot;
}

bool TweenSystem::Stays(std::uint32_t slot) {
    const TweenRecord& record = At(slot);
    if (IsAliveOrUnset(record.bound) && IsAliveOrUnset(record.target)) {
        return true;
    }
    Release(slot);
    return false;
}

void TweenSystem::CallSet(std::uint32_t slot, const Vector4& value) {
    TweenRecord& record = At(slot);
    if (!record.set) {
        return;
    }
    // Raised while the closure runs: a kill from inside it must not free the closure.
    ++record.busy;
    GuardedCall(nullptr, "tween", [&] { record.set(value); });
    if (--record.busy == 0 && record.phase == TweenPhase::Dead) {
        Free(slot);
    }
}

bool TweenSystem::Begin(std::uint32_t slot, bool withCallbacks) {
    TweenRecord& record = At(slot);
    const std::uint32_t serial = record.serial;
    record.phase = TweenPhase::Playing;
    if (!record.hasFrom && record.get) {
        ++record.busy;
        const bool read = GuardedCall(nullptr, "tween", [&] { record.from = record.get(); });
        --record.busy;
        if (record.phase == TweenPhase::Dead) {
            if (record.busy == 0) {
                Free(slot);
            }
            return false;
        }
        if (!read) {
            Release(slot);
            return false;
        }
    }
    if (record.relative) {
        record.to = Combine(record.kind, record.from, record.to);
    }
    // One-shot callbacks leave the record before they run: they may kill their own tween.
    TweenCallback started = std::move(record.onStart);
    if (withCallbacks) {
        RunCallback(started);
    }
    return record.serial == serial;
}

void TweenSystem::Finish(std::uint32_t slot, bool withCallbacks) {
    TweenRecord& record = At(slot);
    const Vector4 end = ValueAt(record, EasedAtEnd(record));
    TweenCallback completed = std::move(record.onComplete);
    // The tween is over before its last write, so that the write cannot complete or kill it
    // again; the raised count keeps the record until the write has returned.
    ++record.busy;
    Release(slot);
    CallSet(slot, end);
    if (--record.busy == 0) {
        Free(slot);
    }
    if (withCallbacks) {
        RunCallback(completed);
    }
}

void TweenSystem::Step(std::uint32_t slot, double delta) {
    if (!Stays(slot)) {
        return;
    }
    TweenRecord& record = At(slot);
    if (record.phase == TweenPhase::Waiting) {
        record.delayElapsed += delta;
        if (!CountUpDone(record.delayElapsed, record.delay)) {
            return;
        }
        // The part of the frame after the delay ended already counts toward the tween.
        delta = std::max(record.delayElapsed - static_cast<double>(record.delay), 0.0);
        // The start callback may have destroyed what the tween animates.
        if (!Begin(slot, true) || !Stays(slot)) {
            return;
        }
    }
    record.elapsed += delta;
    if (HasEnded(record)) {
        Finish(slot, true);
    } else {
        CallSet(slot, ValueAt(record, EasedNow(record)));
    }
}

void TweenSystem::Advance(float gameDelta, float realDelta) {
    // Tweens started during the pass wait for the next frame, and so do those started earlier
    // in this frame: the frame time already passed before they began.
    const Order::Pass pass(order_);
    const std::size_t count = order_.size();
    const long frame = Time::frameCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (const TweenRecord* record = order_.at(i);
            record != nullptr && record->startFrame != frame) {
            const bool real = record->updateOn == UpdateOn::RealTime;
            Step(record->slot, real ? realDelta : gameDelta);
        }
    }
}

void TweenSystem::AfterUpdate() {
    Advance(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenSystem::Kill(TweenHandle handle) {
    if (Find(handle) != nullptr) {
        Release(handle.slot_);
    }
}

void TweenSystem::Complete(TweenHandle handle, bool withCallbacks) {
    TweenRecord* record = Find(handle);
    if (record == nullptr) {
        return;
    }
    if (!Stays(handle.slot_)) {
        return;
    }
    if (record->phase == TweenPhase::Waiting &&
        (!Begin(handle.slot_, withCallbacks) || !Stays(handle.slot_))) {
        return;
    }
    Finish(handle.slot_, withCallbacks);
}

template <class Pred>
int TweenSystem::CompleteWhere(Pred&& match, bool withCallbacks) {
    int ended = 0;
    const Order::Pass pass(order_);
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TweenRecord* record = order_.at(i);
        if (record != nullptr && match(*record)) {
            Complete(TweenHandle(record->slot, record->serial), withCallbacks);
            ++ended;
        }
    }
    return ended;
}

template <class Pred>
int TweenSystem::KillWhere(Pred&& match) {
    int ended = 0;
    const Order::Pass pass(order_);
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TweenRecord* record = order_.at(i);
        if (record != nullptr && match(*record)) {
            Release(record->slot);
            ++ended;
        }
    }
    return ended;
}

int TweenSystem::CompleteTarget(ObjectId target, bool withCallbacks) {
    if (!target) {
        return 0;
    }
    return CompleteWhere([&](const TweenRecord& record) { return record.target == target; },
                         withCallbacks);
}

int TweenSystem::KillTarget(ObjectId target) {
    if (!target) {
        return 0;
    }
    return KillWhere([&](const TweenRecord& record) { return record.target == target; });
}

int TweenSystem::CompleteAll() {
    return CompleteWhere([](const TweenRecord&) { return true; }, true);
}

int TweenSystem::KillAll() {
    return KillWhere([](const TweenRecord&) { return true; });
}

}  // namespace sky
