#pragma once
// MinSizeList<T, N>: a list field that data must give with at least N elements, for a
// component that cannot work with fewer (a page sequence whose second page it reworks). Too
// short a list is a data error at the field, when the file loads, instead of a failure later
// in play. In code it is a plain std::vector.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/data/field_traits.h"

namespace sky {

template <class T, std::size_t N>
class MinSizeList : public std::vector<T> {
public:
    using std::vector<T>::vector;
    static constexpr std::size_t kMinSize = N;
};

template <class T, std::size_t N>
struct FieldTraits<MinSizeList<T, N>> {
    using List = FieldTraits<std::vector<T>>;
    static constexpr FieldKind kKind = FieldKind::List;
    static void Remap(MinSizeList<T, N>& values, const RemapTable& table) {
        List::Remap(values, table);
    }
    static void Read(const nlohmann::json& value, MinSizeList<T, N>& out, ReadContext& context) {
        // Read in place: references inside the elements are resolved into this storage later.
        List::Read(value, out, context);
        if (out.size() < N) {
            context.Fail("expected a list of at least " + std::to_string(N) + ", not " +
                         std::to_string(out.size()));
        }
    }
    static nlohmann::json Write(const MinSizeList<T, N>& values) { return List::Write(values); }
};

}  // namespace sky
