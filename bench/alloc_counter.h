#pragma once
// A counting global allocator for the benchmark executable: every benchmark reports its heap
// allocations per iteration as the counter "allocs".
#include <cstdint>

#include <benchmark/benchmark.h>

namespace sky::bench {

std::uint64_t AllocationCount();

// Counts the allocations made between construction and Report().
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    void Report(benchmark::State& state) const {
        const double allocs = static_cast<double>(AllocationCount() - start_);
        state.counters["allocs"] =
            benchmark::Counter(allocs / static_cast<double>(state.iterations()));
    }

private:
    std::uint64_t start_;
};

}  // namespace sky::bench
