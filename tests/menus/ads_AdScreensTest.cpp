// The house ad screens: when their buttons come, what each way out reports, and how --autoplay
// passes through them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "menus/ads/AdScreens.h"
#include "party/controls/Autoplay.h"

using adscreens::AdScreens;
namespace ads = org::quorvel::framework::services::ads;

namespace {

// Runs the installed screens frame by frame and counts the three callbacks of a full-screen ad, so
// a test can check what was reported and how often.
class AdScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::Screen::SetResolution(1280, 720);
        screens = AdScreens::Install();
    }
    void TearDown() override {
        // The flag is static, so a test that leaves it on would change the next one.
        Autoplay::enabled = false;
        engine::Engine::Get().Reset();
    }
    static void Run(double seconds) {
        // Adding a half rounds to the nearest whole frame, so a product just under a whole number
        // does not lose one. At 60 frames a second, 2.9 s is 174 frames and 0.05 s is 3.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) engine::Engine::Get().Frame(1.0f / 60.0f);
    }
    ads::FullScreenAd Ad(bool rewarded, double seconds) {
        ads::FullScreenAd ad;
        ad.rewarded = rewarded;
        ad.seconds = seconds;
        ad.onOpened = [this] { ++opened; };
        ad.onEarned = [this] { ++earned; };
        ad.onClosed = [this] { ++closed; };
        return ad;
    }
    // Gives null for a button that is missing and also for one that is inactive, itself or through
    // a parent, so a null result means the player cannot see it.
    engine::ui::Button* ButtonOf(const char* screen, const char* name) {
        engine::Transform* t = screens->transform()->Find(std::string(screen) + "/" + name);
        return t && t->gameObject()->activeInHierarchy() ? t->gameObject()->GetComponent<engine::ui::Button>() : nullptr;
    }

    AdScreens* screens = nullptr;
    int opened = 0, earned = 0, closed = 0;
};

TEST_F(AdScreensTest, RewardedScreenPaysOnlyAtTheEndOfItsCountdown) {
    struct Case {
        const char* name;
        // Below zero nobody taps, and the test runs on to closedBy instead.
        double leaveAt;    // when the player taps the button there is then
        bool autoplay;
        int earned;
        double closedBy;   // the screen is gone by then
    } cases[] = {
        {"skipped early", 4.0, false, 0, 4.1},
        {"watched to the end", 9.0, false, 1, 9.1},
        {"autoplay", -1.0, true, 1, 8.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One AdScreens object serves all the cases, so the counts start again for each.
        opened = earned = closed = 0;
        Autoplay::enabled = c.autoplay;
        ASSERT_TRUE(screens->ShowFullScreen(Ad(true, 8.0)));
        EXPECT_EQ(opened, 1);
        // The refused ad holds the same callbacks, so if it were queued and closed later the check
        // for a single close would catch it.
        EXPECT_FALSE(screens->ShowFullScreen(Ad(false, 3.0))) << "one full-screen ad at a time";
        Run(2.9);
        EXPECT_EQ(ButtonOf("AdRewarded", "SkipBtn"), nullptr) << "no way out in the first seconds";
        if (c.leaveAt > 0) {
            // leaveAt counts from the moment of showing, and 2.9 s have already run. For 4.0 this
            // adds 66 frames to the 174, which makes 240.
            Run(c.leaveAt - 2.9);
            // The expected reward also picks the button: before the countdown ends only SkipBtn is
            // up, and after it only CloseBtn.
            engine::ui::Button* out = ButtonOf("AdRewarded", c.earned ? "CloseBtn" : "SkipBtn");
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(ButtonOf("AdRewarded", c.earned ? "SkipBtn" : "CloseBtn"), nullptr);
            out->onClick.Invoke();
        } else {
            Run(c.closedBy - 2.9);
        }
        EXPECT_FALSE(screens->fullScreenShown());
        EXPECT_EQ(earned, c.earned);
        EXPECT_EQ(closed, 1);
        // Another second of frames shows that the closed screen does not report again.
        Run(1.0);
        EXPECT_EQ(closed, 1) << "told once";
    }
}

TEST_F(AdScreensTest, InterstitialGetsItsCloseButtonAfterItsWaitAndAutoplayClosesItThen) {
    for (bool autoplay : {false, true}) {
        SCOPED_TRACE(autoplay);
        closed = 0;
        Autoplay::enabled = autoplay;
        ASSERT_TRUE(screens->ShowFullScreen(Ad(false, 3.0)));
        Run(2.9);
        EXPECT_EQ(ButtonOf("AdInterstitial", "CloseBtn"), nullptr);
        EXPECT_EQ(closed, 0);
        // The 174 frames so far fall short of the 3 s wait; these 12 bring it to 186, or 3.1 s.
        Run(0.2);
        if (!autoplay) {
            ASSERT_NE(ButtonOf("AdInterstitial", "CloseBtn"), nullptr);
            ButtonOf("AdInterstitial", "CloseBtn")->onClick.Invoke();
        }
        // With autoplay on nothing was tapped, so the screen must have closed itself by now.
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(screens->fullScreenShown());
    }
}

TEST_F(AdScreensTest, BannerHasItsHeightInPixelsAtEitherEdge) {
    EXPECT_FLOAT_EQ(screens->BannerHeightPixels(), 73.0f);  // 110 units of the 1920 x 1080 canvas at 1280 x 720
    int clicks = 0;
    screens->ShowBanner(true, nullptr, [&] { ++clicks; });
    ASSERT_TRUE(screens->bannerShown());
    auto* banner = static_cast<engine::ui::RectTransform*>(screens->transform()->Find("AdBanner"));
    EXPECT_EQ(banner->anchorMin().y, 1.0f);
    // Shown again without hiding first: the same banner moves from the top edge, anchor 1, to the
    // bottom one, anchor 0. Both callbacks raise the same counter, so the single click counted
    // below shows that the second replaced the first.
    screens->ShowBanner(false, nullptr, [&] { ++clicks; });
    EXPECT_EQ(banner->anchorMin().y, 0.0f);
    ButtonOf("AdBanner", "OpenBtn")->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
    screens->HideBanner();
    EXPECT_FALSE(screens->bannerShown());
    engine::Screen::SetResolution(1080, 2400);
    // The scale is the square root of the width ratio times the height ratio: 1080/1920 x
    // 2400/1080 = 1.25, whose root is about 1.118, and 110 units give 122.98, rounded to 123.
    EXPECT_FLOAT_EQ(screens->BannerHeightPixels(), 123.0f);
}

// A phone's notch and rounded corners: the banner sits on the safe area with its colour reaching
// the screen's edge, and its height counts from that edge, as the covered insets do.
TEST_F(AdScreensTest, BannerKeepsToTheSafeAreaOfANotchedPhone) {
    engine::Screen::SetResolution(720, 1280);
    // The order is left, bottom, right, top, as the checks below read them.
    engine::Screen::SetSafeAreaInsets(20, 32, 40, 72);
    // 720/1920 x 1280/1080 is 4/9, so the scale is 2/3 and the 110 units come to 73 pixels. The
    // full height is then 73 + 72 = 145 at the top and 73 + 32 = 105 at the bottom.
    const float strip = std::round(AdScreens::BANNER_UNITS * std::sqrt(720.0f / 1920.0f * 1280.0f / 1080.0f));
    const auto corners = [&](const char* path) {
        std::array<engine::Vector3, 4> c{};
        static_cast<engine::ui::RectTransform*>(screens->transform()->Find(path))->GetWorldCorners(c.data());
        return c;  // bottom-left first, top-right third
    };
    for (const bool top : {false, true}) {
        SCOPED_TRACE(top ? "top" : "bottom");
        screens->ShowBanner(top, nullptr, [] {});
        Run(0.05);
        // Brings the layout up to date before the corners are read.
        screens->GetComponent<engine::ui::Canvas>()->Refresh();
        const float inset = top ? 72.0f : 32.0f;
        EXPECT_FLOAT_EQ(screens->BannerHeightPixels(), strip + inset);
        const auto banner = corners("AdBanner"), backing = corners("AdBanner/Backing");
        if (top) {
            // The banner's upper edge stops at 1280 - 72 = 1208, while the backing goes on to
            // 1280.
            EXPECT_NEAR(banner[2].y, 1280.0f - inset, 1.0f);
            EXPECT_NEAR(backing[2].y, 1280.0f, 1.0f);
        } else {
            EXPECT_NEAR(banner[0].y, inset, 1.0f);
            EXPECT_NEAR(backing[0].y, 0.0f, 1.0f);
        }
        const auto open = corners("AdBanner/OpenBtn");
        const engine::Rect safe = engine::Screen::deviceSafeArea();
        EXPECT_GE(open[0].y, safe.yMin());
        EXPECT_LE(open[2].y, safe.yMax());
        EXPECT_LE(open[2].x, safe.xMax());
        EXPECT_NEAR(banner[0].x, 20.0f, 1.0f);
        EXPECT_NEAR(backing[0].x, 0.0f, 1.0f);
        EXPECT_NEAR(backing[2].x, 720.0f, 1.0f);
    }
    // The insets belong to Screen and not to the fixture, so the test takes them off itself.
    engine::Screen::ClearSafeAreaInsets();
}

}  // namespace
