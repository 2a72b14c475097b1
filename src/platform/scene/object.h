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

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // The live object of a handle, or null once it was destroyed.
    static Object* Resolve(ObjectId id);

private:
    ObjectId id_;
};

}  // namespace sky
