#pragma once
// Object: the base of everything a handle can point at (scene objects and components). Each
// live object owns a slot in one table; a handle stores the slot and its generation, so a
// handle to a destroyed object is detected instead of dereferenced.
#include <cstdint>
#include <string>

namespace sky {

struct ObjectId {
    std::uint32_t index = 0;       // slot in the object table; 0 is never used
    std::uint32_t generation = 0;  // bumped each time the slot is freed

    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object;

namespace object_detail {

// A slot of the object table (object.cpp owns it); the view lets Resolve, which every handle
// calls, read the table inline.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
};
struct SlotView {
    const Slot* slots = nullptr;
    std::uint32_t count = 0;
};
inline SlotView slotView;

}  // namespace object_detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // The live object of a handle, or null once it was destroyed.
    static Object* Resolve(ObjectId id) {
        const object_detail::SlotView& view = object_detail::slotView;
        if (id.index == 0 || id.index >= view.count) {
            return nullptr;
        }
        const object_detail::Slot& slot = view.slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

private:
    ObjectId id_;
};

}  // namespace sky
