// The list's pictures are rendered from the mini-games' own scenes. Each registered scene gives a
// picture with something in it; with CP_PREVIEWS_OUT set (tools/previews/render) they are written
// where the catalogue expects them.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/previews/MiniGamePreviewRenderer.h"
#include "minigames/MiniGameModule.h"
#include "app/scenes/SceneServices.h"
#include "shared/skins/SkinsContent.h"
#include "main_MenuSceneFixture.h"
#include "party/data/MiniGameData.h"
#include "engine/physics/PhysicsServer.h"

namespace menus_test {

constexpr int PREVIEW_W = 532, PREVIEW_H = 368;  // twice the card's picture window

class MiniGamePreviews : public MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        PhysicsServer::Install();
        InstallSceneServices();
        content::skins::InstallPlayerSkins();
    }
};

// One test a game, so each scene's picture has its own time and they render side by side.
class MiniGamePreview : public MiniGamePreviews, public ::testing::WithParamInterface<std::string> {};

std::vector<std::string> ModuleNames() {
    std::vector<std::string> names;
    for (const MiniGameModule& module : MiniGameModules()) names.push_back(module.name);
    return names;
}

TEST_P(MiniGamePreview, RendersItsPictureFromItsScene) {
    if (!Window::hasGL()) GTEST_SKIP() << "no GL context";
    const char* out = std::getenv("CP_PREVIEWS_OUT");
    const auto dir = std::filesystem::path(CP_BINARY_DIR) / "screenshots" / "previews";
    std::filesystem::create_directories(dir);
    const MiniGamesData& catalogue = *UserDataController::Instance().MiniGamesData();
    const MiniGameData* game = catalogue.Find(GetParam());
    if (!game) GTEST_SKIP() << "not in the catalogue";
    RegisterBuildScenes();
    RegisterMiniGameModules();
    ImageData picture = mainmenus::RenderMiniGamePreview(*game, PREVIEW_W, PREVIEW_H);
    ASSERT_EQ(picture.width, PREVIEW_W);
    ASSERT_EQ(picture.height, PREVIEW_H);
    // Something is in view: many different colours, not one clear colour.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < picture.height; y += 8)
        for (int x = 0; x < picture.width; x += 8) {
            const Color32 c = picture.GetPixel(x, y);
            colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        }
    EXPECT_GT(colours.size(), 40u);
    const std::string file = std::filesystem::path(game->PreviewPath).filename().string();
    EXPECT_TRUE(picture.SavePNG((dir / file).string()));
    if (out && *out) {
        std::filesystem::create_directories(out);
        EXPECT_TRUE(picture.SavePNG((std::filesystem::path(out) / file).string()));
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, MiniGamePreview, ::testing::ValuesIn(ModuleNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace menus_test
