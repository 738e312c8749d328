// Which UI graphics the 3D may skip under: solid, fully opaque, upright ones.
#include <cmath>

#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Mask.h"

namespace uitest {
namespace {

class ScreenCoverTest : public UiTest {};

int Area(const std::vector<RectInt>& rs) {
    int a = 0;
    for (const RectInt& r : rs) a += r.width * r.height;
    return a;
}

TEST_F(ScreenCoverTest, OpaqueUprightSolidsCoverTheirInside) {
    struct Case {
        const char* what;
        Color color;
        float roundness;
        float angle;
        bool sprite;
        std::vector<RectInt> want;  // a 400 x 200 image centred at (960, 540)
    } cases[] = {
        {"flat", Color::white(), 0, 0, false, {{761, 441, 398, 198}}},
        {"rounded: the two strips between the corners", Color::white(), 0.25f, 0, false,
         {{811, 441, 298, 198}, {761, 491, 398, 98}}},
        {"half turn", Color::white(), 0.25f, 180, false, {{811, 441, 298, 198}, {761, 491, 398, 98}}},
        {"translucent", Color(1, 1, 1, 0.99f), 0, 0, false, {}},
        {"tilted", Color::white(), 0, 30, false, {}},
        {"textured", Color::white(), 0, 0, true, {}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = Widget("Panel", 960, 540, 400, 200);
        auto* img = rt->gameObject()->GetComponent<Image>();
        img->setColor(c.color);
        img->setCornerRoundness(c.roundness);
        rt->setLocalEulerAngles({0, 0, c.angle});
        if (c.sprite) img->setSprite(Sprite::Create(Texture2D::FromImage(ImageData(4, 4, Color32(255, 255, 255, 255)))));
        UIDrawList list;
        UIServer::Get()->BuildDrawList(1920, 1080, list);
        ASSERT_EQ(list.covers.size(), c.want.size()) << c.what;
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(list.covers[i].x, c.want[i].x) << c.what;
            EXPECT_EQ(list.covers[i].y, c.want[i].y) << c.what;
            EXPECT_EQ(list.covers[i].width, c.want[i].width) << c.what;
            EXPECT_EQ(list.covers[i].height, c.want[i].height) << c.what;
        }
        // Whatever it covers, where it paints is reported: the kept 3D under it is copied back
        // and resolved there. A 400 x 200 box turned by the case's angle, with a pixel to spare.
        const float a = c.angle * 3.14159265f / 180.0f;
        const float hw = 200 * std::fabs(std::cos(a)) + 100 * std::fabs(std::sin(a));
        const float hh = 200 * std::fabs(std::sin(a)) + 100 * std::fabs(std::cos(a));
        ASSERT_EQ(list.painted.size(), 1u) << c.what;
        const RectInt& p = list.painted[0];
        EXPECT_LE(p.x, 960 - hw) << c.what;
        EXPECT_LE(p.y, 540 - hh) << c.what;
        EXPECT_GE(p.x + p.width, 960 + hw) << c.what;
        EXPECT_GE(p.y + p.height, 540 + hh) << c.what;
        GameObject::Destroy(rt->gameObject());
        Frame();
    }
}

TEST_F(ScreenCoverTest, FadesAndMasksShrinkOrDropCovers) {
    RectTransform* panel = Widget("Panel", 960, 540, 400, 400);
    panel->gameObject()->AddComponent<Mask>();
    RectTransform* inner = Widget("Inner", 0, 0, 600, 100, panel);
    inner->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    inner->setAnchoredPosition({0, 0});
    UIDrawList list;
    UIServer::Get()->BuildDrawList(1920, 1080, list);
    // The panel's own cover, and the inner bar cut to the mask's 400 px.
    ASSERT_EQ(list.covers.size(), 2u);
    EXPECT_LE(list.covers[1].width, 400);
    EXPECT_GE(list.covers[1].x, 760);

    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.9f;
    UIServer::Get()->BuildDrawList(1920, 1080, list);
    EXPECT_EQ(Area(list.covers), 0) << "a fading group shows the 3D through";
}

}  // namespace
}  // namespace uitest
