#pragma once
#include <cstddef>
// The test suites' own reflected types, one registration per file that declares some; the
// test main registers them after the game's (see test_main.cpp).

namespace sky {
class TypeRegistry;
}

namespace sky {
void RegisterGuardedCallTestTypes(TypeRegistry& registry);  // platform/scene/guarded_call_test.cpp
void RegisterEventTestTypes(TypeRegistry& registry);        // platform/scene/event_test.cpp
void RegisterWorldStepTestTypes(TypeRegistry& registry);    // platform/scene/world_step_test.cpp
void RegisterInstantiateTestTypes(TypeRegistry& registry);  // platform/scene/instantiate_test.cpp
void RegisterRoutineSchedulerTestTypes(
    TypeRegistry& registry);  // platform/routine/routine_scheduler_test.cpp
void RegisterAnimatorTestTypes(TypeRegistry& registry);  // platform/anim/animator_test.cpp
}  // namespace sky

namespace sky::app {
void RegisterInputScriptTestTypes(TypeRegistry& registry);  // app/input_script_test.cpp
}  // namespace sky::app

namespace sky::test {
void RegisterTreeTestNodesTypes(TypeRegistry& registry);     // ai/tree/tree_test_nodes.cpp
void RegisterBlackboardTestTypes(TypeRegistry& registry);    // ai/blackboard/blackboard_test.cpp
void RegisterDataTestTypes(TypeRegistry& registry);          // platform/data/data_test_types.cpp
void RegisterEventTriggerTestTypes(TypeRegistry& registry);  // services/event_trigger_test.cpp
void RegisterHookRecorderTypes(TypeRegistry& registry);      // support/hook_recorder.cpp
}  // namespace sky::test

namespace sky::test {
// How many of the registry's first types the game itself registers: the test main counts them
// before the tests' own come.
std::size_t& ShippedTypeCount();
}  // namespace sky::test
