/*
 * Follows items through lists that store each item's place in the item itself, which lets the
 * tests check every move from both sides. Removal either moves the last item into the gap or
 * leaves a null hole until the list is compacted; while a Pass is open, holes stay in either mode,
 * so indexes keep their meaning during a walk. Places turns a list into a string such as "a.cd."
 * and checks the slots as it goes. The owning variant also destroys what is removed, which the
 * tests read from a string that the destructors append to.
 */
#include "platform/core/slot_list.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sky {
namespace {

struct Item {
    char name;
    // -1 stands for being in no list. The list writes this field on adding, moving and removing.
    std::int32_t slot = -1;
};

template <SlotRemoval kRemoval>
using List = SlotList<Item, kRemoval, MemberSlot<&Item::slot>>;

// The names in place order, '.' for a hole; and every item's slot must point at its place.
template <class L>
std::string Places(const L& list) {
    std::string names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Item* item = list.at(i);
        names += item != nullptr ? item->name : '.';
        if (item != nullptr) {
            EXPECT_EQ(item->slot, static_cast<std::int32_t>(i)) << item->name;
        }
    }
    return names;
}

// The lists are locals of the test bodies and hold plain pointers to these items, which outlive
// them as members of the fixture.
class SlotLists : public ::testing::Test {
protected:
    template <class L>
    void AddAll(L& list) {
        for (Item& item : items) {
            list.Add(item);
        }
    }
    // An item keeps one slot, so it can be in one of these lists at a time.
    std::array<Item, 5> items{{{'a'}, {'b'}, {'c'}, {'d'}, {'e'}}};
};

TEST_F(SlotLists, SwapAndPopMovesTheLastItemIntoTheFreedPlace) {
    List<SlotRemoval::SwapAndPop> list;
    AddAll(list);
    EXPECT_FALSE(list.Add(items[0])) << "an item is in a list once";
    EXPECT_TRUE(list.Remove(items[1]));
    EXPECT_FALSE(list.Remove(items[1]));
    list.Remove(items[4]);  // the last one: nothing moves
    // Removing b brings e into place 1, giving "aecd"; removing e from there brings d in, giving
    // "adc".
    EXPECT_EQ(Places(list), "adc");
    EXPECT_EQ(items[4].slot, -1);
}

TEST_F(SlotLists, KeepOrderLeavesHolesUntilCompacted) {
    List<SlotRemoval::KeepOrder> list;
    AddAll(list);
    list.Remove(items[1]);
    list.Remove(items[4]);
    EXPECT_EQ(Places(list), "a.cd.");
    // liveCount leaves out the holes, while size() still counts all five places.
    EXPECT_EQ(list.liveCount(), 3u);
    list.Compact();
    EXPECT_EQ(Places(list), "acd");
}

TEST_F(SlotLists, AWalkSeesNothingMoveAndSqueezesItsHolesWhenItEnds) {
    List<SlotRemoval::SwapAndPop> list;
    AddAll(list);
    Item late{'f'};
    std::string walked;
    {
        const decltype(list)::Pass outer(list);
        // Taken before the walk, so an item added during it, which lands at place 5, is not
        // reached.
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            Item* item = list.at(i);
            if (item == nullptr) {
                continue;
            }
            walked += item->name;
            if (item->name == 'b') {
                list.Remove(items[0]);  // behind the walk
                list.Remove(items[3]);  // ahead of it: skipped
                list.Add(late);         // waits for the next walk
                // This Pass closes at the end of the block while the outer one is still open, so
                // its closing must not squeeze the list: the loop's index would then point at the
                // wrong item.
                const decltype(list)::Pass nested(list);
                list.Remove(items[1]);  // the item walked, from a nested walk
            }
        }
        EXPECT_EQ(Places(list), "..c.ef") << "the nested walk left the holes in place";
        list.Compact();
        EXPECT_EQ(list.size(), 6u) << "no squeeze while a walk is open";
    }
    EXPECT_EQ(walked, "abce");
    EXPECT_EQ(Places(list), "cef") << "the order of the rest is kept";
}

TEST_F(SlotLists, AnErrorLeavingAWalkClosesIt) {
    List<SlotRemoval::SwapAndPop> list;
    AddAll(list);
    try {
        // Unwinding destroys the Pass before the handler runs, so the hole left by a is squeezed
        // out by the time the list is checked.
        const decltype(list)::Pass pass(list);
        list.Remove(items[0]);
        throw std::runtime_error("bad step");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(list.walking());
    EXPECT_EQ(Places(list), "bcde");
    list.Remove(items[1]);
    EXPECT_EQ(Places(list), "ecd") << "removal swaps again";
}

TEST_F(SlotLists, AFullListReusesItsHolesBeforeGrowing) {
    List<SlotRemoval::KeepOrder> list;
    list.Reserve(items.size());
    AddAll(list);
    // Comparing this address later shows whether the storage was reallocated.
    const auto* storage = list.items().data();
    for (int round = 0; round < 3; ++round) {
        list.Remove(items[1]);
        // All five places are taken, one by a hole. Adding squeezes first and then appends, so
        // "a.cde" becomes "acdeb" and no sixth place is needed.
        list.Add(items[1]);
    }
    EXPECT_EQ(list.items().data(), storage) << "the storage was never grown";
    EXPECT_EQ(Places(list), "acdeb");

    // Inside a walk nothing may move, so a full list grows instead.
    const decltype(list)::Pass pass(list);
    list.Remove(items[0]);
    // The hole at place 0 must stay while the Pass is open, so a goes to a sixth place.
    list.Add(items[0]);
    EXPECT_EQ(Places(list), ".cdeba");
}

// An owned item that notes its own destruction.
struct Owned {
    char name;
    // Must outlive the item, as the destructor writes through it.
    std::string* destroyed;
    std::int32_t slot = -1;
    ~Owned() { *destroyed += name; }
};

class OwningSlotLists : public ::testing::Test {
protected:
    template <class L>
    Owned& Add(L& list, char name) {
        // Braces fill the aggregate and leave slot at -1; std::make_unique initializes with
        // parentheses, which aggregates accept only from C++20 on.
        return list.Add(std::unique_ptr<Owned>(new Owned{name, &destroyed}));
    }
    // The names in place order, '.' for a hole, checking that every slot points at its place.
    template <class L>
    static std::string Places(const L& list) {
        std::string names;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Owned* item = list.at(i);
            names += item != nullptr ? item->name : '.';
            if (item != nullptr) {
                EXPECT_EQ(item->slot, static_cast<std::int32_t>(i)) << item->name;
            }
        }
        return names;
    }
    // Letters in the order of destruction. It belongs to the fixture, so it is still there when a
    // list local to a test destroys its items.
    std::string destroyed;
};

TEST_F(OwningSlotLists, RemovingDestroysTheItemAndMovesTheLastIntoItsPlace) {
    {
        // The inner block ends the list's life before the last check. Removing b turns "abcd" into
        // "adc", removing a turns that into "cd", and the list then destroys c and d in place
        // order.
        OwningSlotList<Owned, SlotRemoval::SwapAndPop, MemberSlot<&Owned::slot>> list;
        Owned& a = Add(list, 'a');
        Owned& b = Add(list, 'b');
        Add(list, 'c');
        Add(list, 'd');
        EXPECT_TRUE(list.Remove(b));
        EXPECT_EQ(destroyed, "b");
        EXPECT_EQ(Places(list), "adc");
        list.Remove(a);
        EXPECT_EQ(Places(list), "cd");
        EXPECT_EQ(destroyed, "ba");
    }
    EXPECT_EQ(destroyed, "bacd") << "the list destroys what it still holds";
}

TEST_F(OwningSlotLists, AWalkLeavesAHoleWhereAnItemWasDestroyedAndClearDestroysTheRest) {
    OwningSlotList<Owned, SlotRemoval::SwapAndPop, MemberSlot<&Owned::slot>> list;
    Add(list, 'a');
    Owned& b = Add(list, 'b');
    Add(list, 'c');
    {
        const decltype(list)::Pass pass(list);
        list.Remove(b);
        EXPECT_EQ(destroyed, "b") << "destroyed at once, not at the end of the walk";
        EXPECT_EQ(Places(list), "a.c");
    }
    EXPECT_EQ(Places(list), "ac") << "the order is kept when the walk ends";
    // Clear destroys in place order too, adding "ac" to the "b" already noted.
    list.Clear();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(destroyed, "bac");
}

TEST(SlotListDeathTest, AnItemThatKeepsASlotAlreadyIsABug) {
    std::string destroyed;
    OwningSlotList<Owned, SlotRemoval::KeepOrder, MemberSlot<&Owned::slot>> list;
    // Slot 3 makes the item look as if it were in a list already; taking it would overwrite that
    // place. EXPECT_DEATH runs the Add in a child process, so this process still owns the item
    // afterwards.
    auto item = std::unique_ptr<Owned>(new Owned{'a', &destroyed, 3});
    EXPECT_DEATH(list.Add(std::move(item)), "keeps a slot of some list already");
}

}  // namespace
}  // namespace sky
