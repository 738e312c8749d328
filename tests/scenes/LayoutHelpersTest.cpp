/*
 * Checks the layout and texture helpers against small inputs whose results can be worked out by
 * hand. SafeArea is tested twice: first its pure Compute arithmetic, then the live component,
 * which reacts to banner changes from ServiceAds at once and to new screen insets on the next
 * frame. The remaining tests cover hit-testing and world rectangles of a RectTransform, removal of
 * children, and texture copies. Screen, the engine and ServiceAds are reached through static
 * calls, so the tests built on the Layout fixture start from a reset engine and a 1280 x 720
 * screen without insets.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "framework/extensions/TextureExtensions.h"
#include "framework/extensions/TransformExtensions.h"
#include "framework/services/ads/ServiceAds.h"
#include "framework/utils/SafeArea.h"

using engine::Rect;
using engine::Screen;
using engine::Vector2;
using engine::ui::RectTransform;
using org::quorvel::framework::extensions::TextureExtensions;
using org::quorvel::framework::extensions::TextureFormat;
using org::quorvel::framework::extensions::TransformExtensions;
using org::quorvel::framework::services::ServiceAds;
using org::quorvel::framework::utils::SafeArea;

namespace {
// The downcast holds only because the object is created with RectTransform as its transform type;
// an object made without that type argument must not be passed through here.
RectTransform* MakeRect(const char* name, engine::Transform* parent = nullptr) {
    return static_cast<RectTransform*>(engine::GameObject::Create<RectTransform>(name, parent)->transform());
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        Screen::SetResolution(1280, 720);
        Screen::ClearSafeAreaInsets();
    }
    // The insets live in static Screen state, so they are cleared here as well as in SetUp;
    // otherwise the 50 pixel notch set by one test would reach tests outside this fixture.
    void TearDown() override {
        Screen::ClearSafeAreaInsets();
        engine::Engine::Get().Reset();
    }
};
}  // namespace

// Anchors are the edges of the area divided by the screen size. In the notch case the left edge is
// 40 / 1080 and the right edge (40 + 1000) / 1080.
TEST(SafeAreaCompute, BannerAndNotchCases) {
    struct Case {
        const char* name;
        Rect safe;
        // Ignoring an axis moves the area's origin on it to 0 but keeps its size: {40, 100, 1000,
        // 2200} becomes {0, 0, 1000, 2200}, so the upper anchors end at 1000 / 1080 and 2200 /
        // 2400, not at 1.
        bool ignoreX, ignoreY;
        // The banner is scaled by rectHeight over the screen height before it is cut off: 150 *
        // 1200 / 2400 = 75, which leaves 2400 - 75 = 2325. A bottom banner also raises the origin
        // to 75, a top one leaves it at 0. With rectHeight 0 the banner takes nothing away.
        float rectHeight, banner;
        bool top;
        Rect area;
        Vector2 aMin, aMax;
    } cases[] = {
        {"no notch, no banner", {0, 0, 1080, 2400}, false, false, 1200, 0, false, {0, 0, 1080, 2400}, {0, 0}, {1, 1}},
        {"bottom banner", {0, 0, 1080, 2400}, false, false, 1200, 150, false, {0, 75, 1080, 2325},
         {0, 75.0f / 2400}, {1, 1}},
        {"top banner", {0, 0, 1080, 2400}, false, false, 1200, 150, true, {0, 0, 1080, 2325}, {0, 0},
         {1, 2325.0f / 2400}},
        {"notch", {40, 100, 1000, 2200}, false, false, 1200, 0, false, {40, 100, 1000, 2200},
         {40.0f / 1080, 100.0f / 2400}, {1040.0f / 1080, 2300.0f / 2400}},
        {"notch, edges ignored", {40, 100, 1000, 2200}, true, true, 1200, 0, false, {0, 0, 1000, 2200}, {0, 0},
         {1000.0f / 1080, 2200.0f / 2400}},
        {"rect without height", {0, 0, 1080, 2400}, false, false, 0, 150, false, {0, 0, 1080, 2400}, {0, 0}, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = SafeArea::Compute(c.safe, c.ignoreX, c.ignoreY, 1080, 2400, c.rectHeight, c.banner, c.top);
        EXPECT_EQ(l.area, c.area);
        // The anchors are quotients such as 40 / 1080 that a float can't hold exactly, hence the
        // tolerance; the area itself is compared exactly.
        EXPECT_NEAR(l.anchorMin.x, c.aMin.x, 1e-5f);
        EXPECT_NEAR(l.anchorMin.y, c.aMin.y, 1e-5f);
        EXPECT_NEAR(l.anchorMax.x, c.aMax.x, 1e-5f);
        EXPECT_NEAR(l.anchorMax.y, c.aMax.y, 1e-5f);
    }
}

TEST_F(Layout, SafeAreaFollowsTheScreenAndTheBanner) {
    auto* root = MakeRect("Canvas");
    root->setSizeDelta({1280, 720});
    auto* panel = MakeRect("Panel", root);
    panel->StretchToParent();
    auto* safe = panel->gameObject()->AddComponent<SafeArea>();
    // Counted after AddComponent but before the first frame, because the component subscribes
    // during that frame. The count must be one higher afterwards and back at this value once the
    // object is destroyed.
    const std::size_t listeners = ServiceAds::Instance().OnRefreshBanner.Count();
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(SafeArea::Rect, Rect(0, 0, 1280, 720));
    EXPECT_EQ(panel->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(panel->anchorMax(), Vector2(1, 1));
    EXPECT_EQ(ServiceAds::Instance().OnRefreshBanner.Count(), listeners + 1);

    // A pretend banner of 100 pixels at the bottom, on a rectangle as high as the screen.
    ServiceAds::Instance().EmulateBanner();
    // No frame runs in between, so the refresh event itself must have redone the layout. The panel
    // is 720 high like the screen, so the scale is 1 and the full 100 pixels go: 720 - 100 = 620.
    EXPECT_EQ(SafeArea::Rect, Rect(0, 100, 1280, 620));
    EXPECT_NEAR(panel->anchorMin().y, 100.0f / 720, 1e-5f);
    EXPECT_NEAR(panel->anchorMax().y, 1.0f, 1e-5f);
    ServiceAds::Instance().EmulateBanner();  // and off again
    EXPECT_EQ(ServiceAds::Instance().GetBannerHeight(), 0.0f);

    // A notch appears: applied on the next frame.
    Screen::SetSafeAreaInsets(50, 0, 0, 0);
    engine::Engine::Get().RunFrames(1);
    // The first inset is the left one: the area starts at x = 50 and is 1280 - 50 = 1230 wide.
    EXPECT_EQ(safe->lastSafeArea(), Rect(50, 0, 1230, 720));
    EXPECT_NEAR(panel->anchorMin().x, 50.0f / 1280, 1e-5f);

    engine::Object::Destroy(safe->gameObject());
    // The listener count is read only after a frame has run, which gives the destruction time to
    // take effect.
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(ServiceAds::Instance().OnRefreshBanner.Count(), listeners);
}

TEST_F(Layout, BannerHeightIsZeroBeforeTheServiceStarts) {
    EXPECT_EQ(ServiceAds::Instance().GetBannerHeight(), 0.0f);
    EXPECT_FALSE(ServiceAds::Instance().BannerIsTop());
}

TEST_F(Layout, PositionInRectCountsFromThePivot) {
    auto* rt = MakeRect("Area");
    rt->setSizeDelta({100, 50});
    // The lower and left edges count as inside, the upper and right ones as outside. For the 100 x
    // 50 area with a centred pivot, x runs from -50 up to but not including 50; with pivot {1, 1}
    // it runs from -100 up to but not including 0, so {0, 0} misses.
    struct Case {
        Vector2 pivot, pos;
        bool inside;
    } cases[] = {
        {{0.5f, 0.5f}, {0, 0}, true},     {{0.5f, 0.5f}, {-50, -25}, true}, {{0.5f, 0.5f}, {50, 0}, false},
        {{0.5f, 0.5f}, {49.9f, 24.9f}, true}, {{0, 0}, {0, 0}, true},        {{0, 0}, {-1, 0}, false},
        {{0, 0}, {99, 49}, true},         {{1, 1}, {-100, -50}, true},      {{1, 1}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        rt->setPivot(c.pivot);
        EXPECT_EQ(TransformExtensions::PositionInRt(rt, c.pos), c.inside)
            << "pivot " << c.pivot.x << "," << c.pivot.y << " pos " << c.pos.x << "," << c.pos.y;
    }
    EXPECT_FALSE(TransformExtensions::PositionInRt(nullptr, {0, 0}));
}

TEST_F(Layout, WorldRectAndRemoveChildren) {
    auto* rt = MakeRect("Area");
    rt->setSizeDelta({100, 50});
    // With the pivot in the corner, the position is the rectangle's origin, so the expected world
    // rectangle starts at exactly 10, 20.
    rt->setPivot({0, 0});
    rt->setPosition({10, 20, 0});
    EXPECT_EQ(TransformExtensions::GetWorldRect(rt), Rect(10, 20, 100, 50));

    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Child", rt);
    TransformExtensions::RemoveChildren(rt);
    engine::Engine::Get().RunFrames(1);
    EXPECT_EQ(rt->childCount(), 0);
    EXPECT_NE(rt->gameObject(), nullptr);
}

TEST_F(Layout, TextureCopiesKeepSizeAndPixels) {
    engine::ImageData img(3, 2, engine::Color32(10, 20, 30, 40));
    // The last pixel of the 3 x 2 image gets its own colour and alpha 0, so a copy that mixes up
    // rows or loses the colour of transparent pixels is noticed.
    img.SetPixel(2, 1, engine::Color32(200, 100, 50, 0));
    engine::TextureOptions o;
    o.keepPixels = true;
    o.mipmaps = true;
    o.filter = engine::FilterMode::Point;
    auto tex = engine::Texture2D::FromImage(img, o);

    // The arguments 1, 1 don't resize anything: the copy is still expected to be 3 x 2.
    auto copy = TextureExtensions::Clone(tex.get(), 1, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width(), 3);
    EXPECT_EQ(copy->height(), 2);
    EXPECT_EQ(copy->filterMode(), engine::FilterMode::Point);
    ASSERT_NE(copy->GetPixels(), nullptr);
    EXPECT_EQ(copy->GetPixels()->pixels, img.pixels);

    auto rgb = TextureExtensions::ChangeFormat(tex.get(), TextureFormat::RGB24);
    ASSERT_NE(rgb, nullptr);
    // RGB24 has no alpha channel, so both 0 and 40 come back as 255 while the colours stay
    // untouched; RGBA32 below must keep the original alphas.
    EXPECT_EQ(rgb->GetPixels()->GetPixel(2, 1), engine::Color32(200, 100, 50, 255));
    EXPECT_EQ(rgb->GetPixels()->GetPixel(0, 0), engine::Color32(10, 20, 30, 255));
    auto same = TextureExtensions::ChangeFormat(tex.get(), TextureFormat::RGBA32);
    EXPECT_EQ(same->GetPixels()->pixels, img.pixels);
    EXPECT_EQ(TextureExtensions::Clone(nullptr), nullptr);
}
