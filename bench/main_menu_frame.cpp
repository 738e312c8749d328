// One idle frame of the main menu at 1280x720 with MSAA 4 on the offscreen driver, with the four
// seats' figures dancing behind the buttons (1) and with them switched off (0): what the figures
// cost a menu that is up most of the time. Each iteration steps the game once and draws the frame,
// finished on the GPU.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/scenes/AppDataInit.h"
#include "app/scenes/BuildScenes.h"
#include "engine/Engine.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputServer.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderServer.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/UIServer.h"
#include "framework/localization/LocalizationData.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/updater/Updater.h"
#include "shared/skins/SkinsContent.h"
#include "skins/SkinsController.h"

using namespace engine;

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

GameObject* Find(Transform* t, const std::string& name) {
    if (t->gameObject()->name() == name) return t->gameObject();
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* hit = Find(t->GetChild(i), name)) return hit;
    return nullptr;
}

// The menu scene with the packaged catalogues, four seats and a private save folder.
struct MenuScene {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("cp_bench_menu_" + std::to_string(::getpid()));
    GameObject* figures = nullptr;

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
        const GameCatalogues& c = PackagedCatalogues();
        content::skins::InstallPlayerSkins();
        SkinsController::Instance().Init(c.skins, c.coloredSkins);
        UserDataController::Instance().Init(c.miniGames, c.players, c.resources);
        UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, 4);
        RegisterBuildScenes();
        SceneManager::LoadScene(MAIN_SCENE_NAME);
        for (int i = 0; i < 30; ++i) Engine::Get().Frame(kDt);
        for (int s = 0; s < SceneManager::sceneCount() && !figures; ++s)
            for (GameObject* root : SceneManager::GetSceneAt(s)->GetRootGameObjects())
                if ((figures = Find(root->transform(), "Figures"))) break;
    }
    ~MenuScene() {
        Engine::Get().Reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_MainMenuFrame(benchmark::State& state) {
    if (!EnsureGL()) {
        state.SkipWithError("no GL context");
        return;
    }
    MenuScene scene;
    if (!scene.figures) {
        state.SkipWithError("the main menu has no figures");
        return;
    }
    scene.figures->SetActive(state.range(0) == 1);
    RenderServer* rs = RenderServer::Get();
    rs->setMsaaSamples(4);
    Engine::Get().Frame(kDt);  // steps and draws
    glFinish();
    for (auto _ : state) {
        Engine::Get().Frame(kDt);
        glFinish();  // llvmpipe works on its own threads; count the finished frame
    }
    // CP_BENCH_PNG=file.png keeps the last frame with the figures, to look at what was timed.
    if (const char* png = std::getenv("CP_BENCH_PNG"); png && state.range(0) == 1) rs->CaptureScreen().SavePNG(png);
    state.counters["cameras"] = rs->stats().cameras;
    state.counters["draws"] = rs->stats().drawCalls;
}
BENCHMARK(BM_MainMenuFrame)->Arg(0)->Arg(1)->ArgName("figures")->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
