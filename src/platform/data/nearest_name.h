#pragma once
// "Did you mean" hints for misspelt names in data: the known name nearest to the one written,
// by edit distance (an insertion, a deletion, a change or a swap of two neighbouring letters
// each count one; letter case counts for nothing), when it is near enough to be the intended
// one: at most a third of the written name's letters apart, and at least one.
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// The nearest known name, or empty when none is near.
std::string NearestName(std::string_view written, const std::vector<std::string>& known);

// "; did you mean \"name\"?" for the nearest known name, or empty when none is near.
std::string DidYouMean(std::string_view written, const std::vector<std::string>& known);

// The names of every component type that data can name.
std::vector<std::string> ComponentTypeNames();

}  // namespace sky
