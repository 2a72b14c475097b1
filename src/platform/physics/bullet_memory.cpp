#include "platform/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "platform/core/assert.h"
#include "platform/core/sanitizers.h"

namespace sky::physics_detail {
namespace {

// Under AddressSanitizer Bullet's blocks go straight to malloc and free, so that a use after
// free inside Bullet is still caught.
#if defined(SKYHOOK_ADDRESS_SANITIZER)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 64;  // class c holds blocks of (c + 1) * 16 bytes
constexpr std::uint32_t kLarge = kClasses;
constexpr std::uint32_t kMagic = 0x536b794du;

// In front of every block; 16 bytes, so that the block keeps malloc's alignment.
struct alignas(16) Header {
    std::uint32_t sizeClass = 0;
    std::uint32_t magic = kMagic;
};

struct FreeBlock {
    FreeBlock* next = nullptr;
};

// Bullet may be used from more than one thread; a lock is held only to push or pop one block.
class SpinLock {
public:
    void lock() {
        while (flag_.test_and_set(std::memory_order_acquire)) {
        }
    }
    void unlock() { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_;
};

struct FreeLists {
    SpinLock lock;
    std::array<FreeBlock*, kClasses> heads{};
};

// Never destroyed: Bullet objects with static lifetime may be freed after it would be.
FreeLists& Lists() {
    static auto* lists = new FreeLists();
    return *lists;
}

void* WithHeader(void* raw, std::uint32_t sizeClass) {
    if (raw == nullptr) {
        throw std::bad_alloc();
    }
    auto* header = new (raw) Header();
    header->sizeClass = sizeClass;
    return header + 1;
}

void* Allocate(std::size_t size) {
    const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / kGranule;
    if (sizeClass >= kClasses) {
        return WithHeader(std::malloc(sizeof(Header) + size), kLarge);
    }
    FreeLists& lists = Lists();
    {
        const std::lock_guard guard(lists.lock);
        if (FreeBlock* block = lists.heads[sizeClass]) {
            lists.heads[sizeClass] = block->next;
            return block;
        }
    }
    return WithHeader(std::malloc(sizeof(Header) + (sizeClass + 1) * kGranule),
                      static_cast<std::uint32_t>(sizeClass));
}

void Free(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    Header* header = static_cast<Header*>(pointer) - 1;
    SKY_ASSERT(header->magic == kMagic, "Bullet freed a block it did not allocate through us");
    if (header->sizeClass == kLarge) {
        header->~Header();
        std::free(header);
        return;
    }
    FreeLists& lists = Lists();
    const std::lock_guard guard(lists.lock);
    auto* block = new (pointer) FreeBlock();
    block->next = lists.heads[header->sizeClass];
    lists.heads[header->sizeClass] = block;
}

}  // namespace

void InstallBulletMemory() {
    if constexpr (kRecycle) {
        static const bool installed = [] {
            btAlignedAllocSetCustom(Allocate, Free);
            return true;
        }();
        (void)installed;
    }
}

}  // namespace sky::physics_detail
