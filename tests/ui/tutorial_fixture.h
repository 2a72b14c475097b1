#pragma once
// Tutorial pages for tests: the shipped page (templates/ui/tutorial_page.json, the manager with
// its canvas), page records in a line, taps at screen points, and a record of the manager's
// three events.
#include <string>
#include <vector>

#include "../flow/flow_fixture.h"
#include "game/stored_progress.h"
#include "platform/input/pointer.h"
#include "platform/ui/rect_transform.h"
#include "ui/tutorial_manager.h"

namespace sky::test {

class TutorialFixture {
protected:
    static void ResetTutorial() {
        TutorialManager::Reset();
        Pointer::Reset();
    }
    static TutorialManager& Manager() { return *TutorialManager::Instance(); }
    static bool PageOpen() { return Manager().tutorialPanel->activeSelf(); }
    static RectTransform& Window() { return *Manager().maskTransform; }
    // The window's centre on the screen, in pixels (y up).
    static Vector2 WindowCentre() { return Vector2(Window().position()); }
    static Vector2 WindowSize() { return Window().rect().size(); }

    static TutorialInfo Page(std::string text) {
        TutorialInfo page;
        page.text = std::move(text);
        return page;
    }
    static TutorialInfo Framed(std::string text, Vector2 position, Vector2 size,
                               bool clickMaskToClose = false) {
        TutorialInfo page = Page(std::move(text));
        page.showMask = true;
        page.maskPosition = position;
        page.maskScale = size;
        page.clickMaskToClose = clickMaskToClose;
        return page;
    }

    // A press and its release in one frame at a screen point (pixels, y up).
    static void Tap(World& world, Vector2 at, float frame) {
        const float windowY = static_cast<float>(Screen::height()) - at.y;
        Pointer::BeginFrame();
        Pointer::Move(at.x, windowY);
        Pointer::Press(at.x, windowY);
        Pointer::Release();
        world.Step(frame);
        Pointer::BeginFrame();
    }

    // What the manager's events said, in order.
    void RecordEvents() {
        TutorialManager::OnEnterTutorialPage.Add([this] { events.push_back("enter"); });
        TutorialManager::OnTutorialPageChanged.Add([this] { events.push_back("changed"); });
        TutorialManager::OnCloseTutorialPage.Add([this] { events.push_back("close"); });
    }
    // The texts of the pages traced as opened.
    static std::vector<std::string> OpenedPages(const std::vector<nlohmann::json>& trace) {
        std::vector<std::string> texts;
        for (const auto& line : trace) {
            if (line["ev"] == "tutorial_page") {
                texts.push_back(line["text"]);
            }
        }
        return texts;
    }

    std::vector<std::string> events;
};

}  // namespace sky::test
