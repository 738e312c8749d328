// The skin screens on this machine's software GL: showing the players' skins menu with 50
// coloured skins (icons already in the cache) up to its first drawn frame, and capturing a
// skin's 800 x 800 icon from the 3D preview. CPU time is the whole process's, software GL's drawing
// threads included, so it stays meaningful on a loaded machine where the wall time is not.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/scenes/AppDataInit.h"
#include "app/scenes/BuildScenes.h"
#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/input/InputServer.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderServer.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/UIServer.h"
#include "framework/localization/LocalizationData.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/UserDataController.h"
#include "framework/services/save/ServiceSaveData.h"
#include "framework/updater/Updater.h"
#include "menus/core/MenusController.h"
#include "menus/main/MainMenu.h"
#include "menus/skins/SkinsMenu.h"
#include "skins/ServiceTexturesCache.h"
#include "skins/SkinView.h"
#include "skins/SkinsController.h"
#include "skins/preview/Object3DPreview.h"

using namespace engine;
using org::quorvel::framework::services::ServiceSaveData;

namespace {

constexpr float kDt = 1.0f / 60.0f;

bool EnsureGL() {
    static const bool gl = [] {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Screen::SetResolution(1280, 720);
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        Window::Open(WindowMode::Headless, o);
        RenderServer::Install(Window::mode());
        return Window::hasGL();
    }();
    return gl;
}

// The menu scene with the packaged catalogues, a private save folder and 40 user skins beside
// the 10 default ones, each with an icon file that the cache has already read.
struct MenuScene {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cp_bench_skins_" + std::to_string(::getpid()));

    MenuScene() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Application::setPersistentDataPath(dir.string());
        Application::setIdentifier("");
        Engine::Get().Reset();
        InputServer::Install();
        ui::UIServer::Install();
        tween::TweenServer::Install();
        RenderServer::Install(Window::mode());
        GameObject::Create("Updater")->AddComponent<org::quorvel::framework::Updater>();
        using org::quorvel::framework::services::ServiceLocalization;
        ServiceLocalization::ResetInstance();
        ServiceLocalization::Instance().Init(org::quorvel::framework::LocalizationsData::LoadDefault());
        SkinsController::ResetInstance();
        UserDataController::ResetInstance();
        ServiceTexturesCache::ResetInstance();
        const GameCatalogues& c = PackagedCatalogues();
        SkinsController::Instance().Init(c.skins, c.coloredSkins);
        UserDataController::Instance().Init(c.miniGames, c.players, c.resources);
        ImageData icon(800, 800, Color32(120, 90, 200, 255));
        for (int i = 0; i < 40; ++i) {
            auto skin = SkinsController::CreateColoredSkinData(SkinsController::Instance().Skins()[i % 5]);
            skin->Name = "Skin " + std::to_string(i);
            skin->Id = SkinsController::START_USER_SKIN_ID + i;
            SkinsController::Instance().SaveUserSkin(skin);
            ServiceSaveData::Save(icon, skin->ImageFilename(), true, true);
            ServiceTexturesCache::Instance().GetTexture(skin->ImageFilename());
        }
        RegisterBuildScenes();
        SceneManager::LoadScene(MAIN_SCENE_NAME);
        for (int i = 0; i < 30; ++i) Engine::Get().Frame(kDt);
    }
    ~MenuScene() {
        Engine::Get().Reset();
        std::filesystem::remove_all(dir);
    }
};

// From the show request to the first frame drawn with the menu: the list is rebuilt, the seat
// tiles refreshed and everything on screen drawn once.
void BM_OpenSkinsMenu50Skins(benchmark::State& state) {
    if (!EnsureGL()) {
        state.SkipWithError("no GL context");
        return;
    }
    MenuScene scene;
    MenusController* c = MenusController::Instance();
    for (auto _ : state) {
        c->Show<SkinsMenu>({{"FromMenu", std::string("MainMenu")}});
        Engine::Get().Frame(kDt);
        state.PauseTiming();
        c->Show<MainMenu>();
        for (int i = 0; i < 12; ++i) Engine::Get().Frame(kDt);  // the hide animation
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSkinsMenu50Skins)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One icon: draw the preview's picture, read it back and scale it to 800 x 800.
void BM_CaptureSkinIcon(benchmark::State& state) {
    if (!EnsureGL()) {
        state.SkipWithError("no GL context");
        return;
    }
    MenuScene scene;
    auto* preview = GameObject::Create("Preview")->AddComponent<Object3DPreview>();
    preview->CreateStage(Object3DPreview::ICON_SIZE, 1.9f * 0.38f);
    preview->AddObject(&SkinsController::Instance().Skins().front().Prefab, 0.38f);
    Engine::Get().Frame(kDt);
    for (auto _ : state) {
        ImageData icon = preview->CaptureImage();
        benchmark::DoNotOptimize(icon.pixels.data());
    }
}
BENCHMARK(BM_CaptureSkinIcon)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
