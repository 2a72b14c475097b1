#pragma once
// The shipped game scene with its first level, for the tests of the level's UIManager: the
// manager, its screens and a press of the Play button.
#include <string>
#include <utility>
#include <vector>

#include "../flow/flow_fixture.h"
#include "game/stored_progress.h"
#include "ui/ui_manager.h"

namespace sky::test {

class UIManagerTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // These suites play the level as a run after the first one does: no tutorial pages.
        SettingsStore::Shared().SetInt(kTutorialKey, 1);
        OpenGameScene();
    }
    static UIManager& Ui() { return *UIManager::Instance; }
    static RectTransform* ButtonRect(const std::string& path) {
        return LevelLoader::CurrentLevel->Find(path)->GetComponent<RectTransform>();
    }
    // The UIManager fields of the screens that are shown, in a fixed order.
    static std::vector<std::string> Shown() {
        UIManager& ui = Ui();
        std::vector<std::string> shown;
        const std::pair<const char*, GameObject*> screens[] = {
            {"startUI", ui.startUI.Get()},          {"inGameUI", ui.inGameUI.Get()},
            {"levelUI", ui.levelUI.Get()},          {"pauseUI", ui.pauseUI.Get()},
            {"winContainer", ui.winUI->parent()},   {"winUI", ui.winUI.Get()},
            {"failContainer", ui.failUI->parent()}, {"failUI", ui.failUI.Get()},
        };
        for (const auto& [name, object] : screens) {
            if (object->activeSelf()) {
                shown.push_back(name);
            }
        }
        return shown;
    }
    void Play() {
        Ui().OnPlayButtonClicked(ButtonRect("Canvas/StartUI/PlayButton"));
        Frames(2);
    }
    using Screens = std::vector<std::string>;
};

}  // namespace sky::test
