/*
 * Runs the match around the deepest figure still in play. InitPlayer gives each seat a stick
 * control and a disabled PlayerItem, and StartGame enables the items and starts the clock that
 * ShaftSpeed reads. From then on FixedUpdate hands the growing speed to the controls and pulls
 * stragglers down, while LateUpdate moves the pack and the camera to the leader. A broken item
 * reports back through OnBroken, which finishes its player, and OnDestroy takes those handlers off
 * again.
 */
#include "minigames/freefall/FreeFallMiniGame.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/log/Log.h"
#include "minigames/freefall/FallUserControl.h"
#include "minigames/freefall/FreeFallBrain.h"
#include "minigames/freefall/PlayerItem.h"
#include "minigames/freefall/ShaftKit.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::FreeFall {

void FreeFallMiniGame::Init(const MatchServices::Table& table) {
    if (_isStartInit) return;
    BaseMiniGame::Init(table);
    if (!_traps) Log::E("FreeFallMiniGame.Init", "traps is null, nothing stands in the way");
    // The shallower are finished first when the countdown runs out: the deepest places first.
    _timerRanking.Attach(_endGameChecker.get(), [](const Player* a, const Player* b) {
        return a->transform()->position().y > b->transform()->position().y;
    });
}

void FreeFallMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    if (auto* rb = player->GetComponent<Rigidbody>()) rb->setUseGravity(false);
    // No ground in the air: the marker under the feet would show as a stray line.
    if (player->_playerGroundView) player->_playerGroundView->gameObject()->SetActive(false);
    // Face down, head toward the top of the screen: a skydiver seen from above.
    player->transform()->setRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    auto* control = player->gameObject()->AddComponent<FallUserControl>();
    control->SetSpeed(_steerSpeed);
    control->_diveFactor = _diveFactor;
    control->_halfWidth = _shaftHalfWidth;
    // The falling character waits for the start: no fall during the countdown.
    auto* item = player->gameObject()->AddComponent<PlayerItem>();
    // Must be set before the item's Start, which copies it into the current speed.
    item->_relaxSpeed = _relaxSpeed;
    if (Ragdoll* figure = player->GetRagdoll()) {
        item->_animator = figure->GetAnimator();
        for (PartRagdoll* part : figure->Parts())
            if (auto* c = part->GetComponent<Collider>()) item->_parts.push_back(c);
    }
    item->setEnabled(false);
    item->OnBroken.Add(Callback<void(PlayerItem*)>(this, &FreeFallMiniGame::OnBroken));
    _items.emplace_back(item);
}

void FreeFallMiniGame::StartGame() {
    BaseMiniGame::StartGame();
    _startTime = Time::time();
    for (const auto& ref : _items)
        if (PlayerItem* item = ref.get()) item->setEnabled(true);
}

void FreeFallMiniGame::EndGame() {
    // Everyone stops where they are for the results.
    for (const auto& ref : _items)
        if (PlayerItem* item = ref.get()) {
            // Disabled first: a running item would set its falling velocity again on the next
            // physics step. A broken one has lost its Rigidbody, hence the check.
            item->setEnabled(false);
            if (auto* rb = item->GetComponent<Rigidbody>()) rb->setVelocity(Vector3::zero());
        }
    if (_traps) _traps->SetGenerating(false);
    BaseMiniGame::EndGame();
}

std::unique_ptr<AutoplayBrain> FreeFallMiniGame::CreateAutoplayBrain(const std::string& playerId) {
    return std::make_unique<FreeFallBrain>(this, playerId);
}

float FreeFallMiniGame::ShaftSpeed() const {
    // Before the start _startTime is negative and the speed stays at _relaxSpeed. With the default
    // values 60 seconds give 20 + 0.3 * 60 = 38, and the cap of 46 is reached after about 87
    // seconds.
    const float t = _startTime >= 0.0f ? Time::time() - _startTime : 0.0f;
    return std::min(_relaxSpeed + _speedGain * t, _maxSpeed);
}

Player* FreeFallMiniGame::Leader() const {
    if (!_endGameChecker) return nullptr;
    // The lowest y wins; with equal heights the earlier in the list stays leader, and an empty
    // list gives null.
    Player* best = nullptr;
    for (Player* p : _endGameChecker->LivedPlayers())
        if (!best || p->transform()->position().y < best->transform()->position().y) best = p;
    return best;
}

void FreeFallMiniGame::FixedUpdate() {
    if (!_endGameChecker || !_endGameChecker->IsStartGame() || _endGameChecker->IsEndGame()) return;
    Player* leader = Leader();
    if (!leader) return;
    const float speed = ShaftSpeed();
    // With the leader at -100 and a spread of 8 this is -92: a figure at -90 is put at -92, one at
    // -95 is left alone.
    const float floorY = leader->transform()->position().y + _maxSpread;
    for (Player* p : _endGameChecker->LivedPlayers()) {
        // Each call restarts the easing in PlayerItem, so the new speed is passed on only in
        // frames whose number divides by 30.
        if (auto* c = p->GetComponent<FallUserControl>(); c && Time::frameCount() % 30 == 0) c->SetShaftSpeed(speed);
        // A figure trailing too far is carried along at the top of the view.
        auto* rb = p->GetComponent<Rigidbody>();
        if (rb && rb->position().y > floorY) {
            Vector3 at = rb->position();
            at.y = floorY;
            rb->setPosition(at);
        }
    }
}

void FreeFallMiniGame::LateUpdate() {
    Player* leader = Leader();
    if (!leader) return;
    if (_pack) _pack->setPosition(leader->transform()->position());
    if (_camera) {
        // CameraItem measures its distance once, so a change of leader keeps the same height above
        // the figure.
        if (auto* item = leader->GetComponent<PlayerItem>()) _camera->_player = item;
    }
}

void FreeFallMiniGame::OnBroken(PlayerItem* item) {
    if (!item || !_endGameChecker) return;
    auto* player = item->GetComponent<Player>();
    if (!player || !player->Data()) return;
    _endGameChecker->PlayerToFinished(player->Data()->PlayerId, 1);
}

void FreeFallMiniGame::OnDestroy() {
    _timerRanking.Detach();
    // Built from the same object and method as in InitPlayer so that Remove can match it; items
    // already being destroyed are still reached.
    const Callback<void(PlayerItem*)> handler(this, &FreeFallMiniGame::OnBroken);
    for (const auto& ref : _items)
        if (PlayerItem* item = ref.getEvenIfDying()) item->OnBroken.Remove(handler);
    BaseMiniGame::OnDestroy();
}

}  // namespace MiniGame::FreeFall
