/*
 * Holds the rules of the snowball match. InitPlayer equips each figure with a control and a ball
 * to carry, and the control passes the outcome of its throws to OnSnowball. There a valid hit
 * knocks the target down, adds to the target's count of hits taken and scores for the thrower.
 * Those counts also feed the comparison that _timerRanking uses for equal scores.
 */
#include "minigames/snowball/ThrowSnowballMiniGame.h"

#include "engine/core/GameObject.h"
#include "framework/log/Log.h"
#include "minigames/snowball/Snowball.h"
#include "minigames/snowball/SnowballBrain.h"
#include "minigames/snowball/ThrowSnowballUserControl.h"
#include "party/GameplayPlayerData.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::ThrowSnowball {

void ThrowSnowballMiniGame::Init(const MatchServices::Table& table) {
    // The base sets this flag, so it is tested before the base call; a repeated Init would
    // otherwise attach the ranking again.
    if (_isStartInit) return;
    // Must come before Attach, because the base creates the checker. It also spawns the players,
    // so InitPlayer has run by the time the ranking is attached.
    BaseMiniGame::Init(table);
    // Equal scores keep their finishing order: whoever was hit less is finished first.
    _timerRanking.Attach(_endGameChecker.get(), [this](const Player* a, const Player* b) {
        return HitsTaken(a) < HitsTaken(b);
    });
}

void ThrowSnowballMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    player->transform()->setLocalScale(Vector3::one() * _playerScale);
    // The seat's marker stands on the snow, not under it.
    if (PlayerGroundView* marker = player->_playerGroundView) marker->transform()->setLocalPosition({0.0f, MARKER_HEIGHT, 0.0f});
    auto* control = player->gameObject()->AddComponent<ThrowSnowballUserControl>();
    control->_onSnowball = [this](Player* thrower, Player* hit) { OnSnowball(thrower, hit); };
    if (!_snowballPrefab) {
        Log::E("ThrowSnowballMiniGame.InitPlayer", "snowballPrefab is null, nobody can throw");
        return;
    }
    GameObject* go = _snowballPrefab.Instantiate();
    Snowball* ball = go ? go->GetComponent<Snowball>() : nullptr;
    if (!ball) {
        Log::E("ThrowSnowballMiniGame.InitPlayer", "snowballPrefab without Snowball");
        if (go) Object::Destroy(go);
        return;
    }
    // The throw copies the ball from this template; without it the control logs an error and
    // throws nothing.
    ball->_template = _snowballPrefab;
    player->AddedInHand(go->transform());
}

std::unique_ptr<AutoplayBrain> ThrowSnowballMiniGame::CreateAutoplayBrain(const std::string& playerId) {
    return std::make_unique<SnowballBrain>(this, playerId);
}

int ThrowSnowballMiniGame::HitsTaken(const Player* player) const {
    // A player who was never hit has no entry and counts as 0.
    auto it = _hitsTaken.find(player);
    return it == _hitsTaken.end() ? 0 : it->second;
}

void ThrowSnowballMiniGame::OnSnowball(Player* thrower, Player* hit) {
    // Misses arrive here too, with a null hit, and end at this test, as do balls that land after
    // the match is over.
    if (!hit || !thrower || hit == thrower || !_endGameChecker || _endGameChecker->IsEndGame()) return;
    if (!thrower->Data() || !hit->Data() || !_endGameChecker->GetPlayer(thrower->Data()->PlayerId)) return;
    auto* target = hit->GetComponent<ThrowSnowballUserControl>();
    if (!target || target->IsDown()) return;  // down already: no score for kicking a fallen figure
    // Knocking down first makes IsDown true for later balls: at 1.5 s, a second hit half a second
    // later scores nothing.
    target->KnockDown(_knockDownSeconds);
    ++_hitsTaken[hit];
    if (GameplayPlayerData* data = thrower->GameplayData()) data->IncScore(1);
}

void ThrowSnowballMiniGame::OnDestroy() {
    _timerRanking.Detach();
    BaseMiniGame::OnDestroy();
}

}  // namespace MiniGame::ThrowSnowball
