// The in-game screens drawn headless at three landscape sizes (4:3, 16:9, 20:9): the countdown,
// the pause screen and the results over the test arena. Pictures land in build/screens/ingame.
#include <filesystem>
#include <fstream>

#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIServer.h"
#include "app/scenes/AppDataInit.h"
#include "minigames/MiniGameModule.h"
#include "ingame_Support.h"
#include "party/GameplayPlayerData.h"
#include "menus/ingame/EndGameMenu.h"
#include "menus/ingame/GameMenu.h"
#include "menus/ingame/IncLevelMenu.h"
#include "menus/ingame/XpMenu.h"
#include "menus/ingame/PauseMenu.h"

namespace ingame_test {

namespace fs = std::filesystem;

namespace {

// The setup is tried once per process; later calls only report whether a GL context exists. That
// matters because the fixture calls this before each test.
bool EnsureRenderer() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        engine::WindowOptions o;
        o.width = 1280;
        o.height = 720;
        // Other fixtures of this program may have opened the window already: one GL context only.
        if (!engine::Window::isOpen()) engine::Window::Open(engine::WindowMode::Headless, o);
        engine::RenderServer::Install(engine::Window::mode());
        if (!engine::ui::UIServer::Get()) engine::ui::UIServer::Install();
    }
    return engine::Window::hasGL();
}

// Creating directories that already exist is no error, so each picture can ask for the folder
// again.
fs::path OutDir() {
    fs::path p = fs::path(CP_BINARY_DIR) / "screens" / "ingame";
    fs::create_directories(p);
    return p;
}

// Draws a single frame by hand and reads it back, which is needed because the fixture has taken
// the render server out of the engine's loop. A picture with the same name is overwritten.
void Shot(const std::string& name) {
    engine::RenderServer::Get()->RenderFrame();
    engine::ImageData img = engine::RenderServer::Get()->CaptureScreen();
    const auto png = img.EncodePNG();
    std::ofstream(OutDir() / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace

// The parameter is the screen's width and height in pixels, so each test below runs once per size.
class InGameScreens : public InGameFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        if (!EnsureRenderer()) GTEST_SKIP() << "no headless GL";
        // Set before the base setup and any scene load, so the menus are laid out for this size
        // from the start.
        engine::Screen::SetResolution(GetParam().first, GetParam().second);
        InGameFixture::SetUp();
        // Software GL is slow: frames between the pictures run without drawing.
        engine::Engine::Get().RemoveServer(engine::RenderServer::Get());
    }
    void TearDown() override {
        // Puts the render server back in the loop for other tests in the program, but only where a
        // GL context made it possible to take it out.
        if (engine::RenderServer* rs = engine::RenderServer::Get(); rs && engine::Window::hasGL())
            engine::Engine::Get().AddServer(rs);
        InGameFixture::TearDown();
        // The same size the window is opened with, so later tests do not inherit this one's
        // parameter.
        engine::Screen::SetResolution(1280, 720);
    }
};

// Takes five pictures of one match. They are not compared with anything: the test fails only when
// the match does not start or end as it should.
TEST_P(InGameScreens, CountdownPauseAndResults) {
    const std::string size = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    StartMatch(4, ArenaRecord({GameEndChecker::TIMER, GameEndChecker::SCORE}));
    RunSeconds(0.35f);
    Shot("countdown_" + size);
    RunSeconds(2.6f);
    // 0.35 s and 2.6 s make 2.95 s, by which the countdown must be over; otherwise the next
    // picture would not show a running match.
    ASSERT_TRUE(ArenaGame::last->IsStart());
    RunSeconds(1.2f);
    Shot("match_" + size);
    Menu<GameMenu>()->_pauseBtn->onClick.Invoke();
    RunSeconds(0.6f);
    Shot("pause_" + size);
    Menu<PauseMenu>()->_continueBtn->onClick.Invoke();
    RunSeconds(0.6f);
    EndGameChecker* checker = ArenaGame::last->GetEndGameChecker();
    const char* order[4] = {"player3", "player1", "player4", "player2"};
    // Scores fall by three per place: 12, 9, 6 and 3 for player3, player1, player4 and player2.
    for (int i = 0; i < 4; ++i) checker->GetGameplayPlayerData(order[i])->IncScore(12 - 3 * i);
    // Last survivor wins: finish in reverse of the places.
    checker->PlayerToFinished("player2", 1);
    checker->PlayerToFinished("player4", 1);
    checker->PlayerToFinished("player1", 1);
    // Three of four players out ends the match, leaving player3 as the survivor.
    ASSERT_TRUE(checker->IsEndGame());
    RunSeconds(1.0f);
    Shot("results_" + size);
    Menu<EndGameMenu>()->_menuBtn->onClick.Invoke();
    // Just over half a second after the press, to catch the screen while it reacts to collecting.
    RunSeconds(0.55f);
    Shot("results_collect_" + size);
}

// The experience bar on the main menu, icons flying in, then the level-up popup over the menu.
TEST_P(InGameScreens, ExperienceBarAndLevelUp) {
    const std::string size = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntilActive("Main"));
    auto& user = UserDataController::Instance();
    // Starts the bar from a known value, and the pause that follows lets this first change settle
    // before the one being photographed.
    user.SetResource(Constants::RES_XP, 12);
    RunSeconds(0.6f);
    auto* xp = MenusController::Instance()->GetLinkMenu<XpMenu>();
    ASSERT_NE(xp, nullptr);
    // 12 and 18 make 30, which is enough for the level-up popup checked below. The transform is
    // the point the icons fly from.
    user.ChangeResource(Constants::RES_XP, 18, xp->_fakeTestTransform);
    // Half a second catches the icons on their way; 0.9 s more, 1.4 s in all, must be enough for
    // the popup to open.
    RunSeconds(0.5f);
    Shot("xp_flying_" + size);
    RunSeconds(0.9f);
    ASSERT_TRUE(MenusController::Instance()->IsShow<IncLevelMenu>());
    RunSeconds(0.8f);
    Shot("level_up_" + size);
}

// The same overlay over a real mini-game's arena, with its seat blocks and match timer.
TEST_P(InGameScreens, CountdownAndPauseOverCannons) {
    const std::string size = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    // The mini-game's scene has to be registered before SceneLoader is asked for it by name.
    RegisterMiniGameModules();
    const MiniGameData* record = PackagedCatalogues().miniGames->Find("Cannons");
    ASSERT_NE(record, nullptr);
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntilActive("Main"));
    UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, 4);
    SceneLoader::LoadScenes(record->SceneName, "MenuInGame", SceneTable{{"MiniGameData", std::any(*record)}});
    ASSERT_TRUE(RunUntilActive(record->SceneName.c_str()));
    // 1.9 s is still inside the countdown, and the 2.0 s after the picture bring the total to 3.9
    // s, past its end.
    RunSeconds(1.9f);
    Shot("cannons_countdown_go_" + size);
    RunSeconds(2.0f);
    Shot("cannons_match_" + size);
    Menu<GameMenu>()->_pauseBtn->onClick.Invoke();
    RunSeconds(0.6f);
    Shot("cannons_pause_" + size);
}

// The podium shares the arena's sun and ambient. Under the brightest arena lighting of the
// mini-games every step's number must still stand out from its step: the light silver step used
// to burn out to white and take its white number with it.
TEST_P(InGameScreens, StepNumbersStandOutUnderABrightArena) {
    StartMatch(2, ArenaRecord());
    engine::GameObject* sun = GameObject::Find("Sun");
    ASSERT_NE(sun, nullptr);
    // The lights are changed after StartMatch, once the arena scene and its sun exist.
    sun->GetComponent<engine::Light>()->intensity = 1.0f;
    engine::RenderSettings::ambientSkyColor = engine::Color{0.85f, 0.87f, 0.96f, 1};
    engine::RenderSettings::ambientGroundColor = engine::Color{0.72f, 0.64f, 0.49f, 1};
    engine::RenderSettings::ambientIntensity = 0.45f;
    RunSeconds(2.8f);
    EndGameChecker* checker = ArenaGame::last->GetEndGameChecker();
    // With two players, one going out ends the match and brings up the podium.
    checker->PlayerToFinished("player2", 1);
    ASSERT_TRUE(checker->IsEndGame());
    RunSeconds(1.0f);
    auto* results = Menu<EndGameMenu>();
    ASSERT_NE(results, nullptr);
    engine::RenderServer::Get()->RenderFrame();
    const engine::ImageData img = engine::RenderServer::Get()->CaptureScreen();
    // These settings are global, so they are restored as soon as the pixels are captured, before
    // the checks on the picture can end the test early.
    engine::RenderSettings::Reset();
    ASSERT_FALSE(img.empty());
    const engine::Camera* cam = results->_podiumCamera;
    // All four steps are measured, including those without a body, as only two players took part.
    for (int place = 1; place <= 4; ++place) {
        SCOPED_TRACE(place);
        engine::GameObject* number =
            GameObject::Find("Podium/Place" + std::to_string(place) + "Holder/Number");
        ASSERT_NE(number, nullptr);
        // A square around the number, a little smaller than the step's front.
        const engine::Vector3 c = number->transform()->position();
        const engine::Vector3 v0 = cam->WorldToViewportPoint(c);
        const engine::Vector3 v1 = cam->WorldToViewportPoint(c + engine::Vector3{0.16f, 0, 0});
        ASSERT_GT(v0.z, 0.0f);
        // Viewport coordinates run from 0 to 1 with y upwards, while picture rows run downwards,
        // hence 1 - y. At a height of 720, y = 0.75 lands on row 180.
        const int cx = static_cast<int>(v0.x * img.width), cy = static_cast<int>((1 - v0.y) * img.height);
        // The distance to a point 0.16 units to the side gives half the square's width in pixels.
        // A viewport difference of 0.02 at width 1280 gives 25, so the square is 51 pixels wide;
        // the lower limit of 4 keeps it at least 9.
        const int half = std::max(4, static_cast<int>((v1.x - v0.x) * img.width));
        int lo = 255, hi = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                const auto p = img.GetPixel(x, y);
                // Brightness weighted towards green, as the eye sees it. The weights add up to
                // 1000, so white stays 255 and pure green becomes 149.
                const int l = (p.r * 299 + p.g * 587 + p.b * 114) / 1000;
                lo = std::min(lo, l);
                hi = std::max(hi, l);
            }
        // The darkest and brightest pixels must differ by more than 90 of 255. A number burnt out
        // to the colour of its step would bring the two close together.
        EXPECT_GT(hi - lo, 90) << "number " << place << " blends into its step (" << lo << ".." << hi << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, InGameScreens,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(2400, 1080),
                                           std::make_pair(1024, 768)),
                         [](const auto& info) {
                             // Test names may not contain a colon or a space, so a size is written
                             // like 1280x720.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace ingame_test
