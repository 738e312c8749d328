/*
 * Scores the tile-painting match. Each fixed step finds the tile under every living player, gives
 * it to that player's seat and moves one point from the old owner to the new. Seats come from
 * player ids through SeatOf, which the brain uses too, so ownership and scores share one index.
 */
#include "minigames/changecolor/ChangeColorMiniGame.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/log/Log.h"
#include "minigames/changecolor/ChangeColorBrain.h"
#include "minigames/changecolor/TileFloor.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/Player.h"
#include "party/controls/MoveUserControl.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::ChangeColor {

int ChangeColorMiniGame::SeatOf(const Player* player) {
    if (!player || !player->Data()) return -1;
    const std::string& id = player->Data()->PlayerId;
    constexpr std::string_view prefix = "player";
    // Exactly one character may follow the prefix: "player3" gives '3' - '1' = 2, while "player",
    // "player5" and "player12" give -1.
    if (id.size() != prefix.size() + 1 || id.compare(0, prefix.size(), prefix) != 0) return -1;
    const int n = id.back() - '1';
    return n >= 0 && n < 4 ? n : -1;
}

void ChangeColorMiniGame::Init(const MatchServices::Table& table) {
    if (_isStartInit) return;
    BaseMiniGame::Init(table);
    if (!_floor) Log::E("ChangeColorMiniGame.Init", "floor is null, there is nothing to paint");
}

void ChangeColorMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    // The seat's marker stands on the tiles, not under them.
    if (PlayerGroundView* marker = player->_playerGroundView) marker->transform()->setLocalPosition({0.0f, MARKER_HEIGHT, 0.0f});
    player->gameObject()->AddComponent<MoveUserControl>();
}

std::unique_ptr<AutoplayBrain> ChangeColorMiniGame::CreateAutoplayBrain(const std::string& playerId) {
    return std::make_unique<ChangeColorBrain>(this, playerId);
}

void ChangeColorMiniGame::FixedUpdate() {
    if (!_floor || !_endGameChecker || !_endGameChecker->IsStartGame() || _endGameChecker->IsEndGame()) return;
    for (Player* p : _endGameChecker->LivedPlayers()) {
        const int seat = SeatOf(p);
        const int tile = _floor->TileAt(p->transform()->position());
        // An unknown seat must not paint, because -1 is also the floor's NOBODY and would wipe the
        // tile's owner.
        if (seat < 0 || tile < 0) continue;
        const int before = _floor->Paint(tile, seat);
        // Standing on a tile already held returns the same seat, so a point is earned once per
        // capture and not once per step.
        if (before == seat) continue;
        if (GameplayPlayerData* mine = p->GameplayData()) mine->IncScore(1);
        // The tile's last owner loses it.
        for (Player* other : _endGameChecker->LivedPlayers())
            if (SeatOf(other) == before && other->GameplayData()) other->GameplayData()->IncScore(-1);
    }
}

}  // namespace MiniGame::ChangeColor
