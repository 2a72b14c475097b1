#pragma once
// A component that writes every lifecycle hook it receives into a shared journal, as
// "object.Hook", so tests can compare whole call sequences.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace sky::test {

std::vector<std::string>& Journal();

class HookRecorder : public Behaviour {
public:
    void Awake() override {
        Record("Awake");
        Run(onAwake);
    }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override {
        Record("Start");
        Run(onStart);
    }
    void Update() override {
        Record("Update");
        Run(onUpdate);
    }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    std::function<void(HookRecorder&)> onAwake;
    std::function<void(HookRecorder&)> onStart;
    std::function<void(HookRecorder&)> onUpdate;

private:
    void Record(const char* hook) { Journal().push_back(name() + "." + hook); }
    void Run(const std::function<void(HookRecorder&)>& action) {
        if (action) {
            action(*this);
        }
    }
};

}  // namespace sky::test
