#pragma once
// Throw snowball: the figures walk about a snowy yard with a snowball in hand and throw by
// touching their sticks. A hit knocks the target down for a moment (it cannot be hit again
// while down) and scores for the thrower; most hits at the countdown's end wins, and between
// equal scores the one hit fewer times places higher.
#include <memory>
#include <unordered_map>

#include "engine/core/Prefab.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/TimerRanking.h"

namespace MiniGame::ThrowSnowball {

class ThrowSnowballMiniGame : public BaseMiniGame {
public:
    static constexpr float MARKER_HEIGHT = 0.07f;

    // Authored.
    engine::Prefab _snowballPrefab;
    float _playerScale = 1.5f;      // tall enough for a ball at chest height
    float _knockDownSeconds = 1.5f;

    void Init(const MatchServices::Table& table) override;
    void InitPlayer(Player* player) override;
    std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId) override;
    void OnDestroy() override;

    // A ball's outcome: a hit on a standing figure scores once for its thrower.
    void OnSnowball(Player* thrower, Player* hit);
    int HitsTaken(const Player* player) const;

private:
    std::unordered_map<const Player*, int> _hitsTaken;
    TimerRanking _timerRanking;
};

}  // namespace MiniGame::ThrowSnowball
