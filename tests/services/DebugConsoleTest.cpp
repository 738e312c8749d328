// The debug console built as developer runs get it: the log reaches its view and badge, a filter
// button hides a type without deleting it, tabs show one panel, and the panel slides on a drag.
#include "ServicesFixture.h"
#include "framework/debug/DebugConsole.h"
#include "engine/core/Find.h"
#include "engine/input/Input.h"
#include "engine/input/InputServer.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIServer.h"
#include "framework/debug/DebugPanels.h"
#include "framework/debug/DebugRightButton.h"
#include "framework/debug/DebugScrollView.h"
#include "framework/debug/DebugView.h"
#include "framework/log/Log.h"

namespace services_test {

using namespace org::quorvel::framework;

// Builds a fresh console for each case on a 1920 by 1080 screen, with the input and UI servers
// installed, so the cases can press its buttons and inject pointer events. Log is static, so what
// a case leaves in it must be cleared before the next one.
class DebugConsoleTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::Screen::SetResolution(1920, 1080);
        engine::InputServer::Install();
        engine::ui::UIServer::Install();
        Log::Logs.clear();
        console = content::debug::DebugConsoleTemplate().Instantiate();
        // Init comes after the console is built; the first case then expects Log to hold its
        // scroll view and right button.
        Log::Init();
        Frames(2);
    }
    void TearDown() override {
        // These pointers are static and would otherwise still name this case's console when the
        // next case starts.
        Log::_debugScrollView = nullptr;
        Log::_debugRightButton = nullptr;
        Log::Logs.clear();
        engine::ui::UIServer::Shutdown();
        engine::InputServer::Shutdown();
        ServicesFixture::TearDown();
    }
    engine::GameObject* console = nullptr;
};

TEST_F(DebugConsoleTest, LinesReachTheViewAndFiltersHideWithoutDeleting) {
    ASSERT_NE(Log::_debugScrollView, nullptr);
    ASSERT_NE(Log::_debugRightButton, nullptr);
    engine::Debug::setQuiet(true);
    Log::D("shown debug");
    Log::E("A");
    engine::Debug::setQuiet(false);
    const std::string& text = Log::_debugScrollView->text();
    EXPECT_NE(text.find("shown debug"), std::string::npos);
    EXPECT_NE(text.find("<color=#ff0000ff><b>[ERROR]:</b> A </color>"), std::string::npos);
    // One D and one E were logged, so a count of 1 shows that the debug line is not counted as an
    // error.
    EXPECT_EQ(Log::_debugRightButton->_countLogError, 1);

    DebugLogTypeButton* debugFilter = nullptr;
    for (auto* b : engine::FindObjectsOfType<DebugLogTypeButton>(true))
        if (b->_logType == Log::LogType::DEBUG) debugFilter = b;
    ASSERT_NE(debugFilter, nullptr);
    // OnClick is called directly, with no pointer event. It flips the filter, so the second click
    // below brings the same line back.
    debugFilter->OnClick();
    EXPECT_EQ(Log::_debugScrollView->text().find("shown debug"), std::string::npos);
    EXPECT_FALSE(Log::Logs.empty()) << "hidden, not deleted";
    debugFilter->OnClick();
    EXPECT_NE(Log::_debugScrollView->text().find("shown debug"), std::string::npos);
}

TEST_F(DebugConsoleTest, TabsShowOnePanelAndAMismatchIsReported) {
    auto* view = engine::FindObjectOfType<DebugView>(true);
    view->SlideTo(true);  // tabs are pressed on the open panel
    Frames(20);
    auto* tabs = engine::FindObjectOfType<DebugToggleGroup>(true);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->_toggles.size(), 2u);
    EXPECT_TRUE(tabs->_panels[0]->activeSelf());
    EXPECT_FALSE(tabs->_panels[1]->activeSelf());
    // Only the toggle is set here; the group must react by itself and swap the panels.
    tabs->_toggles[1]->setIsOn(true);
    EXPECT_FALSE(tabs->_panels[0]->activeSelf());
    EXPECT_TRUE(tabs->_panels[1]->activeSelf());

    // Two toggles now face one panel, and OnChangeToggle must log the mismatch.
    tabs->_panels.pop_back();
    engine::Debug::setQuiet(true);
    tabs->OnChangeToggle();
    engine::Debug::setQuiet(false);
    EXPECT_NE(Log::Logs.back().Text.find("_toggles.Length != _panels.Length"), std::string::npos);
}

TEST_F(DebugConsoleTest, ADragOfTheStripOpensThePanelAndADragBackClosesIt) {
    auto* view = engine::FindObjectOfType<DebugView>(true);
    ASSERT_NE(view, nullptr);
    Frames(20);
    EXPECT_FALSE(view->IsOpen());
    // Presses at from, moves in six equal steps and lets go at to, at mid-height (540 of 1080),
    // with a frame after the press and after each move. From 20 to 1200 the first step lands at
    // about 216.7 and the sixth at 1200.
    auto drag = [](float from, float to) {
        engine::Input::InjectPointerDown(0, {from, 540});
        Frame();
        for (int i = 1; i <= 6; ++i) {
            engine::Input::InjectPointerMove(0, {from + (to - from) * i / 6.0f, 540});
            Frame();
        }
        engine::Input::InjectPointerUp(0, {to, 540});
        Frames(20);  // the slide takes 0.2 s
    };
    drag(20, 1200);
    EXPECT_TRUE(view->IsOpen());
    EXPECT_FLOAT_EQ(view->Offset(), 0.0f);
    EXPECT_TRUE(view->_mainView->activeSelf());
    // Open, only the rightmost strip grabs it.
    drag(800, 100);
    EXPECT_TRUE(view->IsOpen()) << "a drag in the middle of the open panel is the log's, not the panel's";
    // Starts 20 pixels from the right edge of the 1920 wide screen, inside the strip that still
    // grabs the open panel.
    drag(1900, 300);
    EXPECT_FALSE(view->IsOpen());
    EXPECT_FALSE(view->_mainView->activeSelf());
}

}  // namespace services_test
