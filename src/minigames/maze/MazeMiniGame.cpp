/*
 * Ties the finish trigger to the match's end checker: Init subscribes, a player who sets off the
 * trigger is reported by id, and OnDestroy takes the same callback off again.
 */
#include "minigames/maze/MazeMiniGame.h"

#include "engine/core/GameObject.h"
#include "framework/log/Log.h"
#include "minigames/maze/Finish.h"
#include "minigames/maze/MultiTargetCamera.h"
#include "party/EndGameChecker.h"
#include "party/Player.h"
#include "party/controls/MoveUserControl.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::Maze {

MazeMiniGame::MazeMiniGame() = default;
MazeMiniGame::~MazeMiniGame() = default;

void MazeMiniGame::Init(const MatchServices::Table& table) {
    // Leaves before the finish could be subscribed to again, which would report one arrival twice.
    if (_isStartInit) return;
    BaseMiniGame::Init(table);
    if (!_finish) {
        Log::E("MazeMiniGame.Init", "finish is null");
        return;
    }
    _finish->OnPlayerTrigger.Add(Callback<void(Player*)>(this, &MazeMiniGame::OnPlayerTriggerFinish));
    // Remembers which finish was subscribed to, so OnDestroy detaches from that one even if
    // _finish has since been changed.
    _subscribed = _finish;
}

void MazeMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    player->gameObject()->AddComponent<MoveUserControl>();
    if (multiTargetCamera) multiTargetCamera->AddedTarget(player->gameObject());
}

void MazeMiniGame::OnPlayerTriggerFinish(Player* player) {
    if (!player || !player->Data() || !_endGameChecker) return;
    _endGameChecker->PlayerToFinished(player->Data()->PlayerId, 1);
}

void MazeMiniGame::OnDestroy() {
    BaseMiniGame::OnDestroy();
    // The finish may be going down in the same teardown, so it is reached even while dying.
    if (Finish* f = _subscribed.getEvenIfDying())
        f->OnPlayerTrigger.Remove(Callback<void(Player*)>(this, &MazeMiniGame::OnPlayerTriggerFinish));
    _subscribed = nullptr;
}

}  // namespace MiniGame::Maze
