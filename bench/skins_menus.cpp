// The skin screens on this machine's software GL: showing the players' skins menu with 50
// coloured skins (icons already in the cache) up to its first drawn frame, and capturing a
// skin's 800 x 800 icon from the 3D preview. CPU time is the whole process's, software GL's drawing
// threads included, so it stays meaningful on a loaded machine where the wall time is not.
#include <benchmark/benchmark.h>

#include "MenuSceneBench.h"
#include "engine/render/ImageData.h"
#include "framework/services/save/ServiceSaveData.h"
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

using benchmenu::EnsureGL;
using benchmenu::kDt;

// The menu scene with 40 user skins beside the 10 default ones, each with an icon file that the
// cache has already read.
struct MenuScene : benchmenu::MenuScene {
    MenuScene()
        : benchmenu::MenuScene("cp_bench_skins_", [] {
              ServiceTexturesCache::ResetInstance();
              ImageData icon(800, 800, Color32(120, 90, 200, 255));
              for (int i = 0; i < 40; ++i) {
                  auto skin = SkinsController::CreateColoredSkinData(SkinsController::Instance().Skins()[i % 5]);
                  skin->Name = "Skin " + std::to_string(i);
                  skin->Id = SkinsController::START_USER_SKIN_ID + i;
                  SkinsController::Instance().SaveUserSkin(skin);
                  ServiceSaveData::Save(icon, skin->ImageFilename(), true, true);
                  ServiceTexturesCache::Instance().GetTexture(skin->ImageFilename());
              }
          }) {}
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
