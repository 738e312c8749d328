// Colour picker, image fills, and the input state the game reads every frame.
#include <algorithm>

#include "UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ColorPicker.h"

namespace uitest {

// Checks a colour picker, image meshes and per-frame input state through the engine's own calls.
// Picker tests turn fractions of a drawn part into screen points, inject pointer events there,
// step a frame, then read the picker and the colours its listener gathered. Image tests use no
// input and measure the generated mesh, by triangle area for fills and by vertex bounds for
// aspect. Input tests queue Inject calls and then run Frame(), so a check speaks for the frame
// just stepped and moving a Frame() call changes what it proves.
class ColorPickerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* rt = Widget<ColorPicker>("Picker", 960, 540, 500, 400);
        picker = rt->gameObject()->GetComponent<ColorPicker>();
        // The listener stores each notified colour in order, so the size of seen tells a user's
        // pick from a silent change.
        picker->onValueChanged.Add([this](Color c) { seen.push_back(c); });
        Canvas::ForceUpdateCanvases();
    }
    // Screen point at fractions (u, v) of a part's rectangle.
    Vector2 At(Graphic* g, float u, float v) {
        // Corner 0 is the bottom left and corner 2 the top right, which is enough for an unrotated
        // part. The fractions are not clamped: u = 1.5 gives a point half a width past the right
        // edge.
        Vector3 c[4];
        g->rectTransform()->GetWorldCorners(c);
        return {c[0].x + (c[2].x - c[0].x) * u, c[0].y + (c[2].y - c[0].y) * v};
    }
    ColorPicker* picker = nullptr;
    std::vector<Color> seen;
};

TEST_F(ColorPickerTest, SetColorMovesTheKnobsWithoutNotifying) {
    picker->setColor({0, 0, 1, 1});
    // Pure blue sits at 240 of 360 degrees, hence 2/3.
    EXPECT_NEAR(picker->hue(), 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(picker->saturation(), 1.0f, 1e-4f);
    EXPECT_NEAR(picker->value(), 1.0f, 1e-4f);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ColorPickerTest, DraggingPicksSaturationValueThenHue) {
    picker->setColor({1, 0, 0, 1});
    // Starting from red fixes the hue at 0, so half saturation at full value must give (1, 0.5,
    // 0.5).
    Input::InjectPointerDown(0, At(picker->saturationValueArea(), 0.5f, 1.0f));
    Frame();
    // Fatal on failure, because back() on an empty vector is undefined.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen.back().r, 1.0f, 0.01f);
    EXPECT_NEAR(seen.back().g, 0.5f, 0.01f);
    // The press began on the square, so the drag still belongs to it outside; saturation has to
    // stop at 1 instead of following u to 1.5.
    Input::InjectPointerMove(0, At(picker->saturationValueArea(), 1.5f, 0.5f));
    Frame();
    Input::InjectPointerMove(0, At(picker->saturationValueArea(), 1.5f, 0.55f));
    Frame();
    EXPECT_NEAR(picker->saturation(), 1.0f, 1e-4f) << "clamped to the square";
    Input::InjectPointerUp(0);
    Frame();
    // Press and release share one frame, so the hue must be taken from the press without any drag.
    // A third of the way up the bar is hue 1/3, green.
    Input::InjectPointerDown(1, At(picker->hueBar(), 0.5f, 1.0f / 3.0f));
    Input::InjectPointerUp(1);
    Frame();
    EXPECT_NEAR(picker->hue(), 1.0f / 3.0f, 0.01f);
    Color c = picker->color();
    // Compared by order, since the channel sizes depend on the value left by the earlier drag.
    EXPECT_GT(c.g, c.r);
    EXPECT_GT(c.g, c.b);
}

class FillTest : public UiTest {};

// Area covered by a mesh's triangles.
float Area(const VertexHelper& vh) {
    float a = 0;
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty mesh from
    // wrapping round.
    for (std::size_t i = 0; i + 2 < vh.indices.size(); i += 3) {
        Vector2 p = vh.vertices[vh.indices[i]].position, q = vh.vertices[vh.indices[i + 1]].position,
                r = vh.vertices[vh.indices[i + 2]].position;
        // Half the cross product of two edges; fabs makes winding irrelevant. (0,0), (200,0),
        // (200,200) gives 40000 * 0.5 = 20000. Overlapping triangles count twice, so a mesh that
        // covers an area double fails too.
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

TEST_F(FillTest, FilledImagesCoverTheirFraction) {
    struct Case { Image::FillMethod method; float amount; int origin; float expectFraction; };
    // For a radial sweep, angle share equals area share just at symmetric angles of the square. 45
    // degrees from the middle of a side covers a 100 by 100 right triangle, 5000 or one eighth,
    // but 22.5 degrees covers about 2071, not 2500. New radial rows need such amounts.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0.25f, 0, 0.25f}, {Image::FillMethod::Vertical, 0.6f, 1, 0.6f},
        {Image::FillMethod::Radial360, 0.5f, 2, 0.5f},    {Image::FillMethod::Radial360, 0.125f, 0, 0.125f},
        {Image::FillMethod::Radial360, 0.0f, 0, 0.0f},    {Image::FillMethod::Radial360, 1.0f, 3, 1.0f},
        {Image::FillMethod::Radial180, 0.5f, 0, 0.5f},    {Image::FillMethod::Radial90, 0.5f, 0, 0.5f},
    };
    RectTransform* rt = Widget("Fill", 500, 500, 200, 200);
    auto* img = rt->gameObject()->GetComponent<Image>();
    img->setType(Image::Type::Filled);
    // One image serves all rows, so GetMesh() must reflect the latest setters and not an earlier
    // row's shape.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " amount " + std::to_string(c.amount));
        img->setFillMethod(c.method);
        img->setFillOrigin(c.origin);
        img->setFillAmount(c.amount);
        EXPECT_NEAR(Area(img->GetMesh()), 200 * 200 * c.expectFraction, 1.0f);
    }
}

TEST_F(FillTest, RadialFillStartsAtItsOrigin) {
    RectTransform* rt = Widget("Ring", 500, 500, 200, 200);
    auto* img = rt->gameObject()->GetComponent<Image>();
    img->setType(Image::Type::Filled);
    img->setFillMethod(Image::FillMethod::Radial360);
    img->setFillOrigin(2);  // top
    img->setFillClockwise(true);
    img->setFillAmount(0.25f);
    // Clockwise from the top: the top-right quarter.
    for (const UIVertex& v : img->GetMesh().vertices) {
        // Positions are relative to the centre pivot, so the top-right quarter has no negative
        // coordinate; the small margin absorbs rounding of points on the axes.
        EXPECT_GE(v.position.x, -1e-3f);
        EXPECT_GE(v.position.y, -1e-3f);
    }
}

// Keep aspect fits the sprite inside the rectangle, centred, and leaves other images alone.
TEST_F(FillTest, KeepAspectFitsTheSpriteInsideTheRectangle) {
    struct Case { Vector2 sprite; Vector2 rect; bool keep; Vector2 expectSize; };
    // The kept size is the sprite times the smaller of the two side ratios: 100x100 in 300x150 has
    // ratios 3 and 1.5, giving 150x150.
    const Case cases[] = {
        {{200, 100}, {200, 200}, true, {200, 100}},   // wide sprite in a square: bars above and below
        {{100, 200}, {200, 200}, true, {100, 200}},   // tall sprite: bars left and right
        {{100, 100}, {300, 150}, true, {150, 150}},
        {{200, 100}, {200, 200}, false, {200, 200}},  // off: stretched to the rectangle
    };
    RectTransform* rt = Widget("Icon", 500, 500, 10, 10);
    auto* img = rt->gameObject()->GetComponent<Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sprite.x) + "x" + std::to_string(c.sprite.y) + (c.keep ? " keep" : ""));
        auto tex = Texture2D::FromImage(ImageData(static_cast<int>(c.sprite.x), static_cast<int>(c.sprite.y)));
        img->setSprite(Sprite::Create(tex));
        img->setPreserveAspect(c.keep);
        rt->setSizeDelta(c.rect);
        // Inverted bounds let the first vertex replace both; a mesh without vertices leaves a
        // width of -2e9 and fails.
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const UIVertex& v : img->GetMesh().vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
        }
        EXPECT_NEAR(hi.x - lo.x, c.expectSize.x, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, c.expectSize.y, 1e-3f);
        // The sum of the bounds is twice their centre, so -100 and 100 give 0.
        EXPECT_NEAR(lo.x + hi.x, 0.0f, 1e-3f) << "centred on the pivot";
        EXPECT_NEAR(lo.y + hi.y, 0.0f, 1e-3f);
    }
}

class InputTest : public UiTest {};

TEST_F(InputTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
    Input::InjectKeyDown(Key::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    // A repeat must not count as a new press, yet it still enters keyPresses().
    Input::InjectKeyDown(Key::Escape, true);  // auto-repeat
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(Input::keyPresses().size(), 1u) << "repeats still edit text";
    Input::InjectKeyUp(Key::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

TEST_F(InputTest, KeyNames) {
    struct Case { const char* name; Key key; };
    // Covers aliases, differing letter case and a bare digit; an unknown word must give Key::None.
    const Case cases[] = {{"Escape", Key::Escape}, {"esc", Key::Escape}, {"a", Key::A}, {"F11", Key::F11},
                          {"enter", Key::Return}, {"Space", Key::Space}, {"5", Key::Alpha5}, {"Left", Key::LeftArrow},
                          {"nonsense", Key::None}};
    for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

TEST_F(InputTest, TouchesAndMouseAreSeparatePointers) {
    Input::InjectPointerDown(0, {100, 100});
    // Pointer -1 is the mouse, so it feeds the mouse calls and leaves touchCount() at 1.
    Input::InjectPointerDown(-1, {500, 500});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(500, 500));
    Input::InjectPointerMove(0, {130, 110});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, 10));
    Input::InjectPointerUp(0);
    Frame();
    // A lifted touch stays readable for one frame as Ended, then drops out of the count.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // The mouse was not released, so ending the touch must leave its button held.
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, GamepadsConnectReportAndDisconnect) {
    std::vector<int> connected, disconnected;
    Input::gamepadConnected.Add([&](int p) { connected.push_back(p); });
    Input::gamepadDisconnected.Add([&](int p) { disconnected.push_back(p); });
    int a = Input::InjectGamepadConnected();
    int b = Input::InjectGamepadConnected();
    Input::InjectGamepadAxis(b, GamepadAxis::LeftX, -0.5f);
    Input::InjectGamepadButton(b, GamepadButton::A, true);
    Frame();
    EXPECT_EQ(connected, (std::vector<int>{0, 1}));
    EXPECT_EQ(Input::gamepadCount(), 2);
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(b, GamepadAxis::LeftX), -0.5f);
    EXPECT_TRUE(Input::GetGamepadButtonDown(b, GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(a, GamepadButton::A));
    Frame();
    EXPECT_FALSE(Input::GetGamepadButtonDown(b, GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(b, GamepadButton::A));
    Input::InjectGamepadDisconnected(a);
    Frame();
    EXPECT_EQ(disconnected, (std::vector<int>{0}));
    EXPECT_EQ(Input::gamepadCount(), 1);
    // Asking about an empty slot is allowed and reads as a stick at rest.
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(a, GamepadAxis::LeftX), 0.0f);
    EXPECT_EQ(Input::InjectGamepadConnected(), 0) << "a freed slot is reused";
    // The events outlive this test while the listeners hold references to its local vectors, so
    // they must be removed before it returns. A fatal ASSERT above would return early and skip
    // this.
    Input::gamepadConnected.Clear();
    Input::gamepadDisconnected.Clear();
}

}  // namespace uitest
