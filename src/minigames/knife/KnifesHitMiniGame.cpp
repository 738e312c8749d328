/*
 * Gives each player a throwing control and a coloured knife in the hand, then turns the result of
 * a throw into a point or a lost life. InitPlayer subscribes OnKnifeSuccess to the control it adds
 * and keeps a reference to that control. OnDestroy goes through those references and removes an
 * equal callback before the base class shuts down.
 */
#include "minigames/knife/KnifesHitMiniGame.h"

#include "engine/core/GameObject.h"
#include "framework/log/Log.h"
#include "minigames/knife/Knife.h"
#include "minigames/knife/KnifeUserControl.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::KnifesHit {

KnifesHitMiniGame::KnifesHitMiniGame() = default;
KnifesHitMiniGame::~KnifesHitMiniGame() = default;

void KnifesHitMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    Transform* tr = player->transform();
    tr->setLocalScale({PLAYER_SCALE, PLAYER_SCALE, PLAYER_SCALE});
    tr->LookAt(Vector3::zero());
    // The body only animates: nothing can hit it here.
    player->RemovePhysics();
    auto* control = player->gameObject()->AddComponent<KnifeUserControl>();
    control->OnKnifeSuccess.Add(Callback<void(Player*, bool)>(this, &KnifesHitMiniGame::OnKnifeSuccess));
    _knifeControls.emplace_back(control);

    if (!_knifePrefab) {
        Log::E("KnifesHitMiniGame.InitPlayer", "knife prefab is null");
        return;
    }
    GameObject* go = _knifePrefab.Instantiate();
    Knife* knife = go ? go->GetComponent<Knife>() : nullptr;
    if (!knife) {
        Log::E("KnifesHitMiniGame.InitPlayer", "knife prefab without Knife");
        if (go) Object::Destroy(go);
        return;
    }
    // ThrowKnife clones this template from the knife in the hand; without it a throw ends in a log
    // entry.
    knife->_template = _knifePrefab;
    player->AddedInHand(knife->transform());
    if (player->Data()) knife->SetColor(player->Data()->Color);
}

void KnifesHitMiniGame::OnKnifeSuccess(Player* player, bool success) {
    // A knife may still be in flight when the match ends; its result then changes neither score
    // nor lives.
    if (!_endGameChecker || _endGameChecker->IsEndGame() || !player || !player->Data()) return;
    if (success) {
        if (GameplayPlayerData* data = player->GameplayData()) data->IncScore(1);
        return;
    }
    const std::string& id = player->Data()->PlayerId;
    _endGameChecker->DecreaseLive(id);
    // Checked after the life is taken, so a player on the last life is finished by this very miss.
    if (_endGameChecker->IsEndLives(id)) _endGameChecker->PlayerToFinished(id, 1);
}

void KnifesHitMiniGame::OnDestroy() {
    // Held by handle: the bodies may go first when the scene unloads.
    const Callback<void(Player*, bool)> listener(this, &KnifesHitMiniGame::OnKnifeSuccess);
    // A plain lookup could skip a control that is already being destroyed, so dying ones are asked
    // for too.
    for (const auto& ref : _knifeControls)
        if (KnifeUserControl* c = ref.getEvenIfDying()) c->OnKnifeSuccess.Remove(listener);
    _knifeControls.clear();
    BaseMiniGame::OnDestroy();
}

}  // namespace MiniGame::KnifesHit
