#pragma once
// Free fall as a party game: every seat's figure falls down the shaft as one of its falling
// characters, steered sideways with the stick. Letting go of the stick dives a little faster;
// the whole shaft speeds up as the match goes on. A trap breaks the figure and finishes its
// player; the last one falling wins, and if the countdown runs out first the deeper places higher.
#include <memory>
#include <vector>

#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/TimerRanking.h"

namespace MiniGame::FreeFall {

class CameraItem;
class FloorsItem;
class PlayerItem;
class TrapsItem;

class FreeFallMiniGame : public BaseMiniGame {
public:
    // Authored.
    CameraItem* _camera = nullptr;
    FloorsItem* _floors = nullptr;
    TrapsItem* _traps = nullptr;
    engine::Transform* _pack = nullptr;  // follows the deepest figure; the shaft is built below it
    float _relaxSpeed = 20.0f;
    float _speedGain = 0.3f;        // units per second, each second of the match
    float _maxSpeed = 46.0f;
    float _diveFactor = 1.15f;      // speed with the stick let go
    float _steerSpeed = 9.0f;
    float _shaftHalfWidth = 5.5f;   // where a figure's centre may go
    float _maxSpread = 8.0f;        // how far a figure may trail the deepest one

    void Init(const MatchServices::Table& table) override;
    void InitPlayer(Player* player) override;
    void StartGame() override;
    void EndGame() override;
    std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId) override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    TrapsItem* Traps() const { return _traps; }
    float ShaftSpeed() const;
    // The deepest figure still falling, or nothing.
    Player* Leader() const;
    void OnBroken(PlayerItem* item);

private:
    float _startTime = -1.0f;
    TimerRanking _timerRanking;
    std::vector<engine::Ref<PlayerItem>> _items;
};

}  // namespace MiniGame::FreeFall
