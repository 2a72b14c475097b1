#pragma once
// How far data files may nest and expand: the objects of a level or template, the nodes of a
// behavior tree, the templates a file includes. Their readers and the copies of their trees
// recurse once per level, and a template included ten times is copied ten times, so files
// beyond these limits are refused at load rather than risking the stack or memory on hostile
// input. Each is far above what the shipped levels reach (the largest expands to some 600
// objects, 8 files and 20 levels deep, 700 KB) and far below what the machine can hold.
#include <cstddef>

namespace sky {

// Objects inside objects, counted through the templates they include (the root is depth 0).
inline constexpr int kMaxDataNesting = 128;
// Files inside files: a level including a template including another, and so on.
inline constexpr std::size_t kMaxIncludeDepth = 32;
// What one file may expand to once every template it includes is copied in.
inline constexpr std::size_t kMaxExpandedObjects = 100'000;
inline constexpr std::size_t kMaxExpandedComponents = 400'000;
// The bytes of the file and of every template copy it includes (ten copies count ten times).
inline constexpr std::size_t kMaxExpandedBytes = std::size_t{64} * 1024 * 1024;

}  // namespace sky
