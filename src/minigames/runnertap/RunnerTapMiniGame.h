#pragma once
// The tap race: every tap pushes the runner forward; arrivals at the finish line are finished in
// the order they come, at most one per frame in the living list's order. The race ends when one
// runner or none is left running; a safety countdown, when the record has one, ranks the runners
// still on the track by how far they got.
#include <memory>

#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/TimerRanking.h"

namespace MiniGame::RunnerTap {

class RunnerTapMiniGame : public BaseMiniGame {
public:
    // Authored.
    engine::Transform* _someFinish = nullptr;
    // Authored: how quickly the track takes the speed of a tap back.
    float _runnerDrag = 2.0f;

    void Init(const MatchServices::Table& table) override;
    void InitPlayer(Player* player) override;
    std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId) override;
    void Update() override;
    void OnDestroy() override;

    float FinishZ() const;

private:
    TimerRanking _timerRanking;
};

}  // namespace MiniGame::RunnerTap
