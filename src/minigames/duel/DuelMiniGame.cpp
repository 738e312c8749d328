/*
 * Referees the duel: each physics step it compares every pair of living figures, shoves those
 * being walked into, then takes out whoever has left the ring or sunk below it. None of this
 * happens before the game starts or after it ends. The ring shrinks only between StartGame and
 * EndGame, and its position also decides the ranking when the timer runs out.
 */
#include "minigames/duel/DuelMiniGame.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "framework/log/Log.h"
#include "minigames/duel/DuelBrain.h"
#include "minigames/duel/DuelRing.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/controls/MoveUserControl.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::Duel {
namespace {
Vector3 Flat(Vector3 v) { return Vector3(v.x, 0.0f, v.z); }
}  // namespace

void DuelMiniGame::Init(const MatchServices::Table& table) {
    if (_isStartInit) return;
    BaseMiniGame::Init(table);
    if (!_ring) Log::E("DuelMiniGame.Init", "ring is null, nobody can be pushed out");
    // The comparison is true when a stands farther from the centre than b, with height ignored. It
    // captures this object, so it must be detached before the object goes, as OnDestroy does.
    _timerRanking.Attach(_endGameChecker.get(), [this](const Player* a, const Player* b) {
        const Vector3 c = _ring ? _ring->transform()->position() : Vector3::zero();
        return Flat(a->transform()->position() - c).magnitude() > Flat(b->transform()->position() - c).magnitude();
    });
}

void DuelMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    if (auto* rb = player->GetComponent<Rigidbody>()) rb->setDrag(_bodyDrag);
    // Facing the centre, ready to push.
    const Vector3 toCentre = Flat(-player->transform()->position());
    // A figure standing right at the origin has no direction to face and keeps its rotation.
    if (toCentre.sqrMagnitude() > 1e-6f) player->transform()->setRotation(Quaternion::LookRotation(toCentre));
    player->gameObject()->AddComponent<MoveUserControl>();
}

void DuelMiniGame::StartGame() {
    BaseMiniGame::StartGame();
    if (_ring) _ring->Run();
}

void DuelMiniGame::EndGame() {
    if (_ring) _ring->Stop();
    BaseMiniGame::EndGame();
}

std::unique_ptr<AutoplayBrain> DuelMiniGame::CreateAutoplayBrain(const std::string& playerId) {
    return std::make_unique<DuelBrain>(this, playerId);
}

bool DuelMiniGame::WalksInto(Player* a, Player* b) const {
    const auto* move = a->GetComponent<MoveUserControl>();
    if (!move) return false;
    const Vector3 dir = move->Direction();
    // The length is squared, so 0.04 means a stick pushed less than 0.2 doesn't count as walking.
    if (dir.sqrMagnitude() < 0.04f) return false;
    const Vector3 to = Flat(b->transform()->position() - a->transform()->position());
    // Both vectors have unit length, so 0.4 accepts a heading up to about 66 degrees to either
    // side of the other figure.
    return Vector3::Dot(dir.normalized(), to.normalized()) > 0.4f;
}

bool DuelMiniGame::Shove(Player* from, Player* target) {
    if (!from || !target || from == target) return false;
    const float now = Time::time();
    auto it = _lastShove.find(from);
    // The cooldown belongs to the one who shoves, so two figures can hit the same target in quick
    // succession. It starts only after a shove that worked.
    if (it != _lastShove.end() && now - it->second < _shoveCooldown) return false;
    auto* rb = target->GetComponent<Rigidbody>();
    if (!rb) return false;
    Vector3 away = Flat(target->transform()->position() - from->transform()->position());
    // Two bodies at the same spot give no direction between them, so the shover's facing is used.
    away = away.sqrMagnitude() > 1e-8f ? away.normalized() : from->transform()->forward();
    // The velocity is replaced, not added to, so a shove is equally strong whatever the target was
    // doing; repeated shoves don't pile up speed.
    rb->setVelocity(away * _shoveSpeed + Vector3(0.0f, _shoveLift, 0.0f));
    _lastShove[from] = now;
    if (Ragdoll* r = from->GetRagdoll()) r->SetAnimation(Animator::StringToHash("punch"), true);
    return true;
}

void DuelMiniGame::PushedOut(Player* player) {
    if (!player || !player->Data() || !_endGameChecker) return;
    if (!_endGameChecker->GetPlayer(player->Data()->PlayerId)) return;  // already out
    player->Dead(_ring ? _ring->transform() : nullptr);
    _endGameChecker->PlayerToFinished(player->Data()->PlayerId, 1);
}

void DuelMiniGame::FixedUpdate() {
    if (!_endGameChecker || !_endGameChecker->IsStartGame() || _endGameChecker->IsEndGame()) return;
    // A copy, because PushedOut finishes players while the last loop is still walking this list.
    const std::vector<Player*> living = _endGameChecker->LivedPlayers();
    for (std::size_t i = 0; i < living.size(); ++i)
        for (std::size_t j = i + 1; j < living.size(); ++j) {
            Player* a = living[i];
            Player* b = living[j];
            const Vector3 d = Flat(b->transform()->position() - a->transform()->position());
            if (d.magnitude() > _contactDistance) continue;
            // Both may be pushing: each shoves the other.
            const bool aPushes = WalksInto(a, b), bPushes = WalksInto(b, a);
            if (aPushes) Shove(a, b);
            if (bPushes) Shove(b, a);
        }
    if (!_ring) return;
    // IsOutside ignores height, so the second test catches a figure that has sunk while still
    // within the radius.
    for (Player* p : living)
        if (_ring->IsOutside(p->transform()->position()) || p->transform()->position().y < -0.5f) PushedOut(p);
}

void DuelMiniGame::OnDestroy() {
    _timerRanking.Detach();
    BaseMiniGame::OnDestroy();
}

}  // namespace MiniGame::Duel
