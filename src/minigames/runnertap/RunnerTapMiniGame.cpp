/*
 * Decides a race along z: each Update looks for a living runner at or past the finish and reports
 * it to the end-game checker. Runners get their drag and tap control in InitPlayer. If the
 * countdown ends first, the ranking attached in Init orders them by distance.
 */
#include "minigames/runnertap/RunnerTapMiniGame.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "framework/log/Log.h"
#include "minigames/runnertap/RunnerTapBrain.h"
#include "minigames/runnertap/RunnerTapUserControl.h"
#include "party/EndGameChecker.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::RunnerTap {

float RunnerTapMiniGame::FinishZ() const {
    // Without a finish the line is infinitely far away, so no position reaches it.
    return _someFinish ? _someFinish->position().z : std::numeric_limits<float>::infinity();
}

void RunnerTapMiniGame::Init(const MatchServices::Table& table) {
    if (_isStartInit) return;
    BaseMiniGame::Init(table);
    if (!_someFinish) Log::E("RunnerTapMiniGame.Init", "someFinish is null, nobody can arrive");
    // Whoever got furthest is finished first when the countdown runs out.
    _timerRanking.Attach(_endGameChecker.get(), [](const Player* a, const Player* b) {
        // Larger z ranks first: 12.5 comes before 11.
        return a->transform()->position().z > b->transform()->position().z;
    });
}

void RunnerTapMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    if (auto* rb = player->GetComponent<Rigidbody>()) rb->setDrag(_runnerDrag);
    player->gameObject()->AddComponent<RunnerTapUserControl>();
}

std::unique_ptr<AutoplayBrain> RunnerTapMiniGame::CreateAutoplayBrain(const std::string&) {
    return std::make_unique<RunnerTapBrain>();
}

void RunnerTapMiniGame::Update() {
    if (!_endGameChecker || !_someFinish) return;
    const float finish = FinishZ();
    for (Player* p : _endGameChecker->LivedPlayers()) {
        if (!p || !p->Data() || p->transform()->position().z < finish) continue;
        _endGameChecker->PlayerToFinished(p->Data()->PlayerId, 1);
        // If two cross together, the earlier in the list is finished now and the other in a later
        // Update.
        break;  // one arrival per frame
    }
}

void RunnerTapMiniGame::OnDestroy() {
    // Detached before the base class is torn down.
    _timerRanking.Detach();
    BaseMiniGame::OnDestroy();
}

}  // namespace MiniGame::RunnerTap
