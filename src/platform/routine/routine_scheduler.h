#pragma once
// Runs the routines of a world: starts them, resumes them after Update when their wait ends,
// and stops them with their host.
#include <cstdint>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/world.h"

namespace sky {

class RoutineScheduler final : public WorldSystem {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler() override;
    int order() const override { return 0; }
    void AfterUpdate() override;

    RoutineHandle Start(Component& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& host);
    bool IsRunning(const RoutineHandle& handle) const;
    std::size_t runningCount() const { return running_; }

private:
    struct Slot {
        Routine::Handle coroutine;
        Component* host = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
        bool resuming = false;
        bool stopRequested = false;
    };

    void Resume(std::uint32_t index);
    bool IsDue(const Routine::promise_type& promise) const;
    void Finish(std::uint32_t index);

    std::vector<Slot> slots_;
    std::uint32_t firstFree_ = 0;
    // Slot indices in start order; finished ones are squeezed out after each pass.
    std::vector<RoutineHandle> order_;
    std::size_t running_ = 0;
};

}  // namespace sky
