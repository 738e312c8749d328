#include "app/Scenes.h"

#include "engine/core/Scene.h"
#include "framework/widgets/DemoScene.h"

#include "app/scenes/AppDataInit.h"
#include "app/scenes/BuildScenes.h"
#include "minigames/MiniGameModule.h"
#include "party/data/MiniGameData.h"

namespace cornerparty {

void RegisterScenes() {
    RegisterBuildScenes();
    RegisterMiniGameModules();
    engine::SceneManager::AddToBuild(org::quorvel::framework::widgets::DEMO_SCENE_NAME, BuildWidgetsDemoScene);
    // A listed game no module builds, or a module no record names, is logged at every start.
    if (const MiniGamesData* catalogue = PackagedCatalogues().miniGames) VerifyCatalogue(*catalogue);
}

}  // namespace cornerparty
