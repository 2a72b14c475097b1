#include "platform/scene/object.h"

#include <vector>

namespace sky {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t nextFree = 0;
};

// Slot 0 stays empty so that a default ObjectId never resolves.
struct ObjectTable {
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::uint32_t firstFree = 0;

    ObjectId Add(Object* object) {
        std::uint32_t index = firstFree;
        if (index != 0) {
            firstFree = slots[index].nextFree;
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].object = object;
        return ObjectId{index, slots[index].generation};
    }

    void Remove(ObjectId id) {
        Slot& slot = slots[id.index];
        slot.object = nullptr;
        ++slot.generation;
        slot.nextFree = firstFree;
        firstFree = id.index;
    }
};

// Never destroyed: objects held by other statics may outlive any destruction order.
ObjectTable& Table() {
    static ObjectTable* table = new ObjectTable;
    return *table;
}

}  // namespace

Object::Object() : id_(Table().Add(this)) {}

Object::~Object() {
    Table().Remove(id_);
}

Object* Object::Resolve(ObjectId id) {
    const ObjectTable& table = Table();
    if (id.index == 0 || id.index >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace sky
