// The arena on screen in the middle of a four-player match, written to build/knife/ for a look.
// A program of its own: the GL context stays open until the process ends (closing it unloads the
// driver, whose leftovers leak reports would then blame on the game).
#include <filesystem>

#include "knife/KnifeTestSupport.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIServer.h"

using namespace knife_test;

namespace {

namespace fs = std::filesystem;

struct ArenaRender : KnifeMatch {
    void SetUp() override {
        KnifeMatch::SetUp();
        Screen::SetResolution(1920, 1080);
        WindowOptions o;
        o.width = 1920;
        o.height = 1080;
        if (!Window::isOpen()) Window::Open(WindowMode::Headless, o);
        RenderServer::Install(Window::mode());
        ui::UIServer::Install();
        if (!Window::hasGL()) GTEST_SKIP() << "no GL context";
    }
};

bool Near(Color32 a, Color b, int tolerance) {
    const Color32 c = Color32::FromColor(b);
    return std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) <= tolerance;
}

TEST_F(ArenaRender, MidMatchTheTargetThePlayersAndTheirKnivesAreInView) {
    Open(4);
    Start();
    for (int round = 0; round < 5; ++round) {
        for (int seat = 0; seat < 4; ++seat) {
            Tap(seat);
            Run(4);
        }
        RunSeconds(0.35f);
    }
    Run(3);  // one seat mid-throw
    Tap(2);
    Run(6);
    RenderServer::Get()->RenderFrame();
    ImageData shot = RenderServer::Get()->CaptureScreen();
    ASSERT_EQ(shot.width, 1920);
    fs::path dir = fs::path(CP_BINARY_DIR) / "knife";
    fs::create_directories(dir);
    EXPECT_TRUE(shot.SavePNG((dir / "knife_arena.png").string()));

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // Every figure and the target stand in the part of the screen the seat blocks leave free.
    auto screen = [&](Vector3 w) {
        Vector3 s = cam->WorldToScreenPoint(w);
        return Vector2(s.x / cam->pixelWidth(), s.y / cam->pixelHeight());
    };
    // Screen rectangles of what the seat blocks draw: button, score and lives.
    std::vector<Rect> covered;
    for (UserControl* block : game->Controls()) {
        if (!block->gameObject()->activeInHierarchy()) continue;
        for (const char* part : {"TapButton", "Score", "Lives"}) {
            auto* rt = dynamic_cast<ui::RectTransform*>(block->transform()->Find(part));
            ASSERT_NE(rt, nullptr) << part;
            Vector3 c[4];
            rt->GetWorldCorners(c);
            const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
            const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
            covered.push_back(Rect(x0 / 1920.0f, y0 / 1080.0f, (x1 - x0) / 1920.0f, (y1 - y0) / 1080.0f));
        }
    }
    ASSERT_EQ(covered.size(), 12u);
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        const Vector3 at = PlayerOf(seat)->transform()->position();
        for (float h : {0.0f, 1.8f, 3.6f}) {
            const Vector2 p = screen(at + Vector3(0, h, 0));
            EXPECT_GT(p.x, 0.05f);
            EXPECT_LT(p.x, 0.95f);
            EXPECT_GT(p.y, 0.05f);
            EXPECT_LT(p.y, 0.95f);
            for (const Rect& r : covered) EXPECT_FALSE(r.Contains(p)) << "under a seat block at " << p.x << ", " << p.y;
        }
    }
    const Vector2 centre = screen({0, 2.0f, 0});
    EXPECT_NEAR(centre.x, 0.5f, 0.05f);
    EXPECT_NEAR(centre.y, 0.5f, 0.08f);
    // The background shows only outside the arena: the middle of the screen is the target.
    const Color32 mid = shot.GetPixel(960, 540);
    EXPECT_FALSE(Near(mid, cam->backgroundColor, 30));
    // Each seat's colour shows on screen (the ground markers and the knife handles).
    for (int seat = 0; seat < 4; ++seat) {
        const Color c = PlayerOf(seat)->Data()->Color;
        int hits = 0;
        for (int y = 0; y < shot.height; y += 3)
            for (int x = 0; x < shot.width; x += 3) hits += Near(shot.GetPixel(x, y), c, 60);
        EXPECT_GT(hits, 100) << "seat " << seat;
    }
}

TEST_F(ArenaRender, AKnifeStrikingAStuckKnifeFlashesWhereTheyMeet) {
    Open(2);
    FreezeTarget();
    Start();
    Tap(0);
    RunSeconds(0.6f);
    Tap(0);
    // Until the second knife meets the first.
    for (int i = 0; i < 60 && !GameObject::Find("Spark"); ++i) Run(1);
    GameObject* spark = GameObject::Find("Spark");
    ASSERT_NE(spark, nullptr);
    Run(7);  // the flash fading, the bits flying
    RenderServer::Get()->RenderFrame();
    ImageData shot = RenderServer::Get()->CaptureScreen();
    fs::path dir = fs::path(CP_BINARY_DIR) / "knife";
    fs::create_directories(dir);
    EXPECT_TRUE(shot.SavePNG((dir / "knife_spark.png").string()));
    // Sun-yellow bits round the spot.
    Camera* cam = Camera::main();
    const Vector3 at = cam->WorldToScreenPoint(spark->transform()->position());
    const int cx = static_cast<int>(at.x), cy = shot.height - 1 - static_cast<int>(at.y);
    int yellow = 0;
    for (int y = cy - 110; y <= cy + 110; ++y)
        for (int x = cx - 110; x <= cx + 110; ++x)
            if (x >= 0 && y >= 0 && x < shot.width && y < shot.height)
                yellow += Near(shot.GetPixel(x, y), Color::FromHex("#FFD23F").value_or(Color::white()), 60);
    EXPECT_GT(yellow, 20);
}

}  // namespace
