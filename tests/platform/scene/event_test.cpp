/*
 * Exercises the list of callbacks behind an event: adding, removing by equality, calling in order,
 * and changes or errors in the middle of a call. Listeners are a component's method, a free
 * function and closures, each leaving a trace in a vector or counter that the test compares after
 * Invoke.
 */
#include "platform/scene/event.h"

#include <gtest/gtest.h>

#include "platform/data/type_registry.h"
#include "platform/scene/world.h"

namespace sky {
namespace {

class Listener : public Behaviour {
public:
    void OnLoaded(int type) { seen.push_back(type); }
    std::vector<int> seen;
};
}  // namespace

void RegisterEventTestTypes(TypeRegistry& registry) {
    if (!registry.BeginFolder("tests/platform/scene/event_test")) {
        return;
    }
    registry.Declare<Listener, Behaviour>("TestEventListener");
}

namespace {

// A free function has no object to record into, so its calls go to this list, which outlives a
// test and must be cleared by the one that uses it.
std::vector<int>& StaticSeen() {
    static std::vector<int> seen;
    return seen;
}
void StaticListener(int type) {
    StaticSeen().push_back(type);
}

TEST(Events, TheSameCallbackTwiceIsCalledTwiceAndRemoveTakesOneRegistration) {
    World world;
    auto* listener = world.CreateGameObject("a")->AddComponent<Listener>();
    Event<int> loaded;
    auto callback = Callback<int>::Of<&Listener::OnLoaded>(listener);
    loaded.Add(callback);
    loaded.Add(callback);
    loaded.Invoke(1);
    EXPECT_EQ(listener->seen, (std::vector<int>{1, 1}));
    // A callback built anew from the same method and listener equals the stored one, so the caller
    // need not keep the original.
    EXPECT_TRUE(loaded.Remove(Callback<int>::Of<&Listener::OnLoaded>(listener)));
    loaded.Invoke(2);
    EXPECT_EQ(listener->seen, (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(loaded.Remove(callback));
    // Both registrations are gone by now, so there is nothing to remove and the result is false.
    EXPECT_FALSE(loaded.Remove(callback));
    EXPECT_TRUE(loaded.empty());
}

TEST(Events, RemoveTakesTheMostRecentEqualRegistrationAndKeepsOrder) {
    StaticSeen().clear();
    Event<int> loaded;
    std::vector<std::string> order;
    loaded.Add(Callback<int>::Of<&StaticListener>());
    loaded.Add([&](int) { order.push_back("closure"); });
    loaded.Add(Callback<int>::Of<&StaticListener>());
    loaded.Remove(Callback<int>::Of<&StaticListener>());
    loaded.Add([&](int) { order.push_back("last"); });
    loaded.Invoke(5);
    EXPECT_EQ(StaticSeen(), (std::vector<int>{5}));
    EXPECT_EQ(order, (std::vector<std::string>{"closure", "last"}));
}

TEST(Events, CallbacksChangingTheListWhileItRuns) {
    Event<> event;
    std::vector<std::string> calls;
    // Kept in a variable because the first callback must name it for removal; a closure passed
    // straight to Add leaves nothing to compare with.
    Callback<> second([&] { calls.push_back("second"); });
    // In the first run, second is removed before its turn and is not called, and the callback
    // added meanwhile waits for the next run. The second run adds another one, which again stays
    // silent, so "added" appears once.
    event.Add([&] {
        calls.push_back("first");
        event.Remove(second);
        event.Add([&] { calls.push_back("added"); });
    });
    event.Add(second);
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(Events, ACallbackOfADestroyedComponentIsSkipped) {
    World world;
    GameObject* object = world.CreateGameObject("a");
    auto* listener = object->AddComponent<Listener>();
    Event<int> loaded;
    loaded.Add(Callback<int>::Of<&Listener::OnLoaded>(listener));
    world.DestroyImmediate(object);
    // The event still holds the registration; Invoke has to notice that its component is gone.
    EXPECT_NO_THROW(loaded.Invoke(1));
}

TEST(Events, AnErrorStopsLaterListenersAndLeavesTheListUsable) {
    Event<> event;
    int later = 0;
    event.Add([] { throw MissingKeyError("x"); });
    event.Add([&] { ++later; });
    // The error passes through Invoke to the caller, and both registrations stay in the list.
    EXPECT_THROW(event.Invoke(), MissingKeyError);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(event.size(), 2u);
}

}  // namespace
}  // namespace sky
