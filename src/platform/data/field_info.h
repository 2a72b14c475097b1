#pragma once
// One authored field of a component type or a record: its name, its kind and how to copy,
// remap, read and write it on an owner of the declaring type.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/field_traits.h"

namespace sky {

class FieldInfo {
public:
    FieldInfo(std::string name, FieldKind kind) : name_(std::move(name)), kind_(kind) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    FieldKind kind() const { return kind_; }
    // A required field must be given wherever its owner is written out in data.
    bool required() const { return required_; }
    void SetRequired() { required_ = true; }

    // owner points at the declaring type (the registry casts components for the caller).
    virtual void Copy(const void* source, void* destination) const = 0;
    virtual void Remap(void* owner, const RemapTable& table) const = 0;
    virtual void Read(void* owner, const nlohmann::json& value, ReadContext& context) const = 0;
    virtual nlohmann::json Write(const void* owner) const = 0;

private:
    std::string name_;
    FieldKind kind_;
    bool required_ = false;
};

template <class Owner, class T>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, T Owner::*member)
        : FieldInfo(std::move(name), FieldTraits<T>::kKind), member_(member) {}
    void Copy(const void* source, void* destination) const override {
        CopyFieldValue(static_cast<const Owner*>(source)->*member_,
                       static_cast<Owner*>(destination)->*member_);
    }
    void Remap(void* owner, const RemapTable& table) const override {
        FieldTraits<T>::Remap(static_cast<Owner*>(owner)->*member_, table);
    }
    void Read(void* owner, const nlohmann::json& value, ReadContext& context) const override {
        FieldTraits<T>::Read(value, static_cast<Owner*>(owner)->*member_, context);
    }
    nlohmann::json Write(const void* owner) const override {
        return FieldTraits<T>::Write(static_cast<const Owner*>(owner)->*member_);
    }

private:
    T Owner::*member_;
};

}  // namespace sky
