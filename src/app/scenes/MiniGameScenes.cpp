/*
 * Pairs each mini-game's scene name with its builder and appends the pairs to the build list in
 * table order. Added straight after the four fixed scenes, "Cannons" lands at index 4 and
 * "ThrowSnowball" at 14.
 */
#include "app/scenes/MiniGameScenes.h"

#include "minigames/cannons/CannonsContent.h"
#include "minigames/knife/KnifesHitContent.h"
#include "engine/core/Scene.h"
#include "minigames/coins/CoinsScene.h"
#include "minigames/dontfall/DontFallScene.h"
#include "minigames/remember/RememberScene.h"
#include "minigames/changecolor/ChangeColorScene.h"
#include "minigames/dodge/DodgeScene.h"
#include "minigames/duel/DuelScene.h"
#include "minigames/freefall/FreeFallScene.h"
#include "minigames/runnertap/RunnerTapScene.h"
#include "minigames/snowball/ThrowSnowballScene.h"

// The table is built on the first call and lives on, so callers may keep the reference. Reordering
// its lines shifts the build indices.
const std::vector<MiniGameSceneEntry>& MiniGameScenes() {
    // One line per mini-game: {"SceneName", &BuildItsScene}.
    static const std::vector<MiniGameSceneEntry> scenes = {
        {"Cannons", &BuildCannonsScene},
        {"Coins", &MiniGame::Coins::BuildCoinsScene},
        {"DontFall", &MiniGame::DontFall::BuildDontFallScene},
        {"Remember", &MiniGame::Remember::BuildRememberScene},
        {"ChangeColor", &BuildChangeColorScene},
        {"Dodge", &BuildDodgeScene},
        {"Duel", &BuildDuelScene},
        {"FreeFall", &BuildFreeFallScene},
        {"KnifesHit", &BuildKnifesHitScene},
        {"RunnerTap", &BuildRunnerTapScene},
        {"ThrowSnowball", &BuildThrowSnowballScene},
    };
    return scenes;
}

// Appends without clearing, so the fixed scenes must already be in the list to keep their low
// indices.
void RegisterMiniGameScenes() {
    for (const auto& e : MiniGameScenes()) engine::SceneManager::AddToBuild(e.sceneName, e.build);
}
