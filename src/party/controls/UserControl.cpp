/*
 * Connects a seat's widgets to its events and mirrors the player's record in the lives row and the
 * score text. Start subscribes to the widgets and registers the block with the game; Init takes a
 * control type and a record, shows the matching widget, colours the block and starts listening to
 * the record. Changes to the record then arrive in OnChangeGameplayPlayerData. OnDestroy undoes
 * the subscriptions and the registration.
 */
#include "party/controls/UserControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "framework/log/Log.h"
#include "framework/progress/UserDataController.h"
#include "party/BaseMiniGame.h"
#include "party/GameplayPlayerData.h"
#include "party/controls/ControlKinds.h"
#include "party/controls/TouchBehaviour.h"
#include "party/controls/LivesView.h"
#include "party/controls/SeatInput.h"
#include "party/data/PlayersData.h"

using namespace engine;

void UserControl::Awake() { _animator = GetComponent<Animator>(); }

void UserControl::Start() {
    // Each widget the block has is connected, not just the one in play, so Init can change the
    // active one without touching the subscriptions.
    for (const ControlKind& kind : ControlKinds())
        if (TouchBehaviour* w = kind.widget(*this)) {
            kind.connect(*w, *this, true);
            _subscribed.emplace_back(&kind, w);
        }
    if (BaseMiniGame* game = BaseMiniGame::Instance()) game->RegistrControl(this);
}

void UserControl::OnDestroy() {
    // The widgets may already be gone with the rest of the block's children.
    for (auto& [kind, widget] : _subscribed)
        if (TouchBehaviour* w = widget.getEvenIfDying()) kind->connect(*w, *this, false);
    _subscribed.clear();
    if (BaseMiniGame* game = BaseMiniGame::Instance()) game->UnregistrControl(this);
    // The record is shared and may outlive this block, so the callback bound to this object has to
    // go with it.
    if (_gameplayPlayerData)
        _gameplayPlayerData->OnChange.Remove(Callback<void(GameEndChecker)>(this, &UserControl::OnChangeGameplayPlayerData));
}

void UserControl::Init(UserControlType type, std::shared_ptr<GameplayPlayerData> gameplayPlayerData,
                       const MiniGameData& miniGameData) {
    // Init may run again with another record. Without this removal the block would keep reacting
    // to the old one, or react twice if it is given the same record again.
    if (_gameplayPlayerData)
        _gameplayPlayerData->OnChange.Remove(Callback<void(GameEndChecker)>(this, &UserControl::OnChangeGameplayPlayerData));
    _gameplayPlayerData = std::move(gameplayPlayerData);
    _miniGameData = miniGameData;
    _controlType = type;
    // Keys, pads and autoplay reach every paired seat, also blocks authored without key cluster.
    if (!GetComponent<SeatInput>()) gameObject()->AddComponent<SeatInput>();
    if (_gameplayPlayerData)
        _gameplayPlayerData->OnChange.Add(Callback<void(GameEndChecker)>(this, &UserControl::OnChangeGameplayPlayerData));

    const PlayerData* seat = UserDataController::Instance().GetPlayerData(_playerId);
    // Leaves just the widget of the given type active. A type that matches no control kind hides
    // them all.
    for (const ControlKind& kind : ControlKinds())
        if (TouchBehaviour* w = kind.widget(*this)) w->gameObject()->SetActive(kind.type == type);
    const ControlKind* kind = FindControlKind(type);

    if (seat) {
        if (_animator) {
            // StopIntro from an earlier Init may have switched the animator off, so it is turned
            // on again before the intro trigger is set below.
            _animator->setEnabled(true);
            // The intro only needs to start; switched off afterwards so it holds its end pose.
            Invoke("StopIntro", INTRO_SECONDS, [this] {
                if (_animator) _animator->setEnabled(false);
            });
        }
        // Hidden widgets are painted as well, so the colour doesn't depend on which one is active.
        for (const ControlKind& k : ControlKinds())
            if (TouchBehaviour* w = k.widget(*this)) k.paint(*w, seat->Color);
        if (_scoreBigText) _scoreBigText->setColor(seat->Color);
        if (kind) {
            if (_animator) _animator->SetTrigger(kind->introTrigger);
        } else {
            Log::E(std::string("Unknown user control type = ") + ToString(type));
        }
    } else {
        Log::E("playerData is null for id = " + _playerId);
    }
    // Runs even when the seat has no player data, since the displays depend on the record and the
    // game's data alone.
    RefreshDisplays();
}

void UserControl::RefreshDisplays() {
    // Both start hidden, so nothing from a previous Init stays visible when the new game doesn't
    // use it or there is no record.
    if (_livesView) _livesView->gameObject()->SetActive(false);
    if (_scoreBigText) _scoreBigText->gameObject()->SetActive(false);
    if (!_gameplayPlayerData) return;
    if (_miniGameData.ContainsUiElement(GameEndChecker::LIVES) && _livesView) {
        _livesView->gameObject()->SetActive(true);
        _livesView->Init(_gameplayPlayerData->Lives);
    }
    if (_miniGameData.ContainsUiElement(GameEndChecker::SCORE) && _scoreBigText) {
        _scoreBigText->gameObject()->SetActive(true);
        ShowScore(_gameplayPlayerData->Score);
    }
}

void UserControl::ShowScore(int score) {
    if (_scoreBigText) _scoreBigText->setText(std::to_string(score));
}

void UserControl::OnChangeGameplayPlayerData(GameEndChecker type) {
    switch (type) {
        case GameEndChecker::SCORE:
            ShowScore(_gameplayPlayerData->Score);
            if (_scoreBigText) {
                // Ends the tween still running from the previous change, so quick scoring doesn't
                // pile several punches onto the same transform.
                tween::Kill(_scoreBigText->transform(), true);
                tween::PunchScale(_scoreBigText->transform(), {0.7f, 0.7f, 0.7f}, 0.3f, 10, 1.0f);
            }
            break;
        case GameEndChecker::LIVES:
            // This switches the icons made by the last Init, so a player who gains lives beyond
            // that number gets no extra icon.
            if (_livesView) _livesView->SetCountLives(_gameplayPlayerData->Lives);
            break;
        default:
            Log::E("UserControl.OnChangeGameplayPlayerData", std::string("unknown type = ") + ToString(type));
            break;
    }
}

void UserControl::ShowComputerMarks(bool shown) {
    // The list and its entries are optional: an empty list does nothing, and null entries are
    // skipped.
    for (engine::GameObject* mark : _computerMarks)
        if (mark) mark->SetActive(shown);
}
