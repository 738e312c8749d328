// One idle frame of the main menu at 1280x720 with MSAA 4 on the offscreen driver, with the four
// seats' figures dancing behind the buttons (1) and with them switched off (0): what the figures
// cost a menu that is up most of the time. Each iteration steps the game once and draws the frame,
// finished on the GPU.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "MenuSceneBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "shared/skins/SkinsContent.h"

using namespace engine;

namespace {

using benchmenu::EnsureGL;
using benchmenu::kDt;

GameObject* Find(Transform* t, const std::string& name) {
    if (t->gameObject()->name() == name) return t->gameObject();
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* hit = Find(t->GetChild(i), name)) return hit;
    return nullptr;
}

// The menu scene with four seats in their skins.
struct MenuScene : benchmenu::MenuScene {
    GameObject* figures = nullptr;

    MenuScene()
        : benchmenu::MenuScene("cp_bench_menu_", [] {
              content::skins::InstallPlayerSkins();
              UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, 4);
          }) {
        for (int s = 0; s < SceneManager::sceneCount() && !figures; ++s)
            for (GameObject* root : SceneManager::GetSceneAt(s)->GetRootGameObjects())
                if ((figures = Find(root->transform(), "Figures"))) break;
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
