#include "platform/scene/object.h"

#include <vector>

namespace sky {
namespace {

using object_detail::Slot;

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
            object_detail::slotView = {slots.data(), static_cast<std::uint32_t>(slots.size())};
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

}  // namespace sky
