/*
 * Suggests a known name for a misspelt one. DidYouMean wraps the result of NearestName in a
 * message ending, and NearestName ranks the candidates by EditDistance and drops those too far
 * off. ComponentTypeNames gathers a candidate list from the type registry.
 */
#include "platform/data/nearest_name.h"

#include <algorithm>
#include <cctype>

#include "platform/data/type_registry.h"

namespace sky {
namespace {

char Lower(char letter) {
    // std::tolower is undefined for negative values, which a plain char can hold.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

// Optimal string alignment distance over three rolling rows.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> last(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        // Row zero: reaching the first j letters of b from nothing takes j insertions.
        last[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
            // Swapped neighbours cost one step from the row two back, so "ab" and "ba" are 1 apart
            // instead of 2.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1])) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // Rotates the rows; row receives the oldest one, which the next pass overwrites.
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

}  // namespace

std::string NearestName(std::string_view written, const std::vector<std::string>& known) {
    // Ten letters allow 3 changes and two letters allow 1. Only a strictly smaller distance
    // replaces the best, so the earlier name wins a tie.
    const std::size_t allowed = std::max<std::size_t>(1, written.size() / 3);
    std::string nearest;
    std::size_t best = allowed + 1;
    for (const std::string& name : known) {
        if (name == written) {
            continue;
        }
        // A name that differs only in letter case is still one change away.
        const std::size_t distance = std::max<std::size_t>(1, EditDistance(written, name));
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

std::string DidYouMean(std::string_view written, const std::vector<std::string>& known) {
    const std::string nearest = NearestName(written, known);
    return nearest.empty() ? std::string() : "; did you mean \"" + nearest + "\"?";
}

std::vector<std::string> ComponentTypeNames() {
    std::vector<std::string> names;
    for (const auto& type : TypeRegistry::Get().types()) {
        if (type->category == TypeCategory::Component && type->addTo != nullptr) {
            names.push_back(type->name);
        }
    }
    return names;
}

}  // namespace sky
