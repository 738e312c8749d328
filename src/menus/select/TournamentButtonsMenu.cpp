/*
 * Passes taps on the tournament buttons to TournamentController and plays the matching animation
 * when the controller reports a change. The buttons never touch the animator themselves: a tap
 * changes the mode, and OnEnabledTournament then sets the trigger. OnDestroy removes that
 * subscription, since the controller is reached through Instance() and does not belong to this
 * component.
 */
#include "menus/select/TournamentButtonsMenu.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Selectable.h"
#include "menus/core/MenusController.h"
#include "menus/popups/FastAlertMenu.h"
#include "party/tournament/TournamentController.h"

void TournamentButtonsMenu::Start() {
    _animator = GetComponent<engine::Animator>();
    if (_enabledButton) _enabledButton->onClick.Add([] { TournamentController::Instance().EnabledTournament(true); });
    if (_cancelButton) _cancelButton->onClick.Add([] { TournamentController::Instance().EnabledTournament(false); });
    if (_startButton) _startButton->onClick.Add({this, &TournamentButtonsMenu::ClickStart});
    TournamentController::Instance().OnEnabledTournament.Add({this, &TournamentButtonsMenu::OnEnabledTournament});
    _subscribed = true;
}

void TournamentButtonsMenu::OnEnable() {
    TournamentController::Instance().EnabledTournament(false);
    // Start may not have run yet, so the animator is looked up here too.
    if (!_animator) _animator = GetComponent<engine::Animator>();
    if (_animator) {
        // Switching the mode off above may have set "disabled" through the event; clearing both
        // triggers afterwards lets "idle" win.
        _animator->ResetTrigger("enabled");
        _animator->ResetTrigger("disabled");
        _animator->SetTrigger("idle");
    }
}

void TournamentButtonsMenu::OnDestroy() {
    if (_subscribed)
        TournamentController::Instance().OnEnabledTournament.Remove({this, &TournamentButtonsMenu::OnEnabledTournament});
    _subscribed = false;
}

void TournamentButtonsMenu::OnEnabledTournament(bool enabled) {
    if (_animator) _animator->SetTrigger(enabled ? "enabled" : "disabled");
}

void TournamentButtonsMenu::ClickStart() {
    if (TournamentController::Instance().CountMiniGames() <= 0) {
        if (auto* c = MenusController::Instance()) c->Show<FastAlertMenu>({{"text", std::string("NEED SELECTED GAMES")}});
        return;
    }
    TournamentController::Instance().StartTournament();
}
