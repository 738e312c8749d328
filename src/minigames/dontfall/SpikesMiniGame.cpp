/*
 * Runs a repeating drop cycle over the floor and takes out figures that sink below _fallHeight.
 * Init builds the floor and calls StartCycle, which schedules the round's warning, its reset and
 * its own next call, so the cycle keeps itself going. FixedUpdate works independently of it,
 * checking heights until the game has ended.
 */
#include "minigames/dontfall/SpikesMiniGame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/log/Log.h"
#include "minigames/dontfall/Ground.h"
#include "minigames/dontfall/SpikesAutoplay.h"
#include "party/EndGameChecker.h"
#include "party/Player.h"
#include "party/controls/MoveUserControl.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::DontFall {

SpikesMiniGame::SpikesMiniGame() = default;
SpikesMiniGame::~SpikesMiniGame() = default;

void SpikesMiniGame::Init(const MatchServices::Table& table) {
    if (_isStartInit) return;
    BaseMiniGame::Init(table);
    Log::D("SpikesMiniGame.Init", "floor and tile cycle");
    if (!_ground) {
        Log::E("SpikesMiniGame.Init", "ground is null");
        return;
    }
    _ground->Init();
    // The floor starts moving with the scene, before the countdown ends.
    StartCycle();
}

void SpikesMiniGame::InitPlayer(Player* player) {
    if (player) player->gameObject()->AddComponent<MoveUserControl>();
}

float SpikesMiniGame::PaceOfRound(int round) {
    // Rounds 0, 1 and 2 give 1, 0.82 and about 0.67. Round 6 is still just above the floor at
    // 0.304; from round 7 on MIN_PACE applies.
    return std::max(MIN_PACE, std::pow(SPEED_UP, static_cast<float>(std::max(round, 0))));
}

void SpikesMiniGame::StartCycle() {
    _pace = PaceOfRound(_round);
    ++_round;
    const float warn = GroundCell::WARN_SECONDS * _pace;
    // The open time has its own minimum, so later rounds shrink less than the pace says. At pace
    // 0.82 the warning lasts 1.64 s and the scaled opening would be 1.64 s too, raised to 2; the
    // reset then comes at 5.28 s and the next round at 8.56 s.
    const float open = std::max((RESET_AT - ACCEPT_AT) * _pace - warn, MIN_OPEN_SECONDS);
    const float resetAt = ACCEPT_AT * _pace + warn + open;
    Invoke("AcceptRule", ACCEPT_AT * _pace, [this] { AcceptRule(); });
    Invoke("ResetRule", resetAt, [this] { ResetRule(); });
    Invoke("StartCycle", resetAt + (ROUND_SECONDS - RESET_AT) * _pace, [this] { StartCycle(); });
}

void SpikesMiniGame::AcceptRule() {
    if (_ground) _ground->AcceptRule(RULE, GroundCell::WARN_SECONDS * _pace);
}

void SpikesMiniGame::ResetRule() {
    if (_ground) _ground->ResetRule();
}

void SpikesMiniGame::FixedUpdate() {
    if (!_endGameChecker || _endGameChecker->IsEndGame()) return;
    // A copy: finishing a player takes it out of the list.
    const std::vector<Player*> playing = _endGameChecker->LivedPlayers();
    for (Player* player : playing) {
        if (!Object::IsValid(player) || !player->Data()) continue;
        if (player->transform()->position().y >= _fallHeight) continue;
        // Finished once: a figure bouncing back over the floor is no longer in the list.
        const std::string id = player->Data()->PlayerId;
        player->Dead(nullptr);
        _endGameChecker->PlayerToFinished(id, 1);
        // Finishing one player can end the game, and those still left in the copy must not be
        // finished after that.
        if (_endGameChecker->IsEndGame()) return;
    }
}

std::unique_ptr<AutoplayBrain> SpikesMiniGame::CreateAutoplayBrain(const std::string& playerId) {
    return std::make_unique<SpikesAutoplay>(GetPlayer(playerId), _ground);
}

}  // namespace MiniGame::DontFall
