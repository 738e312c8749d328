// Drawing through the render server: a finished-looking panel to PNG, and scripted runs that tap
// a button and take a screenshot.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "UiFixture.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderServer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIFactory.h"

namespace uitest {

namespace fs = std::filesystem;

// One render server for the program: headless GL when the offscreen driver works, else null.
inline bool EnsureRenderer() {
    // The flag is set before the attempt, so opening the window is tried once per program. Later
    // calls only report whether GL came up, and a failed start is not retried.
    static bool tried = false;
    if (!tried) {
        tried = true;
        // The screen size matches the window's 1920x1080. The pixel checks rely on this, since
        // they turn a y measured from the bottom into an image row with 1080 - 1 - y.
        Screen::SetResolution(1920, 1080);
        WindowOptions o;
        o.width = 1920;
        o.height = 1080;
        Window::Open(WindowMode::Headless, o);
        RenderServer::Install(Window::mode());
        UIServer::Install();
    }
    return Window::hasGL();
}

// Creating a directory that already exists is not an error, so tests can call this whenever they
// need a path. Output from earlier runs stays in place.
inline fs::path OutDir() {
    fs::path p = fs::path(CP_BINARY_DIR) / "ui";
    fs::create_directories(p);
    return p;
}

class RenderedUiTest : public UiTest {
protected:
    void SetUp() override {
        // The window and both servers are installed before the base fixture sets up its own state.
        EnsureRenderer();
        UiTest::SetUp();
    }
};

// The menu look: gradient, a card with title, body text, a coin icon, an XP bar and three buttons.
void BuildDemoPanel(Transform* root) {
    using namespace palette;
    UIFactory::CreateGradient("Background", root, Violet, Indigo);

    const Color cardFace{0.965f, 0.955f, 1.0f, 1};
    Image* card = UIFactory::CreatePanel("Panel", root, cardFace, 48.0f, 10.0f);
    // This recolours the panel's outer image, which shows as the darker lip below the "Face"
    // child. The face keeps cardFace, the colour the render test samples.
    card->setColor(Color{0.62f, 0.58f, 0.78f, 1});
    auto* cardRt = card->rectTransform();
    cardRt->setSizeDelta({1100, 760});
    cardRt->setAnchoredPosition({0, -10});

    // Content hangs off the face rather than the outer panel, so its anchors are measured from the
    // visible card without the lip.
    Transform* face = cardRt->Find("Face");
    Text* title = UIFactory::CreateText("Title", face, "CORNER <color=#FF8A3DFF>PARTY</color>", 96, Indigo);
    title->rectTransform()->SetAnchors({0, 1}, {1, 1});
    title->rectTransform()->setPivot({0.5f, 1});
    // With anchors stretched across the top edge, the x of the size is added to the parent's
    // width: 0 means full width. The body text below uses -160, so it is 1100 - 160 = 940 wide.
    title->rectTransform()->setSizeDelta({0, 130});
    title->rectTransform()->setAnchoredPosition({0, -40});

    Text* body = UIFactory::CreateText("Body", face, "Two to four friends, one screen. Grab a corner!", 34,
                                       Color{0.36f, 0.33f, 0.55f, 1}, TextAnchor::MiddleCenter, FontStyle::Normal);
    body->rectTransform()->SetAnchors({0, 1}, {1, 1});
    body->rectTransform()->setPivot({0.5f, 1});
    body->rectTransform()->setSizeDelta({-160, 110});
    body->rectTransform()->setAnchoredPosition({0, -170});

    // Coin reward: rim, face, shine, amount.
    RectTransform* coinRow = UIFactory::CreateRect("Reward", face, {0.5f, 0.5f}, {0, 40}, {470, 120});
    Image* rim = UIFactory::CreateImage("Coin", coinRow, UIFactory::Darker(Coin, 0.8f));
    // A roundness of 0.5 on a square image rounds it into a disc. The coin's rim, face and shine
    // are nested discs of 110, 84 and 26.
    rim->setCornerRoundness(0.5f);
    rim->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    rim->rectTransform()->setSizeDelta({110, 110});
    rim->rectTransform()->setAnchoredPosition({60, 0});
    Image* coinFace = UIFactory::CreateImage("Face", rim->transform(), Coin);
    coinFace->setCornerRoundness(0.5f);
    coinFace->rectTransform()->setSizeDelta({84, 84});
    Image* shine = UIFactory::CreateImage("Shine", coinFace->transform(), Color{1, 1, 1, 0.55f});
    shine->setCornerRoundness(0.5f);
    shine->rectTransform()->setSizeDelta({26, 26});
    shine->rectTransform()->setAnchoredPosition({-16, 16});
    Text* amount = UIFactory::CreateText("Amount", coinRow, "<b>+150</b> <color=#7B61FFFF>x3</color>", 64, Indigo,
                                         TextAnchor::MiddleLeft);
    // Moves only the text's left edge. The coin is centred at 60 and 110 wide, so it ends at 115,
    // and text starting at 140 leaves a gap of 25.
    amount->rectTransform()->setOffsetMin({140, 0});

    // Experience bar: track and a filled bar.
    RectTransform* xp = UIFactory::CreateRect("Xp", face, {0.5f, 0.5f}, {0, -60}, {700, 34});
    Image* track = UIFactory::CreateImage("Track", xp, Color{0.9f, 0.89f, 0.96f, 1});
    track->setCornerRoundness(0.5f);
    track->rectTransform()->StretchToParent();
    Image* fill = UIFactory::CreateImage("Fill", xp, Gem);
    fill->setCornerRoundness(0.5f);
    fill->setType(Image::Type::Filled);
    fill->setFillMethod(Image::FillMethod::Horizontal);
    // The image keeps the full 700 width of the track and is cut at the fill amount, so about 434
    // units show. Resizing the rect instead would also move the rounded end.
    fill->setFillAmount(0.62f);
    fill->rectTransform()->StretchToParent();

    // x is the button's centre measured from the middle of the face, and w its width. The three
    // span -510..-210, -180..180 and 210..510, leaving gaps of 30 between them.
    struct B { const char* name; const char* label; Color face; Color text; float x; float w; };
    const B buttons[] = {{"Skins", "skins", Purple, White, -360, 300},
                         {"Play", "play", Orange, White, 0, 360},
                         {"Shop", "shop", White, Indigo, 360, 300}};
    for (const B& b : buttons) {
        Button* button = UIFactory::CreateButton(b.name, face, b.label, b.face, b.text, 52);
        auto* rt = button->rectTransform();
        // Anchored to the bottom centre of the face, so the y of 120 below counts upwards from the
        // face's lower edge.
        rt->SetAnchors({0.5f, 0}, {0.5f, 0});
        rt->setSizeDelta({b.w, 130});
        rt->setAnchoredPosition({b.x, 120});
        // Only the white button needs this: its own Image gets a lilac tint that stands out
        // against the nearly white card.
        if (b.face == White) button->gameObject()->GetComponent<Image>()->setColor(Color{0.78f, 0.76f, 0.9f, 1});
    }
}

TEST_F(RenderedUiTest, DemoPanelRendersToPng) {
    BuildDemoPanel(root());
    for (int i = 0; i < 3; ++i) Frame();
    fs::path out = OutDir() / "ui_panel.png";
    ImageData shot = RenderServer::Get()->CaptureScreen();
    // These two checks run before the skip below, so a capture must be non-empty and savable even
    // without GL. Only the colour checks need a real renderer.
    ASSERT_FALSE(shot.empty());
    ASSERT_TRUE(shot.SavePNG(out.string()));
    if (!Window::hasGL()) GTEST_SKIP() << "no GL: saved a blank capture";
    // Background gradient at the top edge, the card's white, the play button's orange.
    Color32 top = shot.GetPixel(20, 5), card = shot.GetPixel(960, 300), play = shot.GetPixel(960, 1080 - 230);
    // Image rows count from the top, so the play sample lies 230 above the bottom edge. The card's
    // lower edge is at 150, its lip is 10 and the button's centre is 120 above that, so the button
    // spans 215..345 and the sample falls in its lower part, below the label.
    EXPECT_NEAR(top.r, 0x2B, 12);
    // The face's red is 0.965 * 255, about 246, and its blue is exactly 1.0, so the next check can
    // ask for 255 without a tolerance.
    EXPECT_NEAR(card.r, 246, 3);
    EXPECT_EQ(card.b, 255);
    EXPECT_NEAR(play.r, 0xFF, 8);
    EXPECT_NEAR(play.g, 0x8A, 12);
    // Rounded corners: the card's very corner shows the background.
    Color32 corner = shot.GetPixel(960 - 549, 540 + 10 - 379);
    // The card's left edge is at x 410 and its top at row 170, so the sample at (411, 171) is one
    // pixel inside the square corner. The face's green is about 244, so a value under 200 means
    // the rounding left this pixel uncovered.
    EXPECT_LT(corner.g, 200);
}

TEST_F(RenderedUiTest, GreyscaleEffectDesaturates) {
    if (!Window::hasGL()) GTEST_SKIP() << "no GL";
    Image* img = UIFactory::CreateImage("Red", root(), Color{1, 0, 0, 1});
    img->rectTransform()->setSizeDelta({400, 400});
    // No mode is chosen, so the test also fixes that a freshly added effect turns its image grey.
    auto* fx = img->gameObject()->AddComponent<UIEffect>();
    Frame();
    Frame();
    Color32 c = RenderServer::Get()->CaptureScreen().GetPixel(960, 540);
    // Equal red and green mean the colour is gone. The value checked next shows that the weight
    // applies to the stored channel: 0.299 * 255 is about 76, while weighting in linear light
    // would read near 149.
    EXPECT_NEAR(c.r, c.g, 2);
    EXPECT_NEAR(c.r, 76, 3);  // 0.299 of full red
    // Disabling the effect must bring back the exact original red, which shows that the effect
    // changes only the drawing and not the image's own colour.
    fx->setEnabled(false);
    Frame();
    Frame();
    c = RenderServer::Get()->CaptureScreen().GetPixel(960, 540);
    EXPECT_EQ(c, Color32(255, 0, 0, 255));
}

TEST_F(RenderedUiTest, ColorPickerDrawsItsGradients) {
    if (!Window::hasGL()) GTEST_SKIP() << "no GL";
    UIFactory::CreateGradient("Background", root(), palette::Violet, palette::Indigo);
    Image* card = UIFactory::CreatePanel("Card", root(), palette::White, 40.0f, 8.0f);
    card->rectTransform()->setSizeDelta({760, 560});
    RectTransform* rt = UIFactory::CreateRect("Picker", card->transform()->Find("Face"), {0.5f, 0.5f}, {0, 0}, {600, 420});
    auto* picker = rt->gameObject()->AddComponent<ColorPicker>();
    // Hue 0 is red. The area shows every saturation and value of that hue, so the 0.8 and 0.9
    // chosen here do not change the colours expected at the sampled corners.
    picker->setColor(Color::HSVToRGB(0.0f, 0.8f, 0.9f));
    for (int i = 0; i < 2; ++i) Frame();
    ImageData shot = RenderServer::Get()->CaptureScreen();
    shot.SavePNG((OutDir() / "ui_colorpicker.png").string());
    Vector3 c[4];
    picker->saturationValueArea()->rectTransform()->GetWorldCorners(c);
    // Corners are in screen units with y up, while image rows count down. A y of 0 reads row 1079,
    // and a y of 1079 reads row 0.
    auto px = [&](float x, float y) { return shot.GetPixel(static_cast<int>(x), 1080 - 1 - static_cast<int>(y)); };
    // Corner 2 is the top right, where saturation and value are both full, and corner 0 the bottom
    // left, where value is zero. The inset of 3 keeps the samples off the area's very edge.
    Color32 hueCorner = px(c[2].x - 3, c[2].y - 3), black = px(c[0].x + 60, c[0].y + 3);
    EXPECT_GT(hueCorner.r, 240);
    EXPECT_LT(hueCorner.g, 20);
    EXPECT_LT(black.r + black.g + black.b, 30);
}

// The look of a match screen: lit primitives with soft shadows under a UI panel with an icon,
// text and buttons, written to ui/scene_with_ui.png.
// A lit floor with four shapes casting shadows; returns the sun.
Light* BuildLitScene(Camera*& cam) {
    // Starts from default settings whatever an earlier test left behind, including one that
    // stopped at a failed assertion before its own reset.
    RenderSettings::Reset();
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform()->setPosition({0, 7.5f, -7.5f});
    // From 7.5 up and 7.5 back this looks down at roughly 41 degrees, so the floor fills much of
    // the view and the pieces stand out against it.
    camGo->transform()->LookAt(Vector3{0, 0.5f, 0.5f});
    cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->backgroundColor = Color(0.80f, 0.86f, 0.96f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<Light>();
    CreatePrimitive(PrimitiveType::Plane, "Floor", Color32(242, 226, 190, 255).ToColor())->transform()->setLocalScale({8, 1, 8});
    struct Piece { PrimitiveType type; Vector3 pos; Color32 c; } pieces[] = {
        {PrimitiveType::RoundedBox, {-3, 0.5f, 0}, {255, 90, 78, 255}},
        {PrimitiveType::Sphere, {-1, 0.5f, 0}, {63, 162, 255, 255}},
        {PrimitiveType::Capsule, {1, 1.0f, 0}, {53, 208, 138, 255}},
        {PrimitiveType::Cone, {3, 0.5f, 0}, {255, 196, 61, 255}},
    };
    // The pieces share one name, so they cannot be told apart by it. Tests find them by the
    // positions in the table above.
    for (const Piece& p : pieces) CreatePrimitive(p.type, "Piece", p.c.ToColor())->transform()->setPosition(p.pos);
    return light;
}

TEST_F(RenderedUiTest, LitSceneUnderAUiPanelRendersToPng) {
    if (!Window::hasGL()) GTEST_SKIP() << "no GL";
    Camera* cam = nullptr;
    Transform* sun = BuildLitScene(cam)->transform();

    // Bottom-centre panel: coin icon, title, two buttons.
    Image* panel = UIFactory::CreatePanel("Panel", root(), palette::Indigo, 36.0f);
    panel->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
    panel->rectTransform()->setSizeDelta({900, 240});
    // The centre is 160 up and half the height is 120, so the panel covers y 40..280. The face
    // starts at 48, above the lip, and the samples further down count from there.
    panel->rectTransform()->setAnchoredPosition({0, 160});
    Transform* face = panel->transform()->Find("Face");
    Image* coin = UIFactory::CreateImage("Coin", face, palette::Coin);
    coin->setCornerRoundness(0.5f);
    coin->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    coin->rectTransform()->setSizeDelta({130, 130});
    // The coin covers 45..175 from the face's left edge, and its centre lies at half the face's
    // height.
    coin->rectTransform()->setAnchoredPosition({110, 0});
    Text* title = UIFactory::CreateText("Title", face, "ROUND <color=#FFD23FFF>2</color> OF 5", 56);
    title->rectTransform()->SetAnchors({0, 1}, {1, 1});
    title->rectTransform()->setPivot({0.5f, 1});
    title->rectTransform()->setSizeDelta({-220, 90});
    // The title is 900 - 220 = 680 wide and its centre is moved 100 to the right, so it covers
    // 210..890 of the face and stays clear of the coin, which ends at 175.
    title->rectTransform()->setAnchoredPosition({100, -20});
    const struct { const char* name; Color c; float x; } buttons[] = {{"Again", palette::Orange, 400}, {"Menu", palette::Purple, 700}};
    for (const auto& b : buttons) {
        Button* button = UIFactory::CreateButton(b.name, face, b.name, b.c, palette::White, 44);
        // Positions count from the face's lower left corner. The buttons cover 270..530 and
        // 570..830, so they do not overlap.
        button->rectTransform()->SetAnchors({0, 0}, {0, 0});
        button->rectTransform()->setSizeDelta({260, 90});
        button->rectTransform()->setAnchoredPosition({b.x, 70});
    }
    for (int i = 0; i < 2; ++i) Frame();
    ImageData shot = RenderServer::Get()->CaptureScreen();
    ASSERT_TRUE(shot.SavePNG((OutDir() / "scene_with_ui.png").string()));

    // Projects a world point through the scene's camera and reads the pixel there. What comes back
    // is whatever is drawn in front at that pixel, not necessarily the point itself.
    auto world = [&](Vector3 p) {
        Vector3 sp = cam->WorldToScreenPoint(p);
        return shot.GetPixel(static_cast<int>(sp.x), 1080 - 1 - static_cast<int>(sp.y));
    };
    auto ui = [&](float x, float y) { return shot.GetPixel(static_cast<int>(x), 1080 - 1 - static_cast<int>(y)); };
    // The first point is about 0.35 from the sphere's centre, so it lies inside the ball and its
    // pixel shows the ball's surface. The second is bare floor in front of the row of pieces.
    Color32 sphere = world({-1.2f, 0.7f, -0.2f}), open = world({0, 0, -1.5f});
    EXPECT_GT(sphere.b, sphere.r + 60) << "the blue sphere is lit, not black";
    Vector3 toSun = -sun->forward();
    Color32 shaded = world(Vector3{-1, 0, 0} - Vector3{toSun.x, 0, toSun.z}.normalized() * 0.45f);
    EXPECT_LT(shaded.r + shaded.g + shaded.b + 60, open.r + open.g + open.b) << "a shadow falls on the floor";
    // The panel's face spans x 510..1410, y 48..280 on screen: its indigo right of the title,
    // the coin at its left, the left end of the first button.
    Color32 indigo = ui(1350, 200), coinPx = ui(510 + 110, 48 + 116), again = ui(510 + 400 - 110, 48 + 70 + 20);
    EXPECT_NEAR(indigo.r, 0x2B, 6);
    EXPECT_NEAR(coinPx.g, 0xD2, 8);
    EXPECT_NEAR(again.r, 0xFF, 8);
    EXPECT_NEAR(again.g, 0x8A, 12);
    RenderSettings::Reset();
}

// The 3D under opaque panels is not drawn at all, and the frame is the same to the last pixel.
TEST_F(RenderedUiTest, SkippingTheSceneUnderOpaquePanelsChangesNoPixel) {
    if (!Window::hasGL()) GTEST_SKIP() << "no GL";
    Camera* cam = nullptr;
    BuildLitScene(cam);
    // pos is the panel's centre in pixels from the lower left of the screen. The see-through white
    // panel must not hide the scene, because the 3D behind it still shows.
    const struct { Vector2 pos, size; Color c; float roundness, angle; } panels[] = {
        {{300, 540}, {420, 700}, palette::Indigo, 0.12f, 0},   // rounded, over floor and shadows
        {{1620, 300}, {420, 500}, palette::Orange, 0.0f, 180}, // flat, a half turn
        {{1620, 860}, {420, 300}, Color(1, 1, 1, 0.6f), 0.1f, 0},
        {{960, 980}, {500, 120}, palette::Purple, 0.5f, 8},     // tilted: covers nothing
    };
    for (const auto& p : panels) {
        Image* img = UIFactory::CreateImage("Panel", root(), p.c);
        img->setCornerRoundness(p.roundness);
        // With both anchors at the lower left corner, the positions in the table are screen
        // positions, whatever the size of the canvas.
        img->rectTransform()->SetAnchors({0, 0}, {0, 0});
        img->rectTransform()->setSizeDelta(p.size);
        img->rectTransform()->setAnchoredPosition(p.pos);
        img->rectTransform()->setLocalEulerAngles({0, 0, p.angle});
    }
    RenderServer* rs = RenderServer::Get();
    // Keeps the installed source so it can be put back after each comparison. If there were none,
    // both captures would take the same path and the test would prove nothing.
    const ScreenCoverSource source = rs->screenCoverSource();
    ASSERT_TRUE(source);
    // Runs without and with multisampling, since with 4 samples a pixel on a panel's edge can mix
    // panel and scene.
    for (int samples : {1, 4}) {
        rs->setMsaaSamples(samples);
        Frame();
        ImageData skipped = rs->CaptureScreen();
        // Read before the next frame is drawn, because that frame replaces the figures of the one
        // being tested.
        const int pieces = rs->stats().pieces;
        // Without a source nothing counts as covered, so this frame draws the whole scene and
        // serves as the reference.
        rs->setScreenCoverSource(nullptr);
        Frame();
        ImageData whole = rs->CaptureScreen();
        // Put back before the checks, so a failed assertion cannot leave later tests without the
        // source.
        rs->setScreenCoverSource(source);
        EXPECT_GT(pieces, 4) << "drawn around the two opaque panels";
        ASSERT_EQ(skipped.pixels.size(), whole.pixels.size());
        int differ = 0;
        // Each unequal pixel adds one. The comparison is exact, so a difference of one step in one
        // channel counts.
        for (std::size_t i = 0; i < whole.pixels.size(); ++i) differ += skipped.pixels[i] != whole.pixels[i];
        EXPECT_EQ(differ, 0) << "MSAA " << samples;
    }
    rs->setMsaaSamples(1);
    RenderSettings::Reset();
}

// A pad plugged in while the game runs reaches the game through the platform's event queue:
// connection, stick (up reads positive), button press for one frame, removal.
TEST_F(RenderedUiTest, PadEventsArriveThroughThePlatformQueue) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "no platform video, no event queue";
    Frame();  // opens the pad subsystem
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
    // The hidden headless window never has focus, and pads only talk to a focused one.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Zeroing the description leaves its callbacks and user data null, so the pad changes only
    // through the calls made on it below.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each button: shifting 1 by the count and subtracting 1 sets exactly that many
    // low bits. With six axes, for example, the axis mask is 0x3F.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The virtual axis and button calls take an open joystick, not a device index, so the test
    // holds a handle of its own.
    SDL_Joystick* joy = SDL_JoystickOpen(device);
    ASSERT_NE(joy, nullptr);
    // Attaching only queues an event. The pad is counted once a frame has handled it.
    Frame();
    ASSERT_EQ(Input::gamepadCount(), 1);

    // SDL reports a stick pushed up as negative, so the full -32768 must arrive as +1.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    Frame();
    EXPECT_NEAR(Input::GetGamepadAxis(0, GamepadAxis::LeftY), 1.0f, 1e-3f);
    EXPECT_TRUE(Input::GetGamepadButtonDown(0, GamepadButton::A));
    // The button is still held, so a second frame tells the two queries apart: the press has
    // passed while the held state stays true.
    Frame();
    EXPECT_FALSE(Input::GetGamepadButtonDown(0, GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(0, GamepadButton::A));

    // The test's handle is closed before the device behind it is detached.
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(device);
    Frame();
    EXPECT_EQ(Input::gamepadCount(), 0);
    // The stick was never brought back to the centre, so a zero here comes from the removal
    // itself.
    EXPECT_EQ(Input::GetGamepadAxis(0, GamepadAxis::LeftY), 0.0f);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

// Keys, mouse buttons and fingers from the platform's event queue: the back key is Escape, window
// points (y down) become screen pixels (y up), each finger gets the lowest free small id.
TEST_F(RenderedUiTest, PlatformEventsBecomeGameInput) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "no platform video, no event queue";
    Frame();
    // A failed ASSERT inside a lambda leaves only the lambda, so the test would carry on and fail
    // at its input checks too. SDL_PushEvent returns 1 when the event was queued, and 0 when a
    // filter dropped it.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    auto key = [&](Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.windowID = Window::windowId();
        push(e);
    };
    // Finger positions are fractions of the window from 0 to 1 with y down, unlike the pixel
    // positions of the mouse events.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    };

    // Each key is released before the next one is tried. With Escape still held, the second key
    // would have no fresh press to report.
    for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SCOPED_TRACE(back);
        key(SDL_KEYDOWN, back);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
        key(SDL_KEYUP, back);
        Frame();
        EXPECT_FALSE(Input::GetKey(Key::Escape));
    }

    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.windowID = Window::windowId();
    click.button.x = 300;
    click.button.y = 100;  // near the top of the window
    push(click);
    Frame();
    ASSERT_TRUE(Input::IsPointerDown(Input::MOUSE_POINTER_ID));
    EXPECT_NEAR(Input::PointerPosition(Input::MOUSE_POINTER_ID).x, 300.0f, 1.0f);
    // A click 100 below the window's top becomes y 980 counted from the bottom. The tolerance of 1
    // allows for either way of counting the edge row.
    EXPECT_NEAR(Input::PointerPosition(Input::MOUSE_POINTER_ID).y, 1080.0f - 100.0f, 1.0f);
    click.type = SDL_MOUSEBUTTONUP;
    push(click);
    Frame();
    EXPECT_FALSE(Input::IsPointerDown(Input::MOUSE_POINTER_ID));

    finger(SDL_FINGERDOWN, 900001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 900002, 0.75f, 0.25f);
    Frame();
    ASSERT_TRUE(Input::IsPointerDown(0));
    ASSERT_TRUE(Input::IsPointerDown(1));
    // The second finger at (0.75, 0.25) becomes x 0.75 * 1920 = 1440 and y (1 - 0.25) * 1080 =
    // 810.
    EXPECT_NEAR(Input::PointerPosition(1).x, 1440.0f, 1.0f);
    EXPECT_NEAR(Input::PointerPosition(1).y, 810.0f, 1.0f);
    // Both events are handled in the same frame and in this order, so id 0 is already free when
    // the new finger lands.
    finger(SDL_FINGERUP, 900001, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 900003, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(Input::IsPointerDown(0)) << "the freed id 0 goes to the next finger";
    // The x of 960 belongs to the new finger. The lifted one was at 480, so this rules out a stale
    // pointer.
    EXPECT_NEAR(Input::PointerPosition(0).x, 960.0f, 1.0f);
    finger(SDL_FINGERUP, 900002, 0.75f, 0.25f);
    finger(SDL_FINGERUP, 900003, 0.5f, 0.5f);
    Frame();
    EXPECT_FALSE(Input::IsPointerDown(0));
    EXPECT_FALSE(Input::IsPointerDown(1));
}

class ScriptRunnerTest : public RenderedUiTest {
protected:
    void SetUp() override {
        RenderedUiTest::SetUp();
        // The quit request belongs to the whole application, so one left by an earlier script
        // would otherwise still be set when this test starts.
        Application::ClearQuit();
        Image* panel = UIFactory::CreateImage("Panel", root(), palette::White);
        // Panel and button are both centred, so the button covers x 810..1110 and y 480..600. The
        // pointer test relies on this when it presses at (960, 540).
        panel->rectTransform()->setSizeDelta({800, 600});
        Button* play = UIFactory::CreateButton("Play", panel->transform(), "play", palette::Orange);
        play->rectTransform()->setSizeDelta({300, 120});
        // Each click is both counted and logged: the tests read the counter, and the scripts wait
        // for the log line.
        play->onClick.Add([this] {
            ++clicks;
            Debug::Log("Play pressed");
        });
    }
    void TearDown() override {
        Application::ClearQuit();
        RenderedUiTest::TearDown();
    }
    fs::path WriteScript(const std::string& name, const std::string& text) {
        fs::path p = OutDir() / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the script is loaded.
        std::ofstream(p) << text;
        return p;
    }
    // Runs like the game's headless script mode: fixed 1/60 s frames until done.
    void Run(ScriptRunner& r, int maxFrames = 600) {
        r.Install();
        // The limit turns a script that never ends into a failed check instead of a hang. At 1/60
        // s a frame, 600 frames are ten seconds of game time.
        for (int i = 0; i < maxFrames && !r.finished(); ++i) Frame();
        // The runner is a local object of the calling test, so it is taken out again before it
        // goes out of scope.
        r.Uninstall();
    }
    int clicks = 0;
};

TEST_F(ScriptRunnerTest, TapsAButtonAndTakesAScreenshot) {
    // Into a folder that does not exist yet.
    fs::remove_all(OutDir() / "shots");
    fs::path shot = OutDir() / "shots" / "script_shot.png";
    // The comment and the blank line must be skipped by the loader. The log check comes after the
    // wait, when the click has had time to reach the handler.
    fs::path script = WriteScript("tap.txt", "# open the game\nframes 2\n\ntap Panel/Play\nwait 0.1\n"
                                             "expect-log Play pressed\nscreenshot " + shot.string() + "\nquit\n");
    ScriptRunner runner;
    ASSERT_TRUE(runner.Load(script.string()));
    Run(runner);
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(fs::exists(shot));
    ImageData img;
    // Decoding the file shows that it was written in full, which its mere existence would not. The
    // check below makes sure no partial file stays beside it.
    EXPECT_TRUE(ImageData::LoadFile(shot.string(), img));
    EXPECT_EQ(img.width, Screen::width());
    EXPECT_FALSE(fs::exists(shot.string() + ".part"));
    EXPECT_TRUE(Application::quitRequested());
}

// A renderer that draws only on request must show each shot the frame drawing every frame shows.
// A corner square changes colour every frame, so a shot of any other frame reads differently.
TEST_F(ScriptRunnerTest, DrawingOnRequestShowsTheSameFrames) {
    if (!Window::hasGL()) GTEST_SKIP() << "no GL";
    struct Blink : Component {
        Image* image = nullptr;
        int updates = 0;
        void Update() override {
            ++updates;
            // Encodes the number of updates in two channels: red steps every frame, green every
            // eighth. Update 13 gives red 5/8 and green 1/8, and a colour repeats only after 64
            // updates.
            image->setColor(Color((updates % 8) / 8.0f, (updates / 8 % 8) / 8.0f, 0.5f, 1));
        }
    };
    // Centred 150 from the lower left with a size of 200, the square covers 50..250. That keeps it
    // clear of the panel, which starts at x 560.
    RectTransform* corner = UIFactory::CreateRect("Corner", root(), {0, 0}, {150, 150}, {200, 200});
    auto* blink = canvasGo->AddComponent<Blink>();
    // Must be set before the next frame, because Update uses the pointer without checking it.
    blink->image = UIFactory::CreateImage("Square", corner, palette::White);
    blink->image->rectTransform()->StretchToParent();
    RenderServer* rs = RenderServer::Get();
    struct Case { const char* what; const char* steps; };
    const Case cases[] = {
        {"after frames", "frames 5\nshot\n"},
        {"after a wait", "wait 0.25\nshot\n"},
        {"after a tap", "frames 3\ntap Panel/Play\nshot\n"},
        {"after a line logged in the frame", "frames 2\ntap Panel/Play\nwait-log 1 Play pressed\nexpect-log Play\nshot\n"},
        {"two shots in a row", "frames 4\nshot\nshot\nwait 0.1\nshot\n"},
    };
    // Every "shot" gets a file of its own; returns the square's colour in each.
    auto run = [&](const Case& c, bool onRequest, long long& drawn) {
        std::string text;
        std::vector<fs::path> shots;
        std::stringstream in(c.steps);
        for (std::string line; std::getline(in, line);) {
            if (line != "shot") { text += line + "\n"; continue; }
            shots.push_back(OutDir() / ("on_request_" + std::to_string(shots.size()) + ".png"));
            text += "screenshot " + shots.back().string() + "\n";
        }
        rs->setDrawOnRequest(onRequest);
        // Counting from zero makes the colour depend only on frames since the script began, so the
        // two runs of a case can be compared.
        blink->updates = 0;
        const long long before = rs->stats().frames;
        ScriptRunner runner;
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void and this
        // lambda returns the colours.
        EXPECT_TRUE(runner.LoadText(text));
        Run(runner);
        rs->setDrawOnRequest(false);
        // The frame counter keeps growing across runs, so only the difference belongs to this one.
        drawn = rs->stats().frames - before;
        EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
        std::vector<Color32> seen;
        for (const fs::path& p : shots) {
            ImageData img;
            EXPECT_TRUE(ImageData::LoadFile(p.string(), img));
            // Reads the centre of the square, 150 up from the bottom row. The files are read here
            // because the next run writes to the same names.
            seen.push_back(img.empty() ? Color32() : img.GetPixel(150, img.height - 150));
        }
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long long drawnAlways = 0, drawnOnRequest = 0;
        const std::vector<Color32> always = run(c, false, drawnAlways);
        const std::vector<Color32> onRequest = run(c, true, drawnOnRequest);
        ASSERT_EQ(always.size(), onRequest.size());
        for (std::size_t i = 0; i < always.size(); ++i) {
            // Blue is the same in every frame, so only red and green can show a difference.
            EXPECT_EQ(always[i].r, onRequest[i].r) << "shot " << i;
            EXPECT_EQ(always[i].g, onRequest[i].g) << "shot " << i;
        }
        // Drawing on request may cost at most two frames for each shot, so six for the case with
        // three. The check below demands that drawing every frame costs more, or the mode would
        // save nothing.
        EXPECT_LE(drawnOnRequest, 2 * static_cast<long long>(always.size()));
        EXPECT_GT(drawnAlways, drawnOnRequest);
    }
    // A shot nothing foresaw (here the very first line) waits for a frame drawn for it.
    long long drawn = 0;
    const std::vector<Color32> first = run({"first line", "shot\n"}, true, drawn);
    ASSERT_EQ(first.size(), 1u);
    // One update gives red 1/8, which is about 32 of 255. A shot taken a frame later would read
    // 64.
    EXPECT_NEAR(first[0].r, 32, 2);  // the first frame's colour: one update
    EXPECT_EQ(drawn, 1);
}

TEST_F(ScriptRunnerTest, PointerCommandsUseScreenPixels) {
    ScriptRunner runner;
    // The pointer moves only 5 pixels between press and release and stays on the button, so this
    // must still count as a click. The last frame gives the release time to arrive.
    ASSERT_TRUE(runner.LoadText("down 4 960 540\nframes 1\nmove 4 965 540\nup 4\nframes 1\n"));
    Run(runner);
    EXPECT_EQ(runner.exitCode(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRunnerTest, FailuresStopWithAReason) {
    struct Case { const char* what; const char* script; const char* reason; };
    // Each reason must appear in the failure text, so a message has to name the target or the log
    // line that was missing.
    const Case cases[] = {
        {"missing target", "tap Panel/Nope\nquit\n", "Panel/Nope"},
        {"hidden target", "tap Hidden\n", "Hidden"},
        {"log never written", "expect-log Nobody said this\n", "Nobody said this"},
        {"log line never came", "wait-log 0.2 Nobody came\n", "Nobody came"},
    };
    GameObject* hidden = GameObject::Create<RectTransform>("Hidden", root());
    hidden->AddComponent<Image>();
    // The object exists but is inactive, which separates this case from the missing target:
    // finding it is not enough to tap it.
    hidden->SetActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failing script requests quit itself. Without clearing the request, every case after
        // the first would pass that check on the strength of the one before.
        Application::ClearQuit();
        ScriptRunner runner;
        ASSERT_TRUE(runner.LoadText(c.script));
        Run(runner);
        EXPECT_TRUE(runner.finished());
        // A script that loads but fails while running ends with 1, while one rejected on loading
        // ends with kBadScript.
        EXPECT_EQ(runner.exitCode(), 1);
        EXPECT_NE(runner.failure().find(c.reason), std::string::npos) << runner.failure();
        EXPECT_TRUE(Application::quitRequested());
    }
    EXPECT_EQ(clicks, 0);
}

// What shows only sometimes is tapped when it shows and passed over, not failed, when it does not.
TEST_F(ScriptRunnerTest, TapIfShownTapsOnlyWhatIsShown) {
    GameObject* hidden = GameObject::Create<RectTransform>("Hidden", root());
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    ScriptRunner runner;
    // One target is hidden and one does not exist, and neither may end the script. The count of
    // one click then shows that the third line was reached and did tap.
    ASSERT_TRUE(runner.LoadText("tap-if-shown Hidden\ntap-if-shown Panel/Nope\nframes 2\ntap-if-shown Panel/Play\nframes 2\n"));
    Run(runner);
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRunnerTest, WaitLogWaitsForALineStillToCome) {
    // The second wait needs the second press: a line logged before the wait began does not count.
    ScriptRunner runner;
    // The 2 is a limit in seconds, so each wait may take up to 120 frames. Both together stay
    // within the 600 that Run allows.
    ASSERT_TRUE(runner.LoadText("tap Panel/Play\nwait-log 2 Play pressed\ntap Panel/Play\nwait-log 2 Play pressed\n"));
    Run(runner);
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptRunnerTest, BadScriptsAreRejectedWhenLoading) {
    struct Case {
        const char* script;
        const char* reason;
    } cases[] = {
        {"jump 3\n", "line 1: unknown command 'jump'"},
        {"wait\n", "wait takes one value"},
        {"down 1 2\n", "down takes ID X Y"},
        {"frames 1 2\n", "frames takes one value"},
        {"wait-log 3\n", "wait-log takes SECONDS TEXT"},
        {"type\n", "type needs an argument"},
        {"tap-if-shown\n", "tap-if-shown needs an argument"},
        // Waits that would never end, or end at once by accident.
        {"frames 1\nwait nan\n", "line 2: wait takes seconds"},
        {"wait inf\n", "wait takes seconds"},
        {"wait -0.5\n", "wait takes seconds"},
        {"wait 1e9\n", "wait takes seconds"},
        {"wait 2s\n", "wait takes seconds"},
        {"wait-log nan menu\n", "wait-log takes seconds"},
        {"frames -3\n", "frames takes a whole number"},
        {"frames 2.5\n", "frames takes a whole number"},
        {"frames 4294967296\n", "frames takes a whole number"},
        {"down 1 inf 4\n", "two finite numbers"},
        {"move x 1 2\n", "whole pointer id"},
        {"up 1.5\n", "whole pointer id"},
        {"key NoSuchKey\n", "unknown key 'NoSuchKey'"},
        {"quit now\n", "quit takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScriptRunner runner;
        EXPECT_FALSE(runner.LoadText(c.script));
        // Nothing was run here: a rejected script counts as finished at once, so a loop that waits
        // for the runner ends without a frame.
        EXPECT_TRUE(runner.finished());
        EXPECT_EQ(runner.exitCode(), ScriptRunner::kBadScript);
        EXPECT_NE(runner.failure().find(c.reason), std::string::npos) << runner.failure();
    }
    // Only a plain file of reasonable size is read: a folder reads as nothing, a device never ends.
    const fs::path big = OutDir() / "big_script.txt";
    {
        std::ofstream out(big);
        // The loop also writes a line when n equals the limit, so the file always ends up 1 to 9
        // bytes too large. With a limit of 90, for example, it would write 11 lines, or 99 bytes.
        for (unsigned long long n = 0; n <= ScriptRunner::kMaxScriptBytes; n += 9) out << "frames 1\n";  // 9 bytes a line
    }
    for (const std::string& path :
         {(OutDir() / "no_such_script.txt").string(), OutDir().string(), std::string("/dev/zero"), big.string()}) {
        SCOPED_TRACE(path);
        ScriptRunner runner;
        EXPECT_FALSE(runner.Load(path));
        EXPECT_EQ(runner.exitCode(), ScriptRunner::kBadScript);
        EXPECT_NE(runner.failure().find("cannot read script"), std::string::npos) << runner.failure();
    }
}

TEST_F(ScriptRunnerTest, KeyPressLastsOneFrame) {
    struct Watch : Component {
        int downs = 0, ups = 0;
        void Update() override {
            downs += Input::GetKeyDown(Key::Escape) ? 1 : 0;
            ups += Input::GetKeyUp(Key::Escape) ? 1 : 0;
        }
    };
    auto* w = canvasGo->AddComponent<Watch>();
    ScriptRunner runner;
    // The script has no release command, so the single release counted below must come from the
    // key command itself.
    ASSERT_TRUE(runner.LoadText("key Escape\nframes 2\n"));
    Run(runner);
    EXPECT_EQ(w->downs, 1);
    EXPECT_EQ(w->ups, 1);
    EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(ScriptRunnerTest, TypeWritesTheRestOfTheLineIntoTheTappedField) {
    GameObject* go = GameObject::Create<RectTransform>("Field", root());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setSizeDelta({400, 80});
    rt->setAnchoredPosition({0, -300});
    go->AddComponent<Image>();
    auto* field = go->AddComponent<InputField>();
    GameObject* t = GameObject::Create<RectTransform>("Text", rt);
    // The field shows its text through a separate child object, which has to be connected by hand
    // when the field is built without the factory.
    field->textComponent = t->AddComponent<Text>();
    ScriptRunner runner;
    // The tap comes first because typing goes to the field that has the focus. The text contains a
    // space, which shows that the rest of the line is taken whole and not just its first word.
    ASSERT_TRUE(runner.LoadText("tap Field\ntype Blue Cap\nframes 2\n"));
    Run(runner);
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    EXPECT_EQ(field->text(), "Blue Cap");
}

}  // namespace uitest
