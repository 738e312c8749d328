// The layout check finds each kind of broken layout on a small screen, and leaves alone what a
// player cannot see or reach (under a popup's veil, scrolled out of a list).
#include <gmock/gmock.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace uitest {

// Builds small screens from buttons and labels, runs CheckLayout() on them and compares the issues
// as plain strings. Tappable() and Label() place things by their centre, measured from the
// canvas's bottom-left corner, and Kinds() flattens the result. The table test rebuilds the
// fixture for each broken layout; the later tests build one screen and show how a safe area, a
// veil or a mask changes what is reported. Issue order is compared too, so the order of creation
// matters.
class LayoutCheckTest : public UiTest {
public:
    RectTransform* Tappable(const char* name, float x, float y, float w, float h, Transform* parent = nullptr) {
        RectTransform* rt = Widget(name, x, y, w, h, parent);
        rt->gameObject()->AddComponent<Button>();
        return rt;
    }
    Text* Label(const char* name, const char* words, float x, float y, float w, float h, int size = 40) {
        // Made without Widget(), whose objects carry an Image, so the words are the one graphic
        // added here.
        GameObject* go = GameObject::Create<RectTransform>(name, root());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->setSizeDelta({w, h});
        rt->setAnchoredPosition({x, y});
        auto* t = go->AddComponent<Text>();
        t->setText(words);
        t->setFontSize(size);
        t->setAlignment(TextAnchor::MiddleCenter);
        // A label may lie over a button, and must not take its taps.
        t->raycastTarget = false;
        return t;
    }
    std::vector<std::string> Kinds() {
        std::vector<std::string> kinds;
        // A pair prints as "tap-overlap Canvas/Replay Canvas/Collect"; an issue with a single
        // party has no trailing path.
        for (const LayoutIssue& i : CheckLayout()) kinds.push_back(i.kind + " " + i.path + (i.other.empty() ? "" : " " + i.other));
        return kinds;
    }
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(LayoutCheckTest, EachBrokenLayoutIsNamed) {
    struct Case {
        const char* name;
        // Gets the fixture as an argument, and calls its helpers through that reference. C++ would
        // refuse this from the derived test class if they were protected, which is why they are
        // public.
        std::function<void(LayoutCheckTest&)> build;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a tidy screen",
         [](LayoutCheckTest& t) {
             // Back and Title share heights 920 to 960, but Back ends at x 160 and Title starts at
             // 510, so nothing touches.
             t.Tappable("Play", 960, 540, 300, 120);
             t.Tappable("Back", 100, 980, 120, 120);
             t.Label("Title", "CORNER PARTY", 960, 900, 900, 120, 80);
         },
         {}},
        {"two buttons overlapping",
         [](LayoutCheckTest& t) {
             // Replay spans x 750 to 1050 and Collect 1000 to 1300: 50 units are shared.
             t.Tappable("Replay", 900, 100, 300, 120);
             t.Tappable("Collect", 1150, 100, 300, 120);
         },
         {"tap-overlap Canvas/Replay Canvas/Collect"}},
        {"a button cut by the screen edge",
         [](LayoutCheckTest& t) { t.Tappable("Collect", 1900, 100, 300, 120); },
         {"tap-unsafe Canvas/Collect"}},
        {"a title wider than the screen",
         [](LayoutCheckTest& t) {
             Text* title = t.Label("Title", "CORNER PARTY", 960, 900, 2400, 160, 300);
             // Keeps the title on one line, so its width runs off the screen instead of wrapping.
             title->setHorizontalOverflow(HorizontalWrapMode::Overflow);
         },
         {"text-offscreen Canvas/Title"}},
        {"words that do not fit their box",
         [](LayoutCheckTest& t) { t.Label("Cancel", "CANCEL THE TOURNAMENT NOW", 960, 540, 300, 60, 40); },
         {"text-overflow Canvas/Cancel"}},
        {"one long word split to fit",
         [](LayoutCheckTest& t) { t.Label("Word", "TOURNAMENT", 960, 540, 150, 300, 40); },
         {"text-split Canvas/Word"}},
        {"two labels on top of each other",
         [](LayoutCheckTest& t) {
             t.Label("Coins", "150", 960, 1000, 200, 60);
             t.Label("Level", "LEVEL 3", 1000, 1000, 300, 60);
         },
         {"text-overlap Canvas/Coins Canvas/Level"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row an empty canvas, or widgets of earlier rows would add issues. The test
        // framework's own final TearDown() then pairs with the last SetUp().
        TearDown();
        SetUp();
        c.build(*this);
        EXPECT_EQ(Kinds(), c.expected);
    }
}

TEST_F(LayoutCheckTest, ANotchMakesItsEdgeUnsafe) {
    Tappable("Pause", 1860, 540, 100, 100);
    EXPECT_THAT(Kinds(), IsEmpty());
    // The third inset is the right edge: the safe area now ends at 1800, while Pause spans 1810 to
    // 1910.
    Screen::SetSafeAreaInsets(0, 0, 120, 0);
    EXPECT_THAT(Kinds(), ElementsAre("tap-unsafe Canvas/Pause"));
}

TEST_F(LayoutCheckTest, WhatAPopupCoversIsNotChecked) {
    Tappable("Play", 960, 540, 400, 200);
    Label("Title", "CORNER PARTY", 960, 900, 900, 120, 80);
    // The popup's veil takes every tap; its own button and question sit over the menu's.
    RectTransform* veil = Widget("Veil", 960, 540, 1920, 1080);
    veil->gameObject()->GetComponent<Image>()->setColor({0, 0, 0, 0.6f});
    // Created after the veil, so it is in front of it. It lies wholly inside Play, and the
    // question's box crosses the title's; if the veil hid nothing, those pairs would overlap.
    Tappable("Yes", 960, 540, 300, 120);
    Label("Question", "DELETE THIS SKIN?", 960, 880, 900, 120, 60);
    EXPECT_THAT(Kinds(), IsEmpty());
}

TEST_F(LayoutCheckTest, AListCountsOnlyTheRowsItShows) {
    RectTransform* view = Widget("List", 960, 540, 600, 400);
    view->gameObject()->AddComponent<RectMask2D>();
    // The third row is scrolled past the list's bottom edge, where the back button sits.
    for (int i = 0; i < 3; ++i) Tappable(("Row" + std::to_string(i)).c_str(), 300, 300 - 250.0f * i, 560, 200, view);
    // The list's bottom edge is at 340, so Row2 is centred at 340 + 300 - 500 = 140, right on this
    // button. Without the mask they would overlap.
    Tappable("Back", 960, 140, 300, 100);
    EXPECT_THAT(Kinds(), IsEmpty());
}

}  // namespace uitest
