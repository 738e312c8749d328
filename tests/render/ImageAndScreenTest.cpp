/*
 * Checks pictures in memory, the screen's usable area, sprite coordinates, frame pacing and a
 * frame run with no GL. The picture tests mostly start from one small known image, send it through
 * encoding, a file, a flip or a copy, and compare the pixels that come back. Screen resolution,
 * insets and the target frame rate are shared by the whole process, so the tests that change them
 * put them back at the end. The no-GL frame runs in a child process and reports through its exit
 * code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/platform/FrameLimiter.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageData.h"
#include "engine/render/RenderServer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// All eight pixels differ, so a swapped row, column or colour channel changes the result. The
// bottom row also has alpha 0 and 128, which shows whether alpha survives a round trip.
ImageData Checker() {
    // 4x2: top row red, green, blue, white; bottom row transparent black, then greys.
    ImageData img(4, 2);
    const Color32 top[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    const Color32 bottom[] = {{0, 0, 0, 0}, {64, 64, 64, 255}, {128, 128, 128, 255}, {192, 192, 192, 128}};
    for (int x = 0; x < 4; ++x) {
        img.SetPixel(x, 0, top[x]);
        img.SetPixel(x, 1, bottom[x]);
    }
    return img;
}

TEST(ImageData, PngRoundTripIsExactAndKeepsRowOrder) {
    ImageData img = Checker();
    std::vector<std::uint8_t> png = img.EncodePNG();
    // A PNG file opens with an eight-byte signature whose second byte is 'P', so a longer result
    // holds more than the signature.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    ImageData back;
    ASSERT_TRUE(ImageData::Decode(png, back));
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, img.pixels);
}

TEST(ImageData, JpegRoundTripIsClose) {
    ImageData img(16, 16, Color32(255, 90, 78, 255));
    auto jpg = img.EncodeJPG(95);
    ASSERT_GT(jpg.size(), 2u);
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    ImageData back;
    ASSERT_TRUE(ImageData::Decode(jpg, back));
    Color32 c = back.GetPixel(8, 8);
    // JPEG is lossy, so even a flat colour may come back a few steps off. It stores no alpha
    // either, so the 255 checked below is filled in by decoding.
    EXPECT_NEAR(c.r, 255, 6);
    EXPECT_NEAR(c.g, 90, 6);
    EXPECT_NEAR(c.b, 78, 6);
    EXPECT_EQ(c.a, 255);
}

TEST(ImageData, BadInputIsRejectedWithoutCrash) {
    ImageData out;
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(ImageData::Decode(junk, sizeof junk, out));
    EXPECT_FALSE(ImageData::Decode(nullptr, 0, out));
    EXPECT_FALSE(ImageData::LoadFile("/nonexistent/file.png", out));
    EXPECT_TRUE(ImageData().EncodePNG().empty());
    EXPECT_EQ(Checker().GetPixel(9, 0).a, 0);  // out of range reads transparent
}

// An uncompressed TGA header declaring w x h true-colour pixels, followed by `body` bytes of them.
std::vector<std::uint8_t> Tga(int w, int h, std::size_t body) {
    // The size fields are two bytes each, low byte first: a height of 4097 is 0x1001 and is
    // written as 0x01, 0x10. The header is 18 bytes, and the body is appended after it.
    std::vector<std::uint8_t> t = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(w & 0xff),
                                   static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(h & 0xff),
                                   static_cast<std::uint8_t>(h >> 8), 32, 8};
    t.resize(t.size() + body, 0x7f);
    return t;
}

// A few header bytes must not make the decoder reserve gigabytes: the declared size is checked first.
TEST(ImageData, APictureDeclaringMoreThanTheGameReadsIsRefusedBeforeDecoding) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool decodes;
    };
    std::ifstream f(std::string(CP_TEST_DATA_DIR) + "/fuzz/image/tga-declaring-gigabytes.tga", std::ios::binary);
    const std::vector<std::uint8_t> found((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that failed to open would give no bytes, and no bytes are refused too, so the first
    // case would pass without testing anything.
    ASSERT_FALSE(found.empty());
    // The last case carries all its 8 * 8 * 4 = 256 bytes of pixels. It shows that the header
    // built by Tga is acceptable in itself, so the refusals above it don't come from a malformed
    // header.
    const Case cases[] = {
        {"the fuzzer's 17 bytes, 15104 x 24783", found, false},
        {"one row past the limit", Tga(4096, 4097, 64), false},
        {"wider than any side the game draws", Tga(9000, 1, 64), false},
        {"a small whole picture", Tga(8, 8, 8 * 8 * 4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageData out;
        EXPECT_EQ(ImageData::Decode(c.bytes, out), c.decodes);
        EXPECT_EQ(out.empty(), !c.decodes);
    }
}

TEST(ImageData, FileSaveAndLoad) {
    std::string path = std::string(CP_BINARY_DIR) + "/render_test_roundtrip.png";
    ASSERT_TRUE(Checker().SavePNG(path));
    ImageData back;
    ASSERT_TRUE(ImageData::LoadFile(path, back));
    EXPECT_EQ(back.pixels, Checker().pixels);
    std::remove(path.c_str());
}

TEST(ImageData, ResizeBilinear) {
    // Uniform colour stays uniform; a two-colour image blends at the seam and keeps its ends.
    ImageData flat(10, 10, Color32(10, 20, 30, 255));
    flat.Resize(800, 800);
    EXPECT_EQ(flat.width, 800);
    EXPECT_EQ(flat.GetPixel(799, 0), Color32(10, 20, 30, 255));

    ImageData two(2, 1);
    two.SetPixel(0, 0, Color32(0, 0, 0, 255));
    two.SetPixel(1, 0, Color32(200, 200, 200, 255));
    ImageData wide = two.Resized(8, 1);
    EXPECT_EQ(wide.GetPixel(0, 0).r, 0);
    EXPECT_EQ(wide.GetPixel(7, 0).r, 200);
    // Neighbours may be equal near the ends, but brightness must not drop from left to right.
    for (int x = 1; x < 8; ++x) EXPECT_GE(wide.GetPixel(x, 0).r, wide.GetPixel(x - 1, 0).r);
}

TEST(ImageData, FlipAndBlit) {
    ImageData img = Checker();
    img.FlipVertically();
    // With a height of 2 the flip sends row 0 to row 1, so the red corner moves down and stays in
    // column 0.
    EXPECT_EQ(img.GetPixel(0, 1), Color32(255, 0, 0, 255));
    ImageData dst(3, 3, Color32(0, 0, 0, 255));
    dst.Blit(Checker(), 2, 2);  // clipped to one pixel
    EXPECT_EQ(dst.GetPixel(2, 2), Color32(255, 0, 0, 255));
    EXPECT_EQ(dst.GetPixel(1, 1), Color32(0, 0, 0, 255));
}

TEST(Screen, SafeAreaFollowsInsetsAndResolution) {
    Screen::SetResolution(1000, 500);
    Screen::ClearSafeAreaInsets();
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1000, 500));
    unsigned v = Screen::version();
    Screen::SetSafeAreaInsets(44, 21, 0, 0);  // a notch on the left, home bar at the bottom
    EXPECT_GT(Screen::version(), v);
    // The insets are left, bottom, right, top in pixels: 1000 - 44 = 956 wide and 500 - 21 = 479
    // high. They don't scale with the resolution, so at 2000 x 1000 the same 44 and 21 come off.
    EXPECT_EQ(Screen::safeArea(), Rect(44, 21, 956, 479));
    Screen::SetResolution(2000, 1000);
    EXPECT_EQ(Screen::safeArea(), Rect(44, 21, 1956, 979));
    // Insets larger than the screen leave an empty area, never a negative one.
    Screen::SetSafeAreaInsets(3000, 0, 3000, 0);
    EXPECT_GE(Screen::safeArea().width, 0.0f);
    Screen::ClearSafeAreaInsets();
    Screen::SetResolution(1280, 720);
}

TEST(Sprite, UvAndBorderInTexturePixels) {
    auto tex = Texture2D::FromImage(ImageData(200, 100));
    auto whole = Sprite::Create(tex);
    EXPECT_EQ(whole->rect(), Rect(0, 0, 200, 100));
    auto s = Sprite::Create(tex, Rect(50, 0, 100, 50), {0.5f, 0.5f}, 100, {10, 5, 20, 15});
    Rect uv = s->uvRect();
    // The rect is divided by the 200 x 100 texture: 50 / 200 = 0.25 for x, 100 / 200 = 0.5 for the
    // width, 50 / 100 = 0.5 for the height.
    EXPECT_FLOAT_EQ(uv.x, 0.25f);
    EXPECT_FLOAT_EQ(uv.width, 0.5f);
    EXPECT_FLOAT_EQ(uv.height, 0.5f);
    Vector4 in = s->innerUV();
    // The border is left, bottom, right, top, measured inward from the sprite's own edges: (50 +
    // 10) / 200 = 0.30, 5 / 100 = 0.05, (150 - 20) / 200 = 0.65 and (50 - 15) / 100 = 0.35.
    EXPECT_FLOAT_EQ(in.x, 0.30f);
    EXPECT_FLOAT_EQ(in.y, 0.05f);
    EXPECT_FLOAT_EQ(in.z, 0.65f);
    EXPECT_FLOAT_EQ(in.w, 0.35f);
    EXPECT_TRUE(s->hasBorder());
}

TEST(FrameLimiter, ReturnsElapsedAndPacesToTarget) {
    int old = Application::targetFrameRate();
    Application::setTargetFrameRate(100);
    FrameLimiter lim;
    float total = 0;
    for (int i = 0; i < 5; ++i) total += lim.Tick();
    // Five frames at 100 fps: at least ~50 ms went by, well under a second.
    EXPECT_GE(total, 0.045f);
    EXPECT_LT(total, 1.0f);
    // Disabled: 20 frames at a 10 fps target would take two seconds if paced.
    Application::setTargetFrameRate(10);
    lim.setEnabled(false);
    // This result is thrown away, so the total below covers just the ticks made with the limiter
    // off.
    lim.Tick();
    total = 0;
    for (int i = 0; i < 20; ++i) total += lim.Tick();
    EXPECT_LT(total, 1.0f);
    Application::setTargetFrameRate(old);
}



// The null renderer runs the whole frame without GL. It needs a process of its own, since the
// other tests keep a GL context open.
void RunNullRendererFrame() {
    // Each exit code from 2 to 8 belongs to one check, so the status of the child tells which step
    // failed. Code 0 is reached after everything has run, including Shutdown.
    Window::Open(WindowMode::Null, {"t", 200, 100});
    if (Window::hasGL()) std::exit(2);
    RenderServer* rs = RenderServer::Install(WindowMode::Null);
    if (!rs || rs->mode() != WindowMode::Null) std::exit(3);
    GameObject::Create("Cam")->AddComponent<Camera>();
    CreatePrimitive(PrimitiveType::Sphere, "Ball", Color::red());
    bool passRan = false;
    rs->AddOverlayPass(0, [&](int, int) { passRan = true; });
    Engine::Get().RunFrames(3);
    if (passRan) std::exit(4);  // overlay passes draw, so they are skipped too
    ImageData shot = rs->CaptureScreen();
    // With nothing drawn, a capture still has the window's size and is opaque black.
    if (shot.width != 200 || shot.height != 100 || shot.GetPixel(5, 5) != Color32(0, 0, 0, 255)) std::exit(5);
    auto tex = Texture2D::FromImage(ImageData(4, 4, Color32(1, 2, 3, 4)));
    // There is no GL texture, so the id is 0, but the pixels stay in memory and ReadBack can
    // return them.
    if (tex->glId() != 0 || tex->width() != 4 || !tex->GetPixels()) std::exit(6);
    if (tex->ReadBack().GetPixel(0, 0) != Color32(1, 2, 3, 4)) std::exit(7);
    auto rt = RenderTexture::Create(8, 8);
    if (rt->ReadPixels().width != 8) std::exit(8);
    Camera::main()->setTargetTexture(rt);
    Camera::main()->Render();
    RenderServer::Shutdown();
    std::exit(0);
}

TEST(NullRenderer, WholeFrameRunsWithoutGL) {
    // In this style the child starts the test program afresh and runs this one test, instead of
    // carrying on from a fork that would inherit the open GL context.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunNullRendererFrame(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
