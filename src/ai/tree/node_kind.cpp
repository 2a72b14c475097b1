/*
 * Looks up node kinds by name or class and their fields by name, with linear scans over the
 * registered entries.
 */
#include "ai/tree/node_kind.h"

namespace sky {

// The search starts at the kind itself, so a derived field hides a base field of the same name.
// When nothing is found, declaring keeps its old value.
const FieldInfo* NodeKind::FindField(std::string_view fieldName, const NodeKind*& declaring) const {
    for (const NodeKind* level = this; level != nullptr; level = level->base()) {
        for (const auto& field : level->fields) {
            if (field->name() == fieldName) {
                declaring = level;
                return field.get();
            }
        }
    }
    return nullptr;
}

bool NodeKind::IsNotNegative(const FieldInfo* field) const {
    for (const FieldInfo* marked : notNegative) {
        // Fields are compared by address, so the pointer must come from the kind's own field list.
        if (marked == field) {
            return true;
        }
    }
    return false;
}

NodeKinds& NodeKinds::Get() {
    static NodeKinds kinds;
    return kinds;
}

const NodeKind* NodeKinds::Find(std::string_view name) const {
    for (const auto& [type, kind] : kinds_) {
        if (kind->name == name) {
            return kind.get();
        }
    }
    return nullptr;
}

const NodeKind* NodeKinds::Find(std::type_index type) const {
    for (const auto& [entryType, kind] : kinds_) {
        if (entryType == type) {
            return kind.get();
        }
    }
    return nullptr;
}

NodeKind& NodeKinds::Add(std::string name, std::type_index type) {
    // The kind has its own heap allocation, so the returned reference survives growth of kinds_.
    auto kind = std::make_unique<NodeKind>();
    kind->name = std::move(name);
    kinds_.emplace_back(type, std::move(kind));
    return *kinds_.back().second;
}

}  // namespace sky
