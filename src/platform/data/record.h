#pragma once
// Records: plain value structs stored in authored fields (a tutorial page, a pool definition).
// Each declares its fields once, next to it, like a component type does:
//
//   const auto kDeclared = DeclareRecord<ObjectPoolItem>("ObjectPoolItem")
//       .Field("tag", &ObjectPoolItem::tag)
//       .Field("objectToPool", &ObjectPoolItem::objectToPool);
//
// In data a record is an object of its field values; missing fields keep the struct's defaults.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/field_info.h"

namespace sky {

struct RecordInfo {
    std::string name;
    std::vector<std::unique_ptr<FieldInfo>> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
};

// Keeps every declared record for the life of the process.
RecordInfo& AddRecordInfo(std::string name);

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(&info) {}

    template <class F>
    RecordBuilder& Field(std::string name, F R::*member) {
        info_->fields.push_back(std::make_unique<MemberField<R, F>>(std::move(name), member));
        return *this;
    }
    RecordBuilder& Required() {
        info_->fields.back()->SetRequired();
        return *this;
    }

private:
    RecordInfo* info_;
};

template <class R>
RecordBuilder<R> DeclareRecord(std::string name) {
    static_assert(std::is_default_constructible_v<R> && std::is_copy_assignable_v<R>,
                  "records are plain values");
    RecordInfo& info = AddRecordInfo(std::move(name));
    RecordSlot<R>::info = &info;
    return RecordBuilder<R>(info);
}

}  // namespace sky
