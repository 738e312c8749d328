/*
 * Renders small known scenes and compares single pixels with colours worked out from the scene's
 * geometry. A test places a camera and flat quads, draws either into a RenderTexture or through
 * RenderServer at the current screen size, and reads the result back as an ImageData. Image row 0
 * is the top of the picture while world y points up, so expected positions are flipped against the
 * scene. The fixture resets the engine around each test, so created objects are not deleted here,
 * but the render server is shared, so a test that changes its sample count or adds overlay passes
 * must undo that itself.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "render/RenderTestSupport.h"

using namespace engine;
using rendertest::GLTest;

namespace {

// Alpha is not compared, so a pixel with the right colour and a different alpha still matches. The
// tolerance is inclusive and per channel: with 3, a red of 252 matches 255 and 251 does not.
bool Near(Color32 a, Color32 b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string Str(Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + ")";
}

// Sets just the transform and the clear colour. Projection, viewport, depth and target keep the
// engine's defaults, so callers that need exact pixel positions switch to orthographic themselves.
Camera* MakeCamera(Vector3 pos, Vector3 euler, Color clear) {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->setPosition(pos);
    go->transform()->setEulerAngles(euler);
    auto* cam = go->AddComponent<Camera>();
    cam->backgroundColor = clear;
    return cam;
}

// A flat quad facing a camera at the origin that looks along +z.
GameObject* FlatQuad(Color c, Vector3 pos, Vector3 scale, const char* shader = "Unlit/Color") {
    GameObject* go = GameObject::Create("Quad");
    go->transform()->setPosition(pos);
    go->transform()->setLocalScale(scale);
    go->AddComponent<MeshFilter>(Mesh::Primitive(PrimitiveType::Quad));
    // The material is created per quad, so a texture set through sharedMaterial on one quad does
    // not show up on another.
    go->AddComponent<MeshRenderer>(Material::Create(c, shader));
    return go;
}

TEST_F(GLTest, RenderTextureReadsBackClearColour) {
    // Width and height differ so that a swap of the two would fail the size checks.
    auto rt = RenderTexture::Create(64, 32);
    ASSERT_NE(rt->framebufferId(), 0u);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, Color32(63, 162, 255, 255).ToColor());
    cam->setTargetTexture(rt);
    cam->Render();
    ImageData img = rt->ReadPixels();
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 32);
    // Two opposite corners and the centre: (63, 31) is the last valid pixel of a 64 x 32 image.
    // The tolerance of 1 leaves room for rounding from bytes to floats and back.
    for (auto [x, y] : {std::pair{0, 0}, {63, 31}, {32, 16}})
        EXPECT_TRUE(Near(img.GetPixel(x, y), Color32(63, 162, 255, 255), 1)) << Str(img.GetPixel(x, y));
}

TEST_F(GLTest, ReadBackIsUprightAndUnmirrored) {
    // Red above, green to the right, both unlit, on a black background.
    auto rt = RenderTexture::Create(100, 100);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, Color::black());
    cam->orthographic = true;
    // The view runs from -1 to 1 both ways on a square target, so 100 pixels cover 2 units and one
    // unit is 50 pixels.
    cam->orthographicSize = 1.0f;
    cam->setTargetTexture(rt);
    // Covers x -1 to 1 and y 0 to 1, which is the full width of image rows 0 to 49.
    FlatQuad(Color::red(), {0, 0.5f, 5}, {2, 1, 1});
    // Covers x 0 to 1 and y -1 to 0, which is columns 50 to 99 of rows 50 to 99. The bottom left
    // quarter stays clear, so a mirrored picture swaps the last two probes and a flipped one fails
    // the first.
    FlatQuad(Color::green(), {0.5f, -0.5f, 5}, {1, 1, 1});
    cam->Render();
    ImageData img = rt->ReadPixels();
    // Probe rows count down from the top, and the points lie well inside their areas so that edge
    // rasterisation cannot affect them.
    struct Probe { int x, y; Color32 want; const char* where; } probes[] = {
        {50, 10, {255, 0, 0, 255}, "top is red"},
        {75, 75, {0, 255, 0, 255}, "bottom right is green"},
        {25, 75, {0, 0, 0, 255}, "bottom left is clear"},
    };
    for (const auto& p : probes) EXPECT_TRUE(Near(img.GetPixel(p.x, p.y), p.want)) << p.where << " " << Str(img.GetPixel(p.x, p.y));

    // The same through the screen path and CaptureScreen.
    cam->setTargetTexture(nullptr);
    // The screen gets the size of the texture, so the same probe positions hold for both paths.
    Screen::SetResolution(100, 100);
    RenderServer::Get()->RenderFrame();
    ImageData shot = RenderServer::Get()->CaptureScreen();
    ASSERT_EQ(shot.width, 100);
    for (const auto& p : probes) EXPECT_TRUE(Near(shot.GetPixel(p.x, p.y), p.want)) << "screen: " << p.where;
    // A partial read-back takes its rectangle from the bottom-left.
    ImageData corner = rt->ReadPixels({50, 0, 50, 50});
    // The rectangle is the lower right quarter, which is green; counted from the top it would be
    // red. Its pixel (25, 25) is pixel (75, 75) of the whole image.
    EXPECT_EQ(corner.width, 50);
    EXPECT_TRUE(Near(corner.GetPixel(25, 25), Color32(0, 255, 0, 255)));
}

TEST_F(GLTest, TextureUploadKeepsImageTopAtTop) {
    ImageData img(2, 2);
    // Row 0 is red and row 1 is blue, so the two rows tell which way up the texture ends.
    img.SetPixel(0, 0, {255, 0, 0, 255});
    img.SetPixel(1, 0, {255, 0, 0, 255});
    img.SetPixel(0, 1, {0, 0, 255, 255});
    img.SetPixel(1, 1, {0, 0, 255, 255});
    // Point filtering keeps the two rows from blending where the 2 x 2 image is stretched over 40
    // x 40 pixels.
    auto tex = Texture2D::FromImage(img, {FilterMode::Point});
    ASSERT_NE(tex->glId(), 0u);
    EXPECT_EQ(tex->GetPixels(), nullptr);  // not kept unless asked
    // Compares the whole buffer, so the read-back must return rows in the same top-first order as
    // the image that went in.
    EXPECT_EQ(tex->ReadBack().pixels, img.pixels);

    auto rt = RenderTexture::Create(40, 40);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, Color::black());
    cam->orthographic = true;
    cam->orthographicSize = 1.0f;
    cam->setTargetTexture(rt);
    // Two units square fills the view exactly: image row 0 lands on target rows 0 to 19 and image
    // row 1 on rows 20 to 39.
    GameObject* q = FlatQuad(Color::white(), {0, 0, 5}, {2, 2, 1});
    q->GetComponent<MeshRenderer>()->sharedMaterial()->setMainTexture(tex);
    cam->Render();
    ImageData out = rt->ReadPixels();
    EXPECT_TRUE(Near(out.GetPixel(20, 5), Color32(255, 0, 0, 255))) << Str(out.GetPixel(20, 5));
    EXPECT_TRUE(Near(out.GetPixel(20, 35), Color32(0, 0, 255, 255))) << Str(out.GetPixel(20, 35));

    // Updating a region: the top-left pixel turns green.
    ImageData g(1, 1, Color32(0, 255, 0, 255));
    tex->UpdateRegion(0, 0, g);
    // The pixel below must still be blue. If the region were counted from the bottom, (0, 1) would
    // have turned green instead.
    EXPECT_EQ(tex->ReadBack().GetPixel(0, 0), Color32(0, 255, 0, 255));
    EXPECT_EQ(tex->ReadBack().GetPixel(0, 1), Color32(0, 0, 255, 255));
}

// Textures and sprites made straight from PNG and JPEG files draw the files' colours; missing or
// damaged files give no texture instead of a crash.
TEST_F(GLTest, TexturesAndSpritesComeFromImageFiles) {
    const std::string dir = std::string(CP_BINARY_DIR) + "/";
    ImageData stripes(4, 4);
    // Rows 0 and 1 get the first colour and rows 2 and 3 the second, which makes a file loaded
    // upside down visible.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) stripes.SetPixel(x, y, y < 2 ? Color32(255, 90, 78, 255) : Color32(63, 162, 255, 255));
    ASSERT_TRUE(stripes.SavePNG(dir + "render_test_stripes.png"));
    ImageData green(16, 16, Color32(53, 208, 138, 255));
    auto jpg = green.EncodeJPG(95);
    {
        // The file is closed before Texture2D::Load opens it, otherwise buffered bytes might not
        // have reached the disk yet.
        std::FILE* f = std::fopen((dir + "render_test_green.jpg").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(jpg.data(), 1, jpg.size(), f);
        std::fclose(f);
    }
    auto png = Texture2D::Load(dir + "render_test_stripes.png", {FilterMode::Point});
    auto jpeg = Texture2D::Load(dir + "render_test_green.jpg");
    ASSERT_TRUE(png && jpeg);
    EXPECT_EQ(png->width(), 4);
    EXPECT_EQ(jpeg->height(), 16);
    auto sprite = Sprite::Create(png);
    // A sprite made without a rectangle spans the whole texture.
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(sprite->texture(), png);

    // At 80 x 40 the view is 4 units wide and 2 high, so one unit is 20 pixels. The quad at x -1
    // fills columns 0 to 39 and the one at x 1 fills columns 40 to 79.
    auto rt = RenderTexture::Create(80, 40);
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, Color::black());
    cam->orthographic = true;
    cam->orthographicSize = 1.0f;
    cam->setTargetTexture(rt);
    FlatQuad(Color::white(), {-1, 0, 5}, {2, 2, 1})->GetComponent<MeshRenderer>()->sharedMaterial()->setMainTexture(png);
    FlatQuad(Color::white(), {1, 0, 5}, {2, 2, 1})->GetComponent<MeshRenderer>()->sharedMaterial()->setMainTexture(jpeg);
    cam->Render();
    ImageData out = rt->ReadPixels();
    // Each of the four file rows is 10 pixels high here, so row 8 shows file row 0 and row 32
    // shows file row 3.
    EXPECT_TRUE(Near(out.GetPixel(20, 8), Color32(255, 90, 78, 255))) << "file's top row on top " << Str(out.GetPixel(20, 8));
    EXPECT_TRUE(Near(out.GetPixel(20, 32), Color32(63, 162, 255, 255))) << Str(out.GetPixel(20, 32));
    // JPEG is lossy even at quality 95, hence the wider tolerance.
    EXPECT_TRUE(Near(out.GetPixel(60, 20), Color32(53, 208, 138, 255), 8)) << Str(out.GetPixel(60, 20));

    {
        std::FILE* f = std::fopen((dir + "render_test_damaged.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        auto bytes = stripes.EncodePNG();
        // The start of the file is still a proper PNG header, so the loader has to notice the
        // damage while decoding.
        std::fwrite(bytes.data(), 1, bytes.size() / 3, f);  // cut short
        std::fclose(f);
    }
    EXPECT_EQ(Texture2D::Load(dir + "render_test_damaged.png"), nullptr);
    EXPECT_EQ(Texture2D::Load(dir + "render_test_missing.png"), nullptr);
    for (const char* n : {"render_test_stripes.png", "render_test_green.jpg", "render_test_damaged.png"})
        std::remove((dir + n).c_str());
}

// Opaque pieces are drawn nearest first, and materials that clip by alpha get the shader that may
// discard: the picture must not depend on either, whichever order the pieces were made in.
TEST_F(GLTest, NearerPiecesHideFartherOnesAndClippedMaterialsCutOut) {
    Screen::SetResolution(100, 100);
    ImageData halves(2, 1);
    // Both pixels are white and differ in alpha alone, so the texture leaves the quad's own colour
    // unchanged.
    halves.SetPixel(0, 0, Color32(255, 255, 255, 0));
    halves.SetPixel(1, 0, Color32(255, 255, 255, 255));
    TextureOptions point;
    point.filter = FilterMode::Point;
    auto cutTexture = Texture2D::FromImage(halves, point);
    for (const char* shader : {"Unlit/Color", "Toon"}) {
        for (bool nearFirst : {true, false}) {
            SCOPED_TRACE(std::string(shader) + (nearFirst ? ", near made first" : ", far made first"));
            // Four combinations run in one test, and without this reset the quads and cameras of
            // the previous one would still be in the picture.
            Engine::Get().Reset();
            Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0}, Color::black());
            cam->orthographic = true;
            cam->orthographicSize = 1.0f;
            // The light is there for the lit shader; with shadows off, the near quad cannot darken
            // the far one.
            GameObject::Create("Sun")->AddComponent<Light>()->shadows = LightShadows::None;
            auto nearQuad = [&] { return FlatQuad(Color::green(), {0, 0, 3}, {2, 2, 1}, shader); };
            auto farQuad = [&] { return FlatQuad(Color::red(), {0, 0, 6}, {2, 2, 1}, shader); };
            // The near quad is made exactly once, before or after the far one. Its z of 3 against
            // 6 decides what is in front, so the expected picture is the same both ways.
            GameObject* front = nearFirst ? nearQuad() : nullptr;
            farQuad();
            if (!front) front = nearQuad();
            // Half the near quad is clear below the clip alpha: the far one shows through there only.
            auto mat = front->GetComponent<MeshRenderer>()->sharedMaterial();
            mat->setMainTexture(cutTexture);
            // Alpha 0 falls below the threshold of 0.5 and alpha 1 lies above it, so exactly one
            // half is cut away.
            mat->SetFloat("_Clipped", 0.5f);
            RenderServer::Get()->RenderFrame();
            ImageData shot = RenderServer::Get()->CaptureScreen();
            // One sample from the middle of each half of the quad.
            Color32 a = shot.GetPixel(25, 50), b = shot.GetPixel(75, 50);
            // The test does not fix which side is cut: a becomes the red sample if there is one.
            // If both halves were green, a would stay green and the first check would fail.
            if (a.g > a.r) std::swap(a, b);
            // Compares channels by ratio because the lit shader changes brightness, which rules
            // out exact colours.
            EXPECT_GT(a.r, 2 * a.g) << "cut out: the far quad shows " << Str(a);
            EXPECT_GT(b.g, 2 * b.r) << "the near quad hides the far one " << Str(b);
        }
    }
}

TEST_F(GLTest, CullingMaskDepthOrderAndViewportRect) {
    Screen::SetResolution(100, 100);
    Camera* back = MakeCamera({0, 0, 0}, {0, 0, 0}, Color::black());
    back->orthographic = true;
    back->orthographicSize = 1.0f;
    // Clears bit 5 and leaves the other layers visible, so this camera skips the quad that is put
    // on layer 5.
    back->cullingMask = ~(1 << 5);
    GameObject* hidden = FlatQuad(Color::red(), {0, 0, 5}, {2, 2, 1});
    hidden->setLayer(5);
    // A second camera drawn later into the right half, keeping colour and clearing depth.
    Camera* front = MakeCamera({0, 0, 0}, {0, 0, 0}, Color::white());
    front->orthographic = true;
    front->orthographicSize = 1.0f;
    // A higher depth draws later, so this camera's output stays on top in its rectangle.
    front->depth = 1;
    // The right half of the screen, columns 50 to 99. The quad is wider than this narrow view, so
    // the white background is fully hidden there.
    front->rect = Rect(0.5f, 0, 0.5f, 1);
    front->clearFlags = CameraClearFlags::SolidColor;
    RenderServer::Get()->RenderFrame();
    ImageData shot = RenderServer::Get()->CaptureScreen();
    // Column 20 lies outside the front camera's rectangle and shows what the back camera left.
    EXPECT_TRUE(Near(shot.GetPixel(20, 50), Color32(0, 0, 0, 255))) << "layer 5 is culled: " << Str(shot.GetPixel(20, 50));
    EXPECT_TRUE(Near(shot.GetPixel(80, 50), Color32(255, 0, 0, 255))) << "front camera sees layer 5";
    EXPECT_EQ(RenderServer::Get()->stats().cameras, 2);
    // Front camera drawn first when its depth is lower: the back camera then covers... only its own area.
    front->depth = -1;
    // The back camera now draws last. Limited to the left half, its clear must not wipe the red
    // that the front camera drew on the right.
    back->rect = Rect(0, 0, 0.5f, 1);
    RenderServer::Get()->RenderFrame();
    shot = RenderServer::Get()->CaptureScreen();
    EXPECT_TRUE(Near(shot.GetPixel(80, 50), Color32(255, 0, 0, 255)));
}

TEST_F(GLTest, OverlayPassesRunInOrderWith2DStateAndCanBeRemoved) {
    Screen::SetResolution(64, 48);
    MakeCamera({0, 0, 0}, {0, 0, 0}, Color::black());
    std::vector<int> calls;
    bool depthOff = false, blendOn = false;
    int sizeW = 0, sizeH = 0;
    auto* rs = RenderServer::Get();
    // Passes are added as 20, 10, 15, so the expected 10, 15, 20 can come only from their order
    // numbers.
    int late = rs->AddOverlayPass(20, [&](int, int) { calls.push_back(20); });
    int early = rs->AddOverlayPass(10, [&](int w, int h) {
        calls.push_back(10);
        // Reads the state as it was on entry, before this pass changes it below.
        depthOff = !glIsEnabled(GL_DEPTH_TEST);
        blendOn = glIsEnabled(GL_BLEND);
        sizeW = w;
        sizeH = h;
        glEnable(GL_DEPTH_TEST);  // must not leak into the next pass
    });
    // Runs right after the pass that enabled the depth test and must find it disabled again. It
    // then throws, and the pass with order 20 still has to run.
    int throwing = rs->AddOverlayPass(15, [&](int, int) {
        calls.push_back(15);
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        throw std::runtime_error("ui fault");
    });
    rs->RenderFrame();
    EXPECT_EQ(calls, (std::vector<int>{10, 15, 20}));
    EXPECT_TRUE(depthOff);
    EXPECT_TRUE(blendOn);
    EXPECT_EQ(sizeW, 64);
    EXPECT_EQ(sizeH, 48);
    // The passes capture local variables by reference and the server outlives the test, so all of
    // them must be removed before it returns.
    rs->RemoveOverlayPass(early);
    rs->RemoveOverlayPass(throwing);
    calls.clear();
    rs->RenderFrame();
    // Removing two passes leaves the third registered and working.
    EXPECT_EQ(calls, (std::vector<int>{20}));
    rs->RemoveOverlayPass(late);
}

TEST_F(GLTest, OverlayDrawsOnTopOfCameras) {
    Screen::SetResolution(32, 32);
    MakeCamera({0, 0, 0}, {0, 0, 0}, Color::black());
    auto* rs = RenderServer::Get();
    int h = rs->AddOverlayPass(0, [](int w, int hh) {
        // glClear respects the scissor box, so just columns 0 to 15 of 32 turn yellow.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, w / 2, hh);  // left half
        glClearColor(1, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    rs->RenderFrame();
    ImageData shot = rs->CaptureScreen();
    rs->RemoveOverlayPass(h);
    // Column 4 shows the overlay's yellow, and column 28 keeps the black that the camera cleared
    // to.
    EXPECT_TRUE(Near(shot.GetPixel(4, 16), Color32(255, 255, 0, 255)));
    EXPECT_TRUE(Near(shot.GetPixel(28, 16), Color32(0, 0, 0, 255)));
}

TEST_F(GLTest, SkyboxClearDrawsTheSkyGradient) {
    RenderSettings::Reset();
    auto rt = RenderTexture::Create(32, 64);
    Camera* cam = MakeCamera({0, 1, 0}, {-60, 0, 0}, Color::black());  // the top edge looks straight up
    // The vertical field of view reaches 30 degrees above the view direction, and 60 + 30 gives
    // the 90 degrees of the top row.
    cam->fieldOfView = 60;
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->setTargetTexture(rt);
    cam->Render();
    Color32 top = rt->ReadPixels().GetPixel(16, 0);
    EXPECT_TRUE(Near(top, Color32::FromColor(RenderSettings::skyTopColor), 4)) << Str(top);
    cam->transform()->setEulerAngles({0, 0, 0});  // level: the horizon across the middle
    cam->Render();
    ImageData level = rt->ReadPixels();
    // Row 32 of 64 touches the horizon but its centre is half a pixel off, so the tolerance is a
    // little wider.
    EXPECT_TRUE(Near(level.GetPixel(16, 32), Color32::FromColor(RenderSettings::skyHorizonColor), 6))
        << Str(level.GetPixel(16, 32));
    // Above the horizon is bluer than below it.
    EXPECT_GT(level.GetPixel(16, 5).b - level.GetPixel(16, 5).r, level.GetPixel(16, 60).b - level.GetPixel(16, 60).r);
}

// The look test: lit toy primitives on a floor with soft shadows and a little fog, written to
// the build folder as render_test_scene.png.
TEST_F(GLTest, ToonSceneWithShadowsAndFog) {
    Screen::SetResolution(960, 540);
    RenderServer::Get()->setMsaaSamples(4);
    RenderSettings::Reset();
    RenderSettings::fog = true;
    // The fog has the colour of the camera's background, so distant floor fades into it without a
    // visible edge.
    RenderSettings::fogColor = Color(0.80f, 0.86f, 0.96f);
    RenderSettings::fogStartDistance = 14;
    RenderSettings::fogEndDistance = 60;

    Camera* cam = MakeCamera({0, 7.5f, -6.5f}, {0, 0, 0}, Color(0.80f, 0.86f, 0.96f));
    // Replaces the zero rotation given at creation; the camera looks down at the middle of the
    // group.
    cam->transform()->LookAt(Vector3{0, 0.6f, 1.5f});
    cam->gameObject()->setTag("MainCamera");
    cam->fieldOfView = 50;

    GameObject* lightGo = GameObject::Create("Sun");
    lightGo->transform()->setEulerAngles({50, -35, 0});
    auto* sun = lightGo->AddComponent<Light>();
    sun->color = Color(1.0f, 0.97f, 0.92f);
    sun->intensity = 1.0f;

    GameObject* floor = CreatePrimitive(PrimitiveType::Plane, "Floor", Color32(242, 226, 190, 255).ToColor());
    floor->transform()->setLocalScale({8, 1, 8});
    GameObject* rim = CreatePrimitive(PrimitiveType::RoundedBox, "Rim", Color32(190, 160, 120, 255).ToColor());
    rim->transform()->setPosition({0, 0.25f, 6});
    rim->transform()->setLocalScale({14, 0.5f, 0.8f});

    const Color32 seats[] = {{255, 90, 78, 255}, {63, 162, 255, 255}, {53, 208, 138, 255}, {255, 196, 61, 255}};
    struct Piece { PrimitiveType type; Vector3 pos; Vector3 scale; } pieces[] = {
        {PrimitiveType::RoundedBox, {-3.6f, 0.75f, 0.5f}, {1.5f, 1.5f, 1.5f}},
        {PrimitiveType::Sphere, {-1.2f, 0.8f, 0.2f}, {1.6f, 1.6f, 1.6f}},
        {PrimitiveType::Capsule, {1.2f, 1.0f, 0.4f}, {1, 1, 1}},
        {PrimitiveType::Cylinder, {3.6f, 0.75f, 0.6f}, {1.2f, 0.75f, 1.2f}},
    };
    // Pieces and colours are paired by index, so both arrays need four entries. The sphere at
    // index 1 gets the blue that is checked below.
    for (int i = 0; i < 4; ++i) {
        GameObject* p = CreatePrimitive(pieces[i].type, "Seat" + std::to_string(i + 1), seats[i].ToColor());
        p->transform()->setPosition(pieces[i].pos);
        p->transform()->setLocalScale(pieces[i].scale);
    }
    GameObject* cone = CreatePrimitive(PrimitiveType::Cone, "Cone", seats[0].ToColor());
    cone->transform()->setPosition({0, 0.6f, 3.2f});
    cone->transform()->setLocalScale({1.2f, 1.2f, 1.2f});
    GameObject* box = CreatePrimitive(PrimitiveType::Box, "Crate", Color32(123, 97, 255, 255).ToColor());
    box->transform()->setPosition({-2.4f, 0.5f, 3.4f});
    box->transform()->setEulerAngles({0, 30, 0});

    Engine::Get().Frame(1.0f / 60);  // starts the components and renders through the server
    ImageData shot = RenderServer::Get()->CaptureScreen();
    // Restored at once, before an assertion can leave the test, because later tests share the
    // server.
    RenderServer::Get()->setMsaaSamples(1);
    std::string path = std::string(CP_BINARY_DIR) + "/render_test_scene.png";
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(shot.SavePNG(path));

    // The sphere's top-left shows the seat colour brightly; the floor right behind-right of a
    // piece (away from the sun) is darker than open floor.
    auto at = [&](Vector3 world) {
        Vector3 sp = cam->WorldToScreenPoint(world);
        // Screen points count y from the bottom and image rows from the top: y 0 becomes row 539
        // at a height of 540.
        return shot.GetPixel(static_cast<int>(sp.x), shot.height - 1 - static_cast<int>(sp.y));
    };
    // The point lies inside the sphere, 0.5 above its centre and slightly towards the camera, so
    // its pixel falls on the upper front surface.
    Color32 sphere = at({-1.2f, 1.3f, 0.0f});
    EXPECT_GT(sphere.b, 150) << "sphere is blue " << Str(sphere);
    EXPECT_GT(sphere.b, sphere.r + 60);
    Vector3 toSun = -lightGo->transform()->forward();
    // Drops the height from the direction to the sun and steps 1.4 units the other way from the
    // sphere's foot. With the sun 50 degrees up, the shadow of a sphere of radius 0.8 reaches
    // about 1.7 units out, so the spot is inside it.
    Vector3 shadowSpot = Vector3{-1.2f, 0, 0.2f} - Vector3{toSun.x, 0, toSun.z}.normalized() * 1.4f;
    Color32 shaded = at(shadowSpot);
    Color32 open = at({0.0f, 0.0f, -2.5f});
    // The margin of 60 is on the sum of three channels, about 20 for each.
    EXPECT_LT(shaded.r + shaded.g + shaded.b + 60, open.r + open.g + open.b)
        << "shadow " << Str(shaded) << " vs open floor " << Str(open);
    EXPECT_GT(RenderServer::Get()->stats().shadowDrawCalls, 0);
    // The settings are static, so the fog would otherwise carry over into later tests.
    RenderSettings::Reset();
}

}  // namespace
