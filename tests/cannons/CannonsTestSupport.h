#pragma once
// A cannons match as the game builds it, on the shared match harness: the real scene from the
// module, seats, skins and body template, physics on, the start called directly.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "minigames/cannons/CannonsContent.h"
#include "support/MiniGameMatch.h"
#include "app/scenes/AppDataInit.h"
#include "app/scenes/SceneServices.h"
#include "shared/skins/SkinsContent.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsServer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenServer.h"
#include "framework/progress/Constants.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "framework/scenes/SceneParams.h"
#include "framework/updater/Updater.h"
#include "minigames/cannons/Bullet.h"
#include "minigames/cannons/Cannon.h"
#include "minigames/cannons/CannonsMiniGame.h"
#include "minigames/cannons/CannonsSpawner.h"
#include "party/EndGameChecker.h"
#include "party/MatchServices.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/controls/Autoplay.h"
#include "party/controls/UserControl.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"
#include "skins/SkinsController.h"

namespace cannons_test {

using namespace engine;
using MiniGame::Cannons::Bullet;
using MiniGame::Cannons::Cannon;
using MiniGame::Cannons::CannonsMiniGame;
using MiniGame::Cannons::CannonsSpawner;

// The catalogue's record, so tests play the game as shipped; `timer` false drops the countdown.
inline MiniGameData CannonsRecord(bool timer = true) {
    MiniGameData g;
    if (const MiniGameData* r = PackagedCatalogues().miniGames->Find("Cannons")) g = *r;
    if (!timer) std::erase(g.ElementsForUI, GameEndChecker::TIMER);
    return g;
}

struct CannonsMatch : MiniGameMatch {
    CannonsMiniGame* game = nullptr;
    CannonsSpawner* spawner = nullptr;

    static void Run(int frames, float dt = 1.0f / 60.0f) { engine::Engine::Get().RunFrames(frames, dt); }
    static void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Loads the scene, hands it the record, pairs the blocks; the match is ready to start.
    void LoadMatch(int players, const MiniGameData& record = CannonsRecord()) {
        game = Open<CannonsMiniGame>("Cannons", players, record);
        ASSERT_NE(game, nullptr);
        spawner = game->GetComponentInChildren<CannonsSpawner>(true);
        ASSERT_NE(spawner, nullptr);
    }
    void StartMatch(int players, const MiniGameData& record = CannonsRecord()) {
        LoadMatch(players, record);
        game->StartGame();
    }

    static std::vector<Cannon*> AllCannons(CannonsSpawner* s) { return s->GetComponentsInChildren<Cannon>(true); }
    static std::vector<Bullet*> LiveBullets() {
        std::vector<Bullet*> out;
        for (const auto& go : Engine::Get().objects())
            if (go && Object::IsValid(go.get()) && go->activeInHierarchy())
                if (auto* b = go->GetComponent<Bullet>()) out.push_back(b);
        return out;
    }
    // A ball a little way from the player, rolling straight at it.
    static Bullet* FireAt(Player* p, Vector3 from) {
        const Vector3 target = p->transform()->position() + Vector3(0, content::cannons::MUZZLE_HEIGHT, 0);
        GameObject* go = content::cannons::BulletTemplate().Instantiate(from, Quaternion::identity());
        auto* b = go->GetComponent<Bullet>();
        Vector3 d = target - from;
        d.y = 0;
        b->Init(d.normalized());
        return b;
    }
    static std::vector<std::string> Ids(const std::vector<Player*>& players) {
        std::vector<std::string> out;
        for (auto* p : players) out.push_back(p && p->Data() ? p->Data()->PlayerId : "?");
        return out;
    }
};

}  // namespace cannons_test
