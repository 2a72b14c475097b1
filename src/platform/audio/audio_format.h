#pragma once
// The one format every sound and the mixer use: mono float samples at kSampleRate for the
// synthesised sounds, interleaved stereo float frames (left, right) for the mixed output.
namespace sky {

inline constexpr int kSampleRate = 44100;
inline constexpr int kOutputChannels = 2;

}  // namespace sky
