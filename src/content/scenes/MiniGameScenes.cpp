/*
 * Keeps the table of mini-game scenes and hands each entry's name and builder to SceneManager, so
 * a new mini-game needs just one more line.
 */
#include "content/scenes/MiniGameScenes.h"

#include "content/cannons/CannonsContent.h"
#include "engine/core/Scene.h"

const std::vector<MiniGameSceneEntry>& MiniGameScenes() {
    // One line per mini-game: {"SceneName", &BuildItsScene}.
    static const std::vector<MiniGameSceneEntry> scenes = {
        {"Cannons", &BuildCannonsScene},
    };
    return scenes;
}

void RegisterMiniGameScenes() {
    for (const auto& e : MiniGameScenes()) engine::SceneManager::AddToBuild(e.sceneName, e.build);
}
