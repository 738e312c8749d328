/*
 * A press locks the control, starts the throw animation and sets two timers: one launches a copy
 * of the held knife, the other unlocks. The held knife stays in the hand as the pattern for later
 * copies. The result of each flight returns through a callback and leaves as OnKnifeSuccess.
 * Presses have no effect until SetControl has run.
 */
#include "minigames/knife/KnifeUserControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "framework/log/Log.h"
#include "minigames/knife/Knife.h"
#include "party/Player.h"
#include "party/Ragdoll.h"

using namespace engine;

namespace MiniGame::KnifesHit {

KnifeUserControl::KnifeUserControl() : THROW_HASH(Animator::StringToHash("throw")) {}

void KnifeUserControl::SetControl(UserControl* control, BaseMiniGame* miniGame) {
    BaseUserControl::SetControl(control, miniGame);
    _isAvailableThrow = true;
}

void KnifeUserControl::OnDown() {
    if (!_isAvailableThrow) return;
    _isAvailableThrow = false;
    if (_ragdoll) _ragdoll->SetAnimation(THROW_HASH, true);
    Invoke("ThrowKnife", THROW_DELAY, [this] { ThrowKnife(); });
    // Counted from the press, not from the launch: the knife leaves at 0.07 s and the next press
    // counts from 0.5 s.
    Invoke("AvailableThrow", RELOAD_SECONDS, [this] { AvailableThrow(); });
}

void KnifeUserControl::ThrowKnife() {
    Knife* hand = GetComponentInChildren<Knife>();
    if (!hand) {
        Log::E("KnifeUserControl.ThrowKnife", "Not find knife in player");
        return;
    }
    if (!hand->_template) {
        Log::E("KnifeUserControl.ThrowKnife", "knife in hand has no template");
        return;
    }
    Transform* handTr = hand->transform();
    const Vector3 at = handTr->position();
    // The animated hand gives x, z and rotation, but the height is fixed, so a copy starts at
    // WORLD_Y wherever the hand is.
    GameObject* go = hand->_template.Instantiate({at.x, Knife::WORLD_Y, at.z}, handTr->rotation());
    Knife* knife = go ? go->GetComponent<Knife>() : nullptr;
    if (!knife) {
        Log::E("KnifeUserControl.ThrowKnife", "knife template without Knife");
        if (go) Object::Destroy(go);
        return;
    }
    knife->_template = hand->_template;
    if (hand->_mesh && knife->_mesh) knife->SetColor(hand->_mesh->material()->color());
    // The copy has no parent, so the held knife's world scale becomes its local one.
    go->transform()->setLocalScale(handTr->lossyScale());
    // The knife may land after this control is gone (its player finished): the outcome is dropped then.
    Ref<KnifeUserControl> self(this);
    knife->Throw(transform()->forward(), [self](bool success) {
        if (KnifeUserControl* c = self.get()) c->KnifeCollision(success);
    });
}

void KnifeUserControl::KnifeCollision(bool success) { OnKnifeSuccess.Invoke(GetComponent<Player>(), success); }

}  // namespace MiniGame::KnifesHit
