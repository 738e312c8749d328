// The arena mid-match, drawn headless: four figures, a wave of cannons up and balls in flight.
// The picture goes to CP_CANNONS_SNAPSHOT_DIR (or the build folder) for a look.
#include <cstdlib>
#include <filesystem>

#include "CannonsTestSupport.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/UIServer.h"

using namespace cannons_test;

namespace {

using ArenaPictureTest = CannonsMatch;

TEST_F(ArenaPictureTest, MidMatchLooksLikeTheGame) {
    // Players stand their ground for the first waves, then scatter: running figures, not a line-up.
    StartMatch(4, CannonsRecord(false));
    RunSeconds(12.9f);
    const Vector2 sticks[4] = {{-1, -0.2f}, {0.3f, -1}, {1, 0.5f}, {-0.6f, 1}};
    for (int i = 0; i < 4; ++i)
        if (UserControl* b = Block(i)) b->OnChangeDirection.Invoke(sticks[i]);
    // Wave 4 rose at 13.1 s and fires at 13.6 s.
    RunSeconds(1.0f);

    Screen::SetResolution(1280, 720);
    WindowOptions o;
    o.width = 1280;
    o.height = 720;
    if (!Window::isOpen()) Window::Open(WindowMode::Headless, o);
    if (!Window::hasGL()) GTEST_SKIP() << "no GL context";
    RenderServer* render = RenderServer::Install(WindowMode::Headless);
    ui::UIServer* ui = ui::UIServer::Install();
    render->setMsaaSamples(4);
    Run(2);
    const ImageData shot = render->CaptureScreen();
    Engine::Get().RemoveServer(render);
    Engine::Get().RemoveServer(ui);

    const char* env = std::getenv("CP_CANNONS_SNAPSHOT_DIR");
    const std::filesystem::path out = std::filesystem::path(env && *env ? env : CP_BINARY_DIR) / "cannons_mid_match.png";
    EXPECT_TRUE(shot.SavePNG(out.string()));
    ASSERT_EQ(shot.width, 1280);
    // Warm sand and painted rings fill the middle; the grass shows above the far wall.
    int warm = 0, total = 0;
    for (int y = 200; y < 520; y += 4)
        for (int x = 400; x < 880; x += 4) {
            const Color32 c = shot.GetPixel(x, y);
            warm += c.r > 180 && c.r >= c.g && c.g > c.b ? 1 : 0;
            ++total;
        }
    EXPECT_GT(warm, total * 6 / 10);
    const Color32 top = shot.GetPixel(640, 4);
    EXPECT_GT(top.g, top.r);
    EXPECT_GT(top.g, top.b);
}

}  // namespace
