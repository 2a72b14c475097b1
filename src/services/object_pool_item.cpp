#include "services/object_pool_item.h"

#include "platform/data/field_traits.h"
#include "platform/data/record.h"

namespace sky {
namespace {

const auto kDeclared = [] {
    DeclareEnum<ExpandType>({{"None", 0}, {"Expand", 1}, {"UseLast", 2}});
    return DeclareRecord<ObjectPoolItem>("ObjectPoolItem")
        .Field("tag", &ObjectPoolItem::tag)
        .Field("objectToPool", &ObjectPoolItem::objectToPool)
        .Field("amountToPool", &ObjectPoolItem::amountToPool)
        .Field("expandType", &ObjectPoolItem::expandType);
}();

}  // namespace
}  // namespace sky
