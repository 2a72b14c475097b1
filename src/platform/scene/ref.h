#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as empty once its object is
// destroyed; dereferencing an empty handle throws MissingReferenceError instead of touching
// freed memory.
#include <type_traits>

#include "platform/core/errors.h"
#include "platform/scene/object.h"

namespace sky {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or null when empty or destroyed.
    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }

    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    // The same handle seen as another type, empty if the object is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }
    // The stored id, for the data layer that resolves references after a tree is built.
    ObjectId& idSlot() { return id_; }

    // Destroyed objects equal each other and null, as every emptiness test expects.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.IsEmpty(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const {
        T* object = Get();
        if (object == nullptr) {
            throw MissingReferenceError(id_ ? "the object was destroyed"
                                            : "the reference is empty");
        }
        return *object;
    }

    ObjectId id_;
};

}  // namespace sky
