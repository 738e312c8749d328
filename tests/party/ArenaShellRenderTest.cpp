// The arena shell on screen with four bodies and the four seat blocks, written to
// build/party/arena_shell.png for a look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "PartyTestSupport.h"
#include "shared/party/ArenaShell.h"
#include "shared/party/SeatControls.h"
#include "shared/skins/SkinsContent.h"
#include "engine/core/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/UIServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "party/BaseMiniGame.h"
#include "skins/SkinsController.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/PlayersSpawner.h"
#include "party/controls/UserControl.h"

using namespace party_test;
namespace fs = std::filesystem;

namespace {

// No rules: the bodies face the camera and dance, so the picture shows them from the front.
struct ShellGame : BaseMiniGame {
    // A game without rules is placed in the arena shell, started with a hand-made match record and
    // rendered, and the picture is then searched for each seat's colour. The fixture catches the
    // handler through which the game waits for its scene parameters, and Shoot() calls that
    // handler once the game has had a frame to subscribe. The window, the servers and the seat
    // data have to be ready before the shell is built. Bodies take their animation from the
    // running player count, so the four seats show four different ones.
    void InitPlayer(Player* player) override {
        player->transform()->setEulerAngles({0, 180, 0});
        const RagdollAnimation dances[] = {RagdollAnimation::dance1, RagdollAnimation::win, RagdollAnimation::dance3,
                                           RagdollAnimation::stay};
        if (Ragdoll* r = player->GetRagdoll()) r->SetAnimation(dances[players++ % 4]);
    }
    int players = 0;
};

// The user data controller is given the addresses of seats and config, so both must outlive it; as
// members they do, because TearDown() resets the controller first.
struct ArenaShellRenderTest : PartyFixture {
    fs::path dir;
    std::string savedPath;
    ResourcesConfigData config;
    PlayersData seats;
    MatchServices::DataHandler params;

    void SetUp() override {
        PartyFixture::SetUp();
        content::skins::InitSkinsController();
        content::skins::InstallPlayerSkins();  // each seat's chosen coloured skin, as in a match
        Screen::SetResolution(1280, 720);
        // The window comes before the render server, which is installed with the window's mode.
        OpenHeadlessWindow(1280, 720);
        Engine::Get().AddServer(RenderServer::Install(Window::mode()));
        Engine::Get().AddServer(ui::UIServer::Install());
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("cp_party_shell_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        savedPath = Application::persistentDataPath();
        Application::setPersistentDataPath(dir.string());
        seats = PlayersData::Load(std::string(CP_ASSETS_DIR) + "/data/players.json");
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(nullptr, &seats, &config);
        // Takes the place of the real scene loader: it keeps the game's handler for Shoot() to
        // call, and the function it returns drops the handler again when the game unsubscribes.
        MatchServices::SubscribeSceneParams = [this](GameObject*, MatchServices::DataHandler h) {
            params = std::move(h);
            return std::function<void()>([this] { params = nullptr; });
        };
    }
    void TearDown() override {
        // The function captures this fixture, so it must not outlive the test.
        MatchServices::SubscribeSceneParams = nullptr;
        PartyFixture::TearDown();
        SkinsController::ResetInstance();
        // Servers leave in the reverse of the order they were added, the interface before the
        // renderer.
        Engine::Get().RemoveServer(ui::UIServer::Get());
        Engine::Get().RemoveServer(RenderServer::Get());
        UserDataController::ResetInstance();
        Application::setPersistentDataPath(savedPath);
        fs::remove_all(dir);
    }
    void Shoot(UserControlType type, const char* file);
};

TEST_F(ArenaShellRenderTest, FourBodiesAndFourSeatBlocks) {
    // The checks read rendered pixels, which can't be had without a graphics context.
    if (!Window::hasGL()) GTEST_SKIP() << "no GL context";
    struct Case {
        UserControlType type;
        const char* file;
    } cases[] = {{UserControlType::JOYSTICK, "arena_shell.png"}, {UserControlType::TAP_BUTTON, "arena_shell_tap.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SetUp();
        Shoot(c.type, c.file);
        TearDown();
    }
}

// A failed ASSERT in here leaves only this method, so the calling loop still goes on to its
// TearDown().
void ArenaShellRenderTest::Shoot(UserControlType type, const char* file) {
    UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, 4);
    content::party::BuildArenaShell();
    ShellGame* game = nullptr;
    {
        ConstructionScope scope;
        GameObject* root = GameObject::Create("ShellMiniGame");
        content::party::BuildArenaSpawner(root->transform());
        game = root->AddComponent<ShellGame>();
    }
    content::party::SeatControlsTemplate().Instantiate();
    // One frame lets the game subscribe and so fill params, which is checked before the call
    // because calling an empty std::function throws.
    Run(1);
    MiniGameData record;
    record.Name = "Shell";
    record.SceneName = "Shell";
    record.ControlType = type;
    record.ElementsForUI = {GameEndChecker::LIVES, GameEndChecker::SCORE};
    record.Lives = 3;
    MatchServices::Table table{{"MiniGameData", record}};
    ASSERT_TRUE(params);
    params(&table);
    // No frame lies between the handler call and this check, so the game must finish its setup
    // inside the call.
    ASSERT_TRUE(game->IsFinishInit());
    ASSERT_EQ(game->GetEndGameChecker()->LivedPlayers().size(), 4u);
    // Something to show in the displays: scores and a lost life.
    const int scores[] = {3, 7, 1, 5};
    // The size check above makes the indices 0 to 3 valid.
    for (int i = 0; i < 4; ++i) game->GetEndGameChecker()->LivedPlayers()[i]->GameplayData()->IncScore(scores[i]);
    game->GetEndGameChecker()->DecreaseLive("player2");
    Run(50);

    const fs::path out = fs::path(CP_BINARY_DIR) / "party";
    fs::create_directories(out);
    ImageData shot = RenderServer::Get()->CaptureScreen();
    // The corner boxes below rely on this size: 880 + 400 = 1280 and 400 + 320 = 720.
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // Saved before the colours are checked, so the picture is there to look at when they fail.
    ASSERT_TRUE(shot.SavePNG((out / file).string()));

    // Each corner shows its seat's colour somewhere in the block (row 0 is the top).
    const struct {
        int x0, y0;
        const char* id;
    } corners[] = {{0, 400, "player1"}, {880, 400, "player2"}, {880, 0, "player3"}, {0, 0, "player4"}};
    for (const auto& c : corners) {
        SCOPED_TRACE(c.id);
        const Color32 seat = Color32::FromColor(seats.GetPlayerData(c.id)->Color);
        int close = 0;
        // Every second pixel both ways gives 200 x 160 = 32000 samples a corner, so 150 matches
        // are under half a percent.
        for (int y = c.y0; y < c.y0 + 320; y += 2)
            for (int x = c.x0; x < c.x0 + 400; x += 2) {
                const Color32 p = shot.GetPixel(x, y);
                // The three channel differences are summed: 20, 20 and 19 make 59 and count, 20
                // each make 60 and don't. That leaves room for shading and soft edges.
                if (std::abs(p.r - seat.r) + std::abs(p.g - seat.g) + std::abs(p.b - seat.b) < 60) ++close;
            }
        EXPECT_GT(close, 150);
    }
}

}  // namespace
