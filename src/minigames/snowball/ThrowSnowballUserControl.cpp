/*
 * Turns stick input into walking and throwing, with a knocked-down state that blocks both. A touch
 * starts two timers, one that releases the ball and one that ends the reload. KnockDown cancels
 * the first, and Update counts the time on the ground and then gives the figure back to the stick.
 * The outcome of a throw leaves through _onSnowball.
 */
#include "minigames/snowball/ThrowSnowballUserControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/log/Log.h"
#include "minigames/snowball/Snowball.h"
#include "party/Player.h"
#include "party/Ragdoll.h"

using namespace engine;

namespace MiniGame::ThrowSnowball {

const int ThrowSnowballUserControl::THROW_HASH = Animator::StringToHash("throw");

void ThrowSnowballUserControl::SetControl(UserControl* control, BaseMiniGame* miniGame) {
    MoveUserControl::SetControl(control, miniGame);
    // Until a control is bound the flag is false and touches throw nothing.
    _isAvailableThrow = true;
}

void ThrowSnowballUserControl::OnDown() {
    if (!_isAvailableThrow || IsDown()) return;
    _isAvailableThrow = false;
    if (_ragdoll) _ragdoll->SetAnimation(THROW_HASH, true);
    Invoke("ThrowSnowball", THROW_DELAY, [this] { ThrowSnowball(); });
    // The reload counts from the touch, not from the ball leaving the hand. A knockdown doesn't
    // cancel it, so a figure hit during the wind-up loses that throw but still becomes ready
    // again.
    Invoke("AvailableThrow", Random::Range(MIN_RELOAD, MAX_RELOAD), [this] { AvailableThrow(); });
}

void ThrowSnowballUserControl::OnChangeDirection(Vector2 direction) {
    // Stored even while down, because Update applies it when the figure gets up.
    _heldDirection = direction;
    if (!IsDown()) MoveUserControl::OnChangeDirection(direction);
}

void ThrowSnowballUserControl::KnockDown(float seconds) {
    _downLeft = seconds;
    CancelInvoke("ThrowSnowball");  // a ball still in the hand stays there
    // Calls the base directly to stop the walk, so _heldDirection keeps what the stick says.
    MoveUserControl::OnChangeDirection(Vector2());
    if (_ragdoll) _ragdoll->SetAnimation(RagdollAnimation::slide, true);
}

void ThrowSnowballUserControl::Update() {
    if (_downLeft <= 0.0f) return;
    _downLeft -= Time::deltaTime();
    if (_downLeft > 0.0f) return;
    // Up again, going wherever the stick now says.
    if (_ragdoll) _ragdoll->SetAnimation(RagdollAnimation::stay, true);
    MoveUserControl::OnChangeDirection(_heldDirection);
}

void ThrowSnowballUserControl::ThrowSnowball() {
    Snowball* hand = GetComponentInChildren<Snowball>();
    if (!hand) {
        Log::E("ThrowSnowballUserControl.ThrowSnowball", "Not find snowball in player");
        return;
    }
    if (!hand->_template) {
        Log::E("ThrowSnowballUserControl.ThrowSnowball", "snowball in hand has no template");
        return;
    }
    Transform* handTr = hand->transform();
    const Vector3 at = handTr->position();
    // Throws a copy and leaves the hand's ball in place for the next throw. Height is fixed to
    // WORLD_Y, so the pose of the arm doesn't change the flight.
    GameObject* go = hand->_template.Instantiate({at.x, Snowball::WORLD_Y, at.z}, handTr->rotation());
    Snowball* ball = go ? go->GetComponent<Snowball>() : nullptr;
    if (!ball) {
        Log::E("ThrowSnowballUserControl.ThrowSnowball", "snowball template without Snowball");
        if (go) Object::Destroy(go);
        return;
    }
    ball->_template = hand->_template;
    // The copy doesn't inherit the scale of the figure, so the world scale of the hand's ball is
    // written to it.
    go->transform()->setLocalScale(handTr->lossyScale());
    // The ball may land after this control is gone: the outcome goes to whoever still listens.
    Ref<ThrowSnowballUserControl> self(this);
    Ref<Player> thrower(_player);
    ball->Throw(transform()->forward(), _player, [self, thrower](Player* hit) {
        ThrowSnowballUserControl* c = self.get();
        if (c && c->_onSnowball) c->_onSnowball(thrower.get(), hit);
    });
}

}  // namespace MiniGame::ThrowSnowball
