#include "app/scenes/MiniGameScenes.h"

#include "minigames/cannons/CannonsContent.h"
#include "minigames/knife/KnifesHitContent.h"
#include "engine/core/Scene.h"
#include "minigames/coins/CoinsScene.h"
#include "minigames/dontfall/DontFallScene.h"
#include "minigames/remember/RememberScene.h"

const std::vector<MiniGameSceneEntry>& MiniGameScenes() {
    // One line per mini-game: {"SceneName", &BuildItsScene}.
    static const std::vector<MiniGameSceneEntry> scenes = {
        {"Cannons", &BuildCannonsScene},
        {"Coins", &MiniGame::Coins::BuildCoinsScene},
        {"DontFall", &MiniGame::DontFall::BuildDontFallScene},
        {"Remember", &MiniGame::Remember::BuildRememberScene},
        {"KnifesHit", &BuildKnifesHitScene},
    };
    return scenes;
}

void RegisterMiniGameScenes() {
    for (const auto& e : MiniGameScenes()) engine::SceneManager::AddToBuild(e.sceneName, e.build);
}
