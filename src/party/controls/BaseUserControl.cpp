/*
 * Passes a seat's input to a mini-game's control logic while its match is running. SetControl
 * subscribes to the player's finish event and the block's input events, and the Relay methods
 * check the match before calling the virtual handlers. Unsubscribe undoes both sides on rebinding,
 * destruction or finish.
 */
#include "party/controls/BaseUserControl.h"

#include "engine/core/GameObject.h"
#include "party/BaseMiniGame.h"
#include "party/Player.h"
#include "party/Ragdoll.h"
#include "party/controls/UserControl.h"

using namespace engine;

void BaseUserControl::Awake() {
    _player = GetComponent<Player>();
    _playerRef = _player;
    _ragdoll = GetComponentInChildren<Ragdoll>(true);
}

void BaseUserControl::SetControl(UserControl* control, BaseMiniGame* miniGame) {
    Unsubscribe();
    _control = control;
    _miniGame = miniGame;
    // Awake may have run before the skin was created inside the body, so the figure is looked up
    // again.
    if (!_ragdoll) _ragdoll = GetComponentInChildren<Ragdoll>(true);
    if (_player) _player->OnFinished.Add(Action(this, &BaseUserControl::OnPlayerFinished));
    if (control) {
        control->OnDown.Add(Action(this, &BaseUserControl::RelayDown));
        control->OnUp.Add(Action(this, &BaseUserControl::RelayUp));
        control->OnChangeDirection.Add(Callback<void(Vector2)>(this, &BaseUserControl::RelayDirection));
    }
}

void BaseUserControl::OnDestroy() { Unsubscribe(); }

void BaseUserControl::Unsubscribe() {
    // Goes through the Ref rather than _player, because the player may be going away together with
    // this component.
    if (Player* p = _playerRef.getEvenIfDying()) p->OnFinished.Remove(Action(this, &BaseUserControl::OnPlayerFinished));
    if (UserControl* c = _control.getEvenIfDying()) {
        c->OnDown.Remove(Action(this, &BaseUserControl::RelayDown));
        c->OnUp.Remove(Action(this, &BaseUserControl::RelayUp));
        c->OnChangeDirection.Remove(Callback<void(Vector2)>(this, &BaseUserControl::RelayDirection));
    }
    _control.reset();
}

bool BaseUserControl::IsStarted() const {
    // Input counts only if this control's match is also the current instance, so one left from
    // another match stays silent.
    return _miniGame && BaseMiniGame::Instance() == _miniGame && _miniGame->IsStart();
}

void BaseUserControl::RelayDown() {
    if (IsStarted()) OnDown();
}

void BaseUserControl::RelayUp() {
    if (IsStarted()) OnUp();
}

void BaseUserControl::RelayDirection(Vector2 direction) {
    if (IsStarted()) OnChangeDirection(direction);
}

void BaseUserControl::OnPlayerFinished() {
    // A finished player no longer reacts.
    Unsubscribe();
    // OnDestroy calls Unsubscribe again, by which time _control is already empty.
    Object::Destroy(this);
}
