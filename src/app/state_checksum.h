#pragma once
// The checksum of the state that decides how a run goes on, for the `checksum` trace event
// (--checksum-every N): two runs whose checksums agree frame for frame have played the same
// world, which their other trace events alone do not show. It hashes, in this order:
// - every active object in tree order (roots in order, then each object's children): its world
//   position, rotation and scale, how many children it has, and the velocity and angular
//   velocity of each body on it (an inactive object and everything below it count as absent);
// - the shared random generator's state;
// - the game state and the engine's time scale.
// Computing it allocates nothing.
#include <cstdint>

namespace sky {
class World;
class StateHash;
}  // namespace sky

namespace sky::app {

void HashWorldState(const World& world, StateHash& hash);
std::uint64_t StateChecksum(const World& world);

// Writes the `checksum` event with the checksum of the world as the hash (16 hex digits).
void TraceStateChecksum(const World& world);

}  // namespace sky::app
