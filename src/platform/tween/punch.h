#pragma once
// The path of a punch: a value pushed toward an offset that springs back to where it started.
// Over progress 0..1 it makes `vibrato` oscillations, each a push toward the offset followed
// by a rebound that swings past the start by `elasticity` (0..1) of that push. The swings
// shrink evenly to nothing, so the path never goes beyond the offset and ends exactly at the
// start.

namespace sky {

// The share of the offset at progress t: 1 is the full offset, 0 the start, negative values
// lie past the start on the far side. Exactly 0 at t = 0 and t = 1; t is clamped to 0..1;
// vibrato below 1 counts as 1 and elasticity is clamped to 0..1.
[[nodiscard]] float PunchShare(float t, int vibrato, float elasticity);

}  // namespace sky
