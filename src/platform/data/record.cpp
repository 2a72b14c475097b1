/*
 * Reads, remaps and writes record structs through their declared field lists. AddRecordInfo
 * creates the list that a RecordBuilder then fills, and the other functions walk it over an
 * untyped pointer, so the record passed must be of the type the info was declared for. A null info
 * stands for an undeclared type: reading fails, remapping does nothing and writing gives null.
 */
#include "platform/data/record.h"

namespace sky {

const FieldInfo* RecordInfo::FindField(std::string_view fieldName) const {
    for (const auto& field : fields) {
        if (field->name() == fieldName) {
            return field.get();
        }
    }
    return nullptr;
}

RecordInfo& AddRecordInfo(std::string name) {
    // Created on first use, so declarations in static initializers work in any order. The
    // unique_ptr keeps each RecordInfo at a fixed address while the vector grows, which the
    // pointers held by RecordSlot and RecordBuilder rely on.
    static std::vector<std::unique_ptr<RecordInfo>> records;
    for (const auto& record : records) {
        if (record->name == name) {
            throw DuplicateKeyError("record type " + name);
        }
    }
    records.push_back(std::make_unique<RecordInfo>());
    records.back()->name = std::move(name);
    return *records.back();
}

void ReadRecord(const RecordInfo* info, void* record, const nlohmann::json& value,
                ReadContext& context) {
    if (info == nullptr) {
        context.Fail("this field's type is not declared as a record and cannot be read");
    }
    if (!value.is_object()) {
        context.Fail("expected an object (a " + info->name + ")");
    }
    for (const auto& [key, fieldValue] : value.items()) {
        context.Enter(key);
        const FieldInfo* field = info->FindField(key);
        if (field == nullptr) {
            context.Fail("unknown field \"" + key + "\" of " + info->name);
        }
        field->Read(record, fieldValue, context);
        context.Leave();
    }
    // Checked after the last Leave, so the failure is placed at the record and not at one of its
    // fields.
    for (const auto& field : info->fields) {
        if (field->required() && !value.contains(field->name())) {
            context.Fail("missing required field \"" + field->name() + "\" of " + info->name);
        }
    }
}

void RemapRecord(const RecordInfo* info, void* record, const RemapTable& table) {
    if (info == nullptr) {
        return;
    }
    for (const auto& field : info->fields) {
        field->Remap(record, table);
    }
}

nlohmann::json WriteRecord(const RecordInfo* info, const void* record) {
    if (info == nullptr) {
        return nullptr;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& field : info->fields) {
        out[field->name()] = field->Write(record);
    }
    return out;
}

}  // namespace sky
