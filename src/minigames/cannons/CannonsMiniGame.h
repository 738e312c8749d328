#pragma once
// Cannons: the players walk freely while cannons around the arena fire slow balls at its centre.
// A ball knocks its player out; the last one standing wins.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "party/BaseMiniGame.h"

namespace MiniGame::Cannons {

class Bullet;
class CannonsSpawner;

class CannonsMiniGame : public BaseMiniGame {
public:
    // Authored.
    CannonsSpawner* _cannonsSpawner = nullptr;

    CannonsMiniGame();
    ~CannonsMiniGame() override;

    void InitPlayer(Player* player) override;
    void StartGame() override;
    void EndGame() override;
    void OnDestroy() override;

    void OnPlayerDead(Player* player);
    std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId) override;
    // The balls in flight.
    std::vector<Bullet*> Balls() const;

private:
    // Every body heard, finished or not; the scene may take them down before this controller.
    std::vector<engine::Ref<Player>> _players;
};

}  // namespace MiniGame::Cannons
