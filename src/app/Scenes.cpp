#include "app/Scenes.h"

#include "engine/Engine.h"
#include "framework/assets/AssetPaths.h"
#include "framework/boot/AppStart.h"

namespace cornerparty {

void RegisterScenes() {
    engine::SceneManager::ClearBuild();
    engine::SceneManager::AddToBuild("Start", [](engine::Scene&) {
        auto* boot = engine::GameObject::Create("AppStart");
        auto* start = boot->AddComponent<org::quorvel::framework::AppStart>();
        start->_currentAppData = org::quorvel::framework::LoadAppData(org::quorvel::framework::AssetPath("data/app.json"));
    });
}

}  // namespace cornerparty
