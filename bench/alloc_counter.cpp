#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/sanitizers.h"

// Counts every heap allocation of the benchmark executable: operator new and, so that Bullet's
// and the C library's own allocations show as well, malloc, calloc and realloc. The C functions
// are replaced by forwarding to glibc's own entry points; operator new goes through the counted
// malloc, so each allocation is counted once. Sanitizers replace the allocator themselves, so
// a sanitized build counts operator new only.
#if defined(__GLIBC__) && !defined(SKYHOOK_ADDRESS_SANITIZER)
#define SKYHOOK_COUNT_C_ALLOCATIONS 1
#else
#define SKYHOOK_COUNT_C_ALLOCATIONS 0
#endif

namespace {
std::atomic<std::uint64_t> gAllocations{0};

void Count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#if SKYHOOK_COUNT_C_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);

// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name)
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name)
}
#endif

namespace {

void* Allocate(std::size_t size) {
#if !SKYHOOK_COUNT_C_ALLOCATIONS
    Count();
#endif
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    // glibc's aligned_alloc does not go through malloc.
    Count();
    const std::size_t alignment = static_cast<std::size_t>(align);
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}
}  // namespace
std::uint64_t sky::bench::AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
