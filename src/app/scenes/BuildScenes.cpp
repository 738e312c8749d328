/*
 * Starts from an empty list, so the order of the four calls fixes indices 0 to 3, and a repeated
 * call drops mini-games added since.
 */
#include "app/scenes/BuildScenes.h"

#include "engine/core/Scene.h"
#include "framework/scenes/SceneLoader.h"

namespace fw = org::quorvel::framework;

void RegisterBuildScenes() {
    engine::SceneManager::ClearBuild();
    engine::SceneManager::AddToBuild(START_SCENE_NAME, BuildStartScene);
    engine::SceneManager::AddToBuild(fw::scenes::SceneLoader::SCENE_LOADER_NAME, BuildLoaderScene);
    engine::SceneManager::AddToBuild(MAIN_SCENE_NAME, BuildMainScene);
    engine::SceneManager::AddToBuild(MENU_IN_GAME_SCENE_NAME, BuildMenuInGameScene);
}
