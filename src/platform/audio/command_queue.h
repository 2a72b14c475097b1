#pragma once
// A fixed ring of audio commands for one producer (the frame loop) and one consumer (whatever
// mixes: SDL's audio thread on the desktop, the browser's audio callback on the web). Neither
// side locks, waits or allocates; a full queue refuses the command and the caller drops it, as
// a late sound is worth less than a frame on time.
#include <array>
#include <atomic>
#include <cstddef>

#include "platform/audio/audio_command.h"

namespace sky {

class CommandQueue {
public:
    static constexpr std::size_t kCapacity = 1024;  // a power of two

    // Producer side. False when full.
    bool Push(const AudioCommand& command) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == kCapacity) {
            return false;
        }
        slots_[tail & (kCapacity - 1)] = command;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side. False when empty.
    bool Pop(AudioCommand& command) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) {
            return false;
        }
        command = slots_[head & (kCapacity - 1)];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    static_assert((kCapacity & (kCapacity - 1)) == 0);
    std::array<AudioCommand, kCapacity> slots_{};
    // Counters only grow; their difference is the number of queued commands.
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace sky
