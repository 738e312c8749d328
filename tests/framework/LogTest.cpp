/*
 * Exercises the static Log writers with and without the debug console. Without one, a message
 * reaches only the platform callback. Once a console with a badge and a scroll view exists and
 * Log::Init has run, messages are also stored as coloured lines in Log::Logs, counted on the badge
 * and shown in the view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/debug/DebugRightButton.h"
#include "framework/debug/DebugScrollView.h"
#include "framework/log/Log.h"

using namespace engine;
using org::quorvel::framework::DebugRightButton;
using org::quorvel::framework::DebugScrollView;

namespace {

// Records platform log lines for as long as it lives; it must be created before the writes a test
// wants to see.
struct PlatformLines {
    std::vector<std::pair<std::string, LogKind>> lines;
    Callback<void(std::string_view, std::string_view, LogKind)> hook{
        [this](std::string_view t, std::string_view, LogKind k) { lines.emplace_back(std::string(t), k); }};
    PlatformLines() { Application::logMessageReceived += hook; }
    ~PlatformLines() { Application::logMessageReceived -= hook; }
};

struct LogTest : ::testing::Test {
    void SetUp() override {
        Engine::Get().Reset();
        Log::Logs.clear();
        Log::_debugRightButton = nullptr;
        Log::_debugScrollView = nullptr;
    }
    // Clearing again after the test keeps Log's static pointers from outliving the console
    // components that the engine reset destroys.
    void TearDown() override { SetUp(); }
    // Both components are attached before Log::Init, after which Log::_debugScrollView is set for
    // the tests to use.
    DebugRightButton* MakeConsole() {
        GameObject* console = GameObject::Create("console");
        auto* badge = console->AddComponent<DebugRightButton>();
        console->AddComponent<DebugScrollView>();
        Log::Init();
        return badge;
    }
};

TEST_F(LogTest, ReleaseBuildWritesOnlyThePlatformLine) {
    PlatformLines p;
    Log::E("A");
    Log::D("title", "msg");
    ASSERT_EQ(p.lines.size(), 2u);
    // With no message given, the separator is still written, hence the trailing colon and space.
    EXPECT_EQ(p.lines[0], (std::pair<std::string, LogKind>{"A: ", LogKind::Error}));
    EXPECT_EQ(p.lines[1], (std::pair<std::string, LogKind>{"title: msg", LogKind::Log}));
    EXPECT_TRUE(Log::Logs.empty());
}

TEST_F(LogTest, DebugBuildStoresColouredLinesAndCountsErrors) {
    DebugRightButton* badge = MakeConsole();
    Log::E("A");
    ASSERT_EQ(Log::Logs.size(), 1u);
    EXPECT_EQ(Log::Logs[0].Text, "<color=#ff0000ff><b>[ERROR]:</b> A </color>");
    EXPECT_EQ(badge->_countLogError, 1);
    EXPECT_TRUE(badge->logErrorBadgeShown);
    struct Case { void (*write)(std::string_view, std::string_view); const char* label; const char* colour; } cases[] = {
        {&Log::D, "DEBUG", "#ffffffff"}, {&Log::S, "SUCCESS", "#00ff00ff"},
        {&Log::ENI, "NO_IMP", "#ffff00ff"}, {&Log::T, "TEMP", "#1e57ffff"}};
    for (const auto& c : cases) {
        c.write("t", "m");
        EXPECT_EQ(Log::Logs.back().Text, std::string("<color=") + c.colour + "><b>[" + c.label + "]:</b> t m</color>");
    }
    Log::IDEA("idea");
    // Title and message are joined by a space even when one is empty: the empty title here leaves
    // two spaces before "idea".
    EXPECT_EQ(Log::Logs.back().Text, "<color=#00ffffff><b>[IDEA]:</b>  idea</color>");
    EXPECT_EQ(badge->_countLogError, 1);
}

TEST_F(LogTest, UncaughtExceptionCountsOnTheExceptionBadgeOnly) {
    DebugRightButton* badge = MakeConsole();
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("bad thing"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    // The exception does not escape Frame; it arrives as a stored ERROR entry and raises a counter
    // separate from the one Log::E uses.
    Engine::Get().Frame(0.016f);
    ASSERT_FALSE(Log::Logs.empty());
    EXPECT_EQ(Log::Logs.back().Type, Log::LogType::ERROR);
    EXPECT_NE(Log::Logs.back().Text.find("bad thing"), std::string::npos);
    EXPECT_EQ(badge->_countExceptionError, 1);
    EXPECT_EQ(badge->_countLogError, 0);
}

TEST_F(LogTest, ViewListsNewestHundredShownEntriesAndFiltersWithoutDeleting) {
    MakeConsole();
    auto* view = Log::_debugScrollView;
    // 150 entries: 120 debug lines of shown types interleaved with 30 temp lines that we hide.
    view->ChangeEnabledType(Log::LogType::TEMP, false);
    // Every fifth entry is a hidden temp line, so 120 debug lines compete for 100 places. The
    // oldest 20, numbers 0 to 23, drop out and 25 is the first shown. Applying the limit before
    // the filter would leave only 80.
    for (int i = 0; i < 150; ++i) {
        if (i % 5 == 4) Log::T("temp", std::to_string(i));
        else Log::D("d", std::to_string(i));
    }
    const std::string& text = view->text();
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(lines, 100);
    EXPECT_EQ(text.find("[TEMP]"), std::string::npos);
    // 149 is a temp line, so 148 is the newest shown. The leading " d " and closing "<" match the
    // whole number, so 3 is not found inside 33.
    EXPECT_NE(text.find(" d 148<"), std::string::npos);
    EXPECT_EQ(text.find(" d 3<"), std::string::npos);  // older than the newest 100 shown

    view->ChangeEnabledType(Log::LogType::DEBUG, false);
    EXPECT_EQ(view->text().find("[DEBUG]"), std::string::npos);
    // Hiding types changes only the view's text; all 150 entries stay stored.
    EXPECT_EQ(Log::Logs.size(), 150u);
}

}  // namespace
