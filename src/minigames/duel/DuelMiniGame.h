#pragma once
// Duel: the figures walk on a shrinking ring; walking into another figure shoves it (a short
// cooldown between shoves), and a figure that leaves the ring is knocked out. The last one in
// wins; if the countdown runs out first, whoever stands nearer the centre places higher.
#include <memory>
#include <unordered_map>

#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/TimerRanking.h"

namespace MiniGame::Duel {

class DuelRing;

class DuelMiniGame : public BaseMiniGame {
public:
    // Authored.
    DuelRing* _ring = nullptr;
    float _contactDistance = 0.8f;  // between two bodies' centres
    float _shoveSpeed = 6.5f;
    float _shoveLift = 1.5f;
    float _shoveCooldown = 0.7f;
    float _bodyDrag = 2.5f;

    void Init(const MatchServices::Table& table) override;
    void InitPlayer(Player* player) override;
    void StartGame() override;
    void EndGame() override;
    std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId) override;
    void FixedUpdate() override;
    void OnDestroy() override;

    DuelRing* Ring() const { return _ring; }
    // Pushes `target` away from `from`, if `from` may shove again; true when it did.
    bool Shove(Player* from, Player* target);
    // A figure that left the ring: knocked down and finished, once.
    void PushedOut(Player* player);

private:
    bool WalksInto(Player* a, Player* b) const;
    std::unordered_map<const Player*, float> _lastShove;  // game time of each body's last shove
    TimerRanking _timerRanking;
};

}  // namespace MiniGame::Duel
