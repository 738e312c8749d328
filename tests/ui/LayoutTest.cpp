// Rectangle layout: anchors, pivots, offsets, and the canvas fitted to the screen.
#include "UiFixture.h"

namespace uitest {

// Places rectangles under a parent of known position and compares world corners or read-back
// values with numbers worked out by hand. The rule behind them is that a side equals the anchor
// span times the parent's side plus sizeDelta, and the pivot lands at the anchor point plus
// anchoredPosition. Child tests read straight after writing, so the getters must already see the
// change. The scaler test alters the screen and calls Refresh() before it reads.
class LayoutTest : public UiTest {};

struct AnchorCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Given as left, bottom, width and height.
    Rect expectWorld;  // in canvas units = pixels at scale 1
};

// Parent: 400x200 panel centred at (960, 540), pivot centre.
TEST_F(LayoutTest, AnchorsAndPivotsPlaceTheRectangle) {
    // The panel spans 760 to 1160 by 440 to 640. Inset stretch: 400 - 20 = 380 wide and 200 - 40 =
    // 160 high, centred, so it starts at (770, 460). Top right: 1160 - 5 - 50 = 1105 and 640 - 5 -
    // 50 = 585. The last row hangs its top-left pivot on (960, 540), so it reaches down to 440.
    const AnchorCase cases[] = {
        {"centred point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {910, 515, 100, 50}},
        {"bottom-left anchor, pivot corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {770, 460, 100, 50}},
        {"top-right anchor, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {1105, 585, 50, 50}},
        {"stretch both with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {770, 460, 380, 160}},
        {"stretch horizontally, top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {760, 610, 400, 30}},
        {"pivot offsets the placement", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}, {960, 440, 100, 100}},
    };
    RectTransform* panel = Widget("Panel", 960, 540, 400, 200);
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::Create<RectTransform>("Child", panel);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->setPivot(c.pivot);
        rt->setSizeDelta(c.sizeDelta);
        rt->setAnchoredPosition(c.anchoredPosition);
        Vector3 w[4];
        rt->GetWorldCorners(w);
        // Opposite corners settle an unrotated rectangle; the other two add nothing.
        EXPECT_NEAR(w[0].x, c.expectWorld.xMin(), 1e-3f);
        EXPECT_NEAR(w[0].y, c.expectWorld.yMin(), 1e-3f);
        EXPECT_NEAR(w[2].x, c.expectWorld.xMax(), 1e-3f);
        EXPECT_NEAR(w[2].y, c.expectWorld.yMax(), 1e-3f);
        Object::DestroyImmediate(go);
    }
}

TEST_F(LayoutTest, ParentResizeMovesStretchedChildren) {
    RectTransform* panel = Widget("Panel", 960, 540, 400, 200);
    GameObject* go = GameObject::Create<RectTransform>("Fill", panel);
    auto* fill = static_cast<RectTransform*>(go->transform());
    fill->StretchToParent();
    fill->setOffsetMin({10, 10});
    // Offsets run from the anchors towards the top right, so an inset from that corner is
    // negative.
    fill->setOffsetMax({-10, -10});
    EXPECT_EQ(fill->rect().size(), Vector2(380, 180));
    panel->setSizeDelta({600, 300});
    // The offsets hold and the size follows: 600 - 20 by 300 - 20.
    EXPECT_EQ(fill->rect().size(), Vector2(580, 280));
    EXPECT_EQ(fill->offsetMin(), Vector2(10, 10));
    EXPECT_EQ(fill->offsetMax(), Vector2(-10, -10));
}

TEST_F(LayoutTest, SizeWithCurrentAnchorsKeepsStretch) {
    RectTransform* panel = Widget("Panel", 960, 540, 400, 200);
    GameObject* go = GameObject::Create<RectTransform>("Bar", panel);
    auto* bar = static_cast<RectTransform*>(go->transform());
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
    EXPECT_EQ(bar->rect().size(), Vector2(300, 40));
    // The anchors span all 400 of the width, so a width of 300 is stored as -100. They meet
    // vertically, so the height is stored unchanged.
    EXPECT_EQ(bar->sizeDelta(), Vector2(-100, 40));
}

TEST_F(LayoutTest, LocalPositionWrittenDirectlyBecomesTheAnchoredPosition) {
    RectTransform* panel = Widget("Panel", 960, 540, 400, 200);
    GameObject* go = GameObject::Create<RectTransform>("Cell", panel);
    auto* cell = static_cast<RectTransform*>(go->transform());
    cell->setLocalPosition({30, -40, 0});
    EXPECT_EQ(cell->anchoredPosition(), Vector2(30, -40));
    panel->setSizeDelta({500, 300});  // a re-layout keeps the move
    // The anchor point is the panel's centre, which is also its pivot, so growing the panel must
    // not shift the cell.
    EXPECT_EQ(Vector2(cell->localPosition()), Vector2(30, -40));
}

TEST_F(LayoutTest, ReparentingKeepsTheAnchoredValues) {
    RectTransform* a = Widget("A", 400, 400, 200, 200);
    RectTransform* b = Widget("B", 1400, 700, 300, 100);
    GameObject* go = GameObject::Create<RectTransform>("Child", a);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors({1, 1}, {1, 1});
    rt->setAnchoredPosition({-10, -10});
    // The anchored values carry over, so the world place changes: the top-right corner goes from
    // (540, 540) under A to (1590, 790) under B.
    rt->SetParent(b, true);
    Vector3 w[4];
    rt->GetWorldCorners(w);
    // Top-right of B (1550, 750) minus 10, then the 100x100 box around its centre pivot.
    EXPECT_NEAR(w[2].x, 1540 + 50, 1e-3f);
    EXPECT_NEAR(w[2].y, 740 + 50, 1e-3f);
}

struct ScalerCase {
    int w, h;
    float match;
    float expectScale;
};

TEST_F(LayoutTest, CanvasScalerFitsReferenceResolution) {
    // Match 0 follows the width, 1 the height, and values between blend the logarithms of the two
    // ratios to 1920x1080. For 1920x540 at 0.5 the ratios 1 and 0.5 give 2^-0.5 = 0.7071, where a
    // plain average would give 0.75.
    const ScalerCase cases[] = {
        {1920, 1080, 0.5f, 1.0f}, {960, 540, 0.5f, 0.5f}, {3840, 2160, 0.0f, 2.0f},
        {1920, 540, 0.0f, 1.0f},  {1920, 540, 1.0f, 0.5f}, {1920, 540, 0.5f, 0.70710678f},
    };
    auto* scaler = canvasGo->GetComponent<CanvasScaler>();
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        scaler->matchWidthOrHeight = c.match;
        Screen::SetResolution(c.w, c.h);
        // Called once both the match and the resolution are set, so the scale is worked out from
        // this row's values.
        canvas->Refresh();
        EXPECT_NEAR(canvas->scaleFactor(), c.expectScale, 1e-4f);
        Rect r = root()->rect();
        // The root is measured in canvas units, so a smaller scale means a larger rectangle: 1920
        // / 0.7071 is about 2715 units, still 1920 pixels.
        EXPECT_NEAR(r.width * c.expectScale, c.w, 1e-2f);
        EXPECT_NEAR(r.height * c.expectScale, c.h, 1e-2f);
        Vector3 corners[4];
        root()->GetWorldCorners(corners);
        EXPECT_NEAR(corners[0].x, 0, 1e-2f);
        EXPECT_NEAR(corners[2].y, c.h, 1e-2f);
    }
}

TEST_F(LayoutTest, SafeAreaAnchorsFollowTheScreen) {
    Screen::SetSafeAreaInsets(80, 0, 80, 40);
    Rect sa = Screen::safeArea();
    GameObject* go = GameObject::Create<RectTransform>("Safe", root());
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Anchors are fractions of the parent, so pixels are divided by the screen size: 80 / 1920 on
    // the left, 1040 / 1080 at the top.
    rt->SetAnchors({sa.xMin() / Screen::width(), sa.yMin() / Screen::height()},
                   {sa.xMax() / Screen::width(), sa.yMax() / Screen::height()});
    // With no extra size the rectangle is exactly the box between its anchors.
    rt->setSizeDelta({0, 0});
    Vector3 w[4];
    rt->GetWorldCorners(w);
    EXPECT_NEAR(w[0].x, 80, 1e-3f);
    EXPECT_NEAR(w[2].x, 1840, 1e-3f);
    EXPECT_NEAR(w[2].y, 1040, 1e-3f);
}

}  // namespace uitest
