#pragma once
// The map from original objects to their copies during Instantiate, used to point references
// inside a copied tree at the copies.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/scene/object.h"

namespace sky {

class RemapTable {
public:
    void Add(const Object& original, Object& copy) { entries_.push_back({original.id(), &copy}); }
    void Seal() {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.original.index < b.original.index;
        });
    }
    // The copy of an original, or null when the original is outside the copied tree.
    Object* Find(ObjectId original) const {
        auto it = std::lower_bound(
            entries_.begin(), entries_.end(), original.index,
            [](const Entry& entry, std::uint32_t index) { return entry.original.index < index; });
        if (it == entries_.end() || !(it->original == original)) {
            return nullptr;
        }
        return it->copy;
    }

private:
    struct Entry {
        ObjectId original;
        Object* copy;
    };
    std::vector<Entry> entries_;
};

}  // namespace sky
