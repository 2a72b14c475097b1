#pragma once
// One authored field of a registered type: its name, its kind, what the declaration says about
// it (required, never null, a lower bound, the blackboard key kind a node reads through it) and
// how to copy, remap, read and write it on an owner of the declaring type.
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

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
    // An authored reference that must point at something (a level that leaves it null is
    // broken): refused when data writes it as null, and when a whole tree leaves it empty
    // (required_references.h).
    bool nonNull() const { return nonNull_; }
    void SetNonNull() { nonNull_ = true; }
    // The lowest value data may give (a number, or each number of a list); none when unbounded.
    const std::optional<double>& min() const { return min_; }
    void SetMin(double min) { min_ = min; }
    // For a key-selector field of a tree node: the kind of blackboard key the node reads and
    // writes through it (a BlackboardKeyKind); -1 for every other field.
    int selectsKey() const { return selectsKey_; }
    void SetSelectsKey(int keyKind) { selectsKey_ = keyKind; }

    // The C++ type of the value, and its registered type (an enumeration, a record, the
    // component a reference points at, or the element type of a list of those), else null.
    virtual const std::type_info& valueType() const = 0;
    virtual const TypeInfo* valueInfo() const = 0;
    // The kind of each element of a list field; the field's own kind for every other field.
    virtual FieldKind elementKind() const = 0;

    // owner points at the declaring type (the registry casts for the caller).
    virtual void* Address(void* owner) const = 0;
    virtual void Copy(const void* source, void* destination) const = 0;
    virtual void Remap(void* owner, const RemapTable& table) const = 0;
    virtual void Read(void* owner, const nlohmann::json& value, ReadContext& context) const = 0;
    virtual nlohmann::json Write(const void* owner) const = 0;

private:
    std::string name_;
    FieldKind kind_;
    bool required_ = false;
    bool nonNull_ = false;
    std::optional<double> min_;
    int selectsKey_ = -1;
};

namespace detail {

template <class T>
struct RegisteredValue {
    static const TypeInfo* Get() {
        if constexpr (std::is_enum_v<T> || std::is_base_of_v<Component, T>) {
            return TypeSlot<T>::info;
        } else if constexpr (std::is_class_v<T> && FieldTraits<T>::kKind == FieldKind::Record) {
            return TypeSlot<T>::info;
        } else {
            return nullptr;
        }
    }
};
template <class T>
struct RegisteredValue<Ref<T>> {
    static const TypeInfo* Get() { return RegisteredValue<T>::Get(); }
};
template <class T>
struct RegisteredValue<std::vector<T>> {
    static const TypeInfo* Get() { return RegisteredValue<T>::Get(); }
};

template <class T>
struct ElementKind {
    static constexpr FieldKind kKind = FieldTraits<T>::kKind;
};
template <class T>
struct ElementKind<std::vector<T>> {
    static constexpr FieldKind kKind = FieldTraits<T>::kKind;
};

}  // namespace detail

template <class Owner, class T>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, T Owner::*member)
        : FieldInfo(std::move(name), FieldTraits<T>::kKind), member_(member) {}
    const std::type_info& valueType() const override { return typeid(T); }
    const TypeInfo* valueInfo() const override { return detail::RegisteredValue<T>::Get(); }
    FieldKind elementKind() const override { return detail::ElementKind<T>::kKind; }
    void* Address(void* owner) const override { return &(static_cast<Owner*>(owner)->*member_); }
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
