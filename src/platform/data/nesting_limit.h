#pragma once
// How deep data files may nest: the objects of a level or template, the nodes of a behavior
// tree. Their readers recurse once per level, so deeper files are refused rather than risking
// the stack on hostile input.
namespace sky {

inline constexpr int kMaxDataNesting = 128;

}  // namespace sky
