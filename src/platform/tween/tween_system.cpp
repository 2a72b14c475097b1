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

bool IsStraight(TweenValueKind kind) {
    return kind == TweenValueKind::Float || kind == TweenValueKind::Vector3 ||
           kind == TweenValueKind::Vector4;
}

// ValueAt for punches and rotations, which need more than a straight line between the ends.
Vector4 CurvedValueAt(const TweenState& state, const TweenRecord& record, float eased) {
    switch (state.kind) {
        case TweenValueKind::Punch:
            return state.from + state.to * PunchShare(eased, record.vibrato, record.elasticity);
        case TweenValueKind::PunchRotation: {
            const float share = PunchShare(eased, record.vibrato, record.elasticity);
            if (share == 0.0f) {
                return state.from;
            }
            const Vector3 degrees = Vector3(state.to) * share;
            return TweenValueTraits<Quaternion>::Pack(AsRotation(state.from) *
                                                      mathf::Euler(degrees));
        }
        default:
            break;
    }
    if (eased == 0.0f) {
        return state.from;
    }
    if (eased == 1.0f) {
        return state.to;
    }
    return TweenValueTraits<Quaternion>::Pack(
        mathf::SlerpUnclamped(AsRotation(state.from), AsRotation(state.to), eased));
}

// ValueAt for floats, vectors and colours.
Vector4 StraightValueAt(const TweenState& state, float eased) {
    if (eased == 0.0f) {
        return state.from;
    }
    if (eased == 1.0f) {
        return state.to;
    }
    return state.from + (state.to - state.from) * eased;
}

// The value at eased progress; the ends are exact.
Vector4 ValueAt(const TweenState& state, const TweenRecord& record, float eased) {
    return IsStraight(state.kind) ? StraightValueAt(state, eased)
                                  : CurvedValueAt(state, record, eased);
}

double CurrentLoop(const TweenState& state, double elapsed) {
    return state.duration > 0.0f ? std::floor(elapsed / state.duration) : 0.0;
}

bool IsBackward(const TweenState& state, double loopIndex) {
    return state.loopType == LoopType::Yoyo && std::fmod(loopIndex, 2.0) == 1.0;
}

float EasedAt(const TweenState& state, double elapsed) {
    if (state.duration <= 0.0f) {
        return 1.0f;
    }
    const double index = CurrentLoop(state, elapsed);
    const auto progress = static_cast<float>(elapsed / state.duration - index);
    return Evaluate(state.ease, IsBackward(state, index) ? 1.0f - progress : progress);
}

// The end of the last loop; for endless loops, the end of the current one.
float EasedAtEnd(const TweenState& state) {
    const double last = state.loops > 0 ? state.loops - 1 : CurrentLoop(state, state.elapsed);
    return IsBackward(state, last) ? 0.0f : 1.0f;
}

bool HasEndedAt(const TweenState& state, double elapsed) {
    if (state.loops == kInfiniteLoops) {
        return false;
    }
    const double total = static_cast<double>(state.duration) * state.loops;
    // Clock sums of float frame times land a hair short of the exact duration.
    return CountUpDone(elapsed, total);
}

bool IsAliveOrUnset(ObjectId id) {
    return !id || Object::Resolve(id) != nullptr;
}

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(&world) {}

namespace {

// The running world's system as last looked up: every start, setting and control asks for it,
// and the lookup searches the world's systems by type. A system clears it when it goes.
struct RunningCache {
    World* world = nullptr;
    TweenSystem* system = nullptr;
};

RunningCache& Cache() {
    static RunningCache cache;
    return cache;
}

}  // namespace

TweenSystem::~TweenSystem() {
    if (Cache().system == this) {
        Cache() = RunningCache{};
    }
}

TweenSystem* TweenSystem::Running() {
    World* world = World::Current();
    if (world == nullptr) {
        return nullptr;
    }
    RunningCache& cache = Cache();
    if (cache.world != world) {
        cache.system = &world->System<TweenSystem>();
        cache.world = world;
    }
    return cache.system;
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
    blocks_.push_back(std::make_unique<Block>());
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
    TweenState& state = State(slot);
    state.kind = definition.kind;
    state.from = definition.from;
    record.hasFrom = definition.hasFrom;
    state.to = definition.to;
    state.duration = std::max(definition.duration, 0.0f);
    record.vibrato = definition.vibrato;
    record.elasticity = definition.elasticity;
    record.target = definition.target;
    record.bound = definition.bound;
    state.watched = record.target || record.bound;
    record.get = std::move(definition.get);
    Setter(slot) = std::move(definition.set);
    record.delayElapsed = 0.0;
    state.elapsed = 0.0;
    record.delay = 0.0f;
    state.loops = 1;
    state.ease = kDefaultEase;
    state.loopType = LoopType::Restart;
    state.updateOn = UpdateOn::GameTime;
    record.relative = false;
    state.busy = 0;
    state.phase = TweenPhase::Waiting;
    state.startFrame = world_->inFrame() ? Time::frameCount() : -1;
    record.serial = NextSerial();
    ++active_;
    order_.Add(slot);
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
    State(slot).phase = TweenPhase::Dead;
    order_.Remove(slot);
    --active_;
    if (State(slot).busy == 0) {
        Free(slot);
    }
}

void TweenSystem::Free(std::uint32_t slot) {
    TweenRecord& record = At(slot);
    record.get.Reset();
    Setter(slot).Reset();
    record.onStart.Reset();
    record.onComplete.Reset();
    State(slot).phase = TweenPhase::Free;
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

inline void TweenSystem::CallSet(std::uint32_t slot, TweenState& state, const Vector4& value) {
    TweenSetter& set = Setter(slot);
    if (!set) {
        return;
    }
    // Raised while the closure runs: a kill from inside it must not free the closure.
    ++state.busy;
    GuardedCall(nullptr, "tween", [&] { set(value); });
    if (--state.busy == 0 && state.phase == TweenPhase::Dead) {
        Free(slot);
    }
}

bool TweenSystem::Begin(std::uint32_t slot, bool withCallbacks) {
    TweenRecord& record = At(slot);
    TweenState& state = State(slot);
    const std::uint32_t serial = record.serial;
    state.phase = TweenPhase::Playing;
    if (!record.hasFrom && record.get) {
        ++state.busy;
        const bool read = GuardedCall(nullptr, "tween", [&] { state.from = record.get(); });
        --state.busy;
        if (state.phase == TweenPhase::Dead) {
            if (state.busy == 0) {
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
        state.to = Combine(state.kind, state.from, state.to);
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
    TweenState& state = State(slot);
    const Vector4 end = ValueAt(state, record, EasedAtEnd(state));
    TweenCallback completed = std::move(record.onComplete);
    // The tween is over before its last write, so that the write cannot complete or kill it
    // again; the raised count keeps the record until the write has returned.
    ++state.busy;
    Release(slot);
    CallSet(slot, state, end);
    if (--state.busy == 0) {
        Free(slot);
    }
    if (withCallbacks) {
        RunCallback(completed);
    }
}

bool TweenSystem::Wait(std::uint32_t slot, TweenState& state, double& delta) {
    TweenRecord& record = At(slot);
    record.delayElapsed += delta;
    if (!CountUpDone(record.delayElapsed, record.delay)) {
        return false;
    }
    // The part of the frame after the delay ended already counts toward the tween.
    delta = std::max(record.delayElapsed - static_cast<double>(record.delay), 0.0);
    // The start callback may have destroyed what the tween animates.
    return Begin(slot, true) && Stays(slot, state);
}

inline void TweenSystem::Play(std::uint32_t slot, TweenState& state, double delta) {
    state.elapsed += delta;
    if (HasEndedAt(state, state.elapsed)) {
        Finish(slot, true);
        return;
    }
    // The record is read only for the curved kinds, to keep the pass on the dense parts.
    const float eased = EasedAt(state, state.elapsed);
    CallSet(slot, state,
            IsStraight(state.kind) ? StraightValueAt(state, eased)
                                   : CurvedValueAt(state, At(slot), eased));
}

void TweenSystem::Step(std::uint32_t slot, TweenState& state, double delta) {
    if (!Stays(slot, state)) {
        return;
    }
    if (state.phase == TweenPhase::Waiting && !Wait(slot, state, delta)) {
        return;
    }
    Play(slot, state, delta);
}

void TweenSystem::Advance(float gameDelta, float realDelta) {
    // Tweens started during the pass wait for the next frame, and so do those started earlier
    // in this frame: the frame time already passed before they began.
    const Order::Pass pass(order_);
    const std::size_t count = order_.size();
    const long frame = Time::frameCount();
    const double game = gameDelta;
    const double real = realDelta;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = order_.at(i);
        if (slot == Order::kHole) {
            continue;
        }
        TweenState& state = State(slot);
        if (state.startFrame == frame) {
            continue;
        }
        const double delta = state.updateOn == UpdateOn::RealTime ? real : game;
        // Most tweens are playing and watch no object: they take the short way.
        if (state.watched || state.phase != TweenPhase::Playing) {
            Step(slot, state, delta);
        } else {
            Play(slot, state, delta);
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
    if (State(handle.slot_).phase == TweenPhase::Waiting &&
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
        const std::uint32_t slot = order_.at(i);
        if (slot != Order::kHole && match(At(slot))) {
            Complete(TweenHandle(slot, At(slot).serial), withCallbacks);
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
        const std::uint32_t slot = order_.at(i);
        if (slot != Order::kHole && match(At(slot))) {
            Release(slot);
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
