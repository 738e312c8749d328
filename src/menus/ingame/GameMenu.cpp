/*
 * Turns the overlay's inputs into calls on the current BaseMiniGame: pause from the button, the
 * back key or lost focus, and start from the end of the countdown. Start subscribes to the
 * countdown once and OnDestroy takes that subscription back.
 */
#include "menus/ingame/GameMenu.h"

#include "engine/core/GameObject.h"
#include "framework/services/ads/ServiceAds.h"
#include "menus/ingame/GameTimer.h"
#include "menus/ingame/PreGameTimer.h"
#include "party/BaseMiniGame.h"

using org::quorvel::framework::services::ServiceAds;

void GameMenu::ShowStart() { ServiceAds::Instance().HideBanner(); }

void GameMenu::Start() {
    AddedListenerToButton(_pauseBtn, [] {
        if (BaseMiniGame* game = BaseMiniGame::Instance()) game->Pause();
        else Log::E("GameMenu.Pause", "no mini-game");
    });
    if (_preGameTimer && !_subscribed) {
        _preGameTimer->OnEnd.Add({this, &GameMenu::OnPreGameTimerEnd});
        _subscribedTimer = _preGameTimer;
        _subscribed = true;
    }
    AddedListenerToButton(_testWinBtn, [] {
        if (BaseMiniGame* game = BaseMiniGame::Instance()) game->TestGameEnd();
    });
}

void GameMenu::ClickBackButton() { PauseIfPlaying(); }

void GameMenu::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) PauseIfPlaying();
}

void GameMenu::PauseIfPlaying() {
    // Only while this overlay is what the players see: not over the pause or results screens.
    MenusController* controller = MenusController::Instance();
    BaseMiniGame* game = BaseMiniGame::Instance();
    // Without a controller the test for the current menu is skipped, and being shown is enough.
    if (!game || !IsShow() || (controller && controller->currentShowMenu() != this)) return;
    game->Pause();
}

void GameMenu::OnPreGameTimerEnd() {
    if (BaseMiniGame* game = BaseMiniGame::Instance()) game->StartGame();
    else Log::E("GameMenu.OnPreGameTimerEnd", "no mini-game");
    for (GameTimer* timer : _timers)
        if (timer) timer->StartGame();
    if (_preGameTimer) _preGameTimer->gameObject()->SetActive(false);
}

void GameMenu::OnDestroy() {
    // The Ref still reaches a countdown that is itself being torn down, so the callback to this
    // menu is removed in either order of destruction. It is switched off only if its object is not
    // due to be destroyed.
    if (PreGameTimer* timer = _subscribed ? _subscribedTimer.getEvenIfDying() : nullptr) {
        timer->OnEnd.Remove({this, &GameMenu::OnPreGameTimerEnd});
        if (!timer->gameObject()->destroyRequested()) timer->gameObject()->SetActive(false);
    }
    _subscribed = false;
    BaseMenu::OnDestroy();
}
