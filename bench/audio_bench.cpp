#include <benchmark/benchmark.h>

#include <cstdint>
#include <span>
#include <vector>

#include "alloc_counter.h"
#include "platform/audio/audio_format.h"
#include "platform/audio/command_queue.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/sound_effects.h"

namespace sky {
namespace {

// 10 ms of stereo output at the mixer's rate: what a device asks for a little more than once
// a frame at 60 frames a second.
constexpr std::size_t kFrames = kSampleRate / 100;

// Every voice busy with a looping effect at its own pitch and pan, mixed into one 10 ms
// buffer; each mix also takes a frame's worth of commands through the queue, as the device
// callback does (a pitch change per voice, as the engine and radar loops send every frame).
void BM_AudioMix(benchmark::State& state) {
    const SoundBank& bank = SoundBank::Rendered();
    const std::span<const SoundEffect> effects = SoundEffects();
    Mixer mixer;
    CommandQueue queue;
    for (int i = 0; i < Mixer::kVoices; ++i) {
        const int id = i % static_cast<int>(effects.size());
        const std::span<const float> samples = bank.Samples(id);
        mixer.Apply({.kind = AudioCommand::Kind::Play,
                     .handle = static_cast<std::uint32_t>(i + 1),
                     .samples = samples.data(),
                     .length = static_cast<std::uint32_t>(samples.size()),
                     .params = {.volume = 0.5f,
                                .pitch = 0.75f + 0.02f * static_cast<float>(i),
                                .pan = -1.0f + 2.0f * static_cast<float>(i) / Mixer::kVoices,
                                .loop = true}});
    }
    std::vector<float> out(kFrames * kOutputChannels);
    bench::AllocationScope allocations;
    float pitch = 1.0f;
    for (auto _ : state) {
        pitch = pitch > 1.5f ? 0.8f : pitch + 0.01f;
        for (std::uint32_t handle = 1; handle <= Mixer::kVoices; ++handle) {
            queue.Push({.kind = AudioCommand::Kind::SetPitch, .handle = handle, .value = pitch});
        }
        AudioCommand command;
        while (queue.Pop(command)) {
            mixer.Apply(command);
        }
        mixer.Mix(out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.counters["voices"] = mixer.ActiveVoices();
}
BENCHMARK(BM_AudioMix)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
