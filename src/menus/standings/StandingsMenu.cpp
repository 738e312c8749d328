/*
 * Drives the standings screen from its opening to the single step that leaves it. ShowStart resets
 * the clock and fills the texts and rows through Refresh; Update then animates the rows and runs
 * the countdown, which ends in the same ClickNext as the button. ClickNext goes to the next game,
 * to the champion or, when neither is possible, to the main scene. _done is the shared latch: once
 * set, it stops Update and both click handlers until the next ShowStart.
 */
#include "menus/standings/StandingsMenu.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/UserDataController.h"
#include "menus/champion/ChampionMenu.h"
#include "menus/popups/PopupYesNo.h"
#include "menus/select/MiniGamePreviews.h"
#include "menus/standings/LeaveTournament.h"
#include "menus/standings/SeatTile.h"
#include "party/MatchServices.h"
#include "party/MatchStart.h"
#include "party/data/MiniGameData.h"
#include "party/tournament/TournamentController.h"

using org::quorvel::framework::services::ServiceLocalization;

namespace {

void LoadMain() {
    if (MatchServices::LoadScene) MatchServices::LoadScene(MAIN_SCENE_NAME);
    else Log::E("StandingsMenu", "no scene loader");
}

}  // namespace

void StandingsMenu::Start() {
    AddedListenerToButton(_nextBtn, [this] { ClickNext(); });
    AddedListenerToButton(_leaveBtn, [this] { ClickLeave(); });
}

// The menu object can be shown again after each game, so the latch and both clocks are reset here
// and not in Start, which only attaches the listeners.
void StandingsMenu::ShowStart() {
    _shownFor = 0.0f;
    _done = false;
    SetCountdown(AUTO_NEXT_SECONDS);
    Refresh();
}

void StandingsMenu::Refresh() {
    const TournamentRun* run = TournamentController::Instance().Run();
    // With no run the old contents stay in place. The countdown still runs, and ClickNext then
    // loads the main scene, so the screen does not trap the players.
    if (!run) {
        Log::E("StandingsMenu.Refresh", "no tournament is being played");
        return;
    }
    const bool last = run->IsFinished();
    if (_titleText) _titleText->SetText(last ? "strFinalStandings" : "strStandings");
    if (_gameText)
        _gameText->SetText("strTournamentGame", std::to_string(run->played) + " / " + std::to_string(run->games.size()));

    const std::vector<TournamentSeat> table = run->standings.Table();
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        if (!_tiles[i]) continue;
        // Fewer seats than tiles leaves the spare rows hidden; with three seats, tile 3 is
        // switched off.
        _tiles[i]->gameObject()->SetActive(i < table.size());
        if (i >= table.size()) continue;
        const TournamentSeat& s = table[i];
        // Each row enters 0.08 seconds after the one above, so the fourth starts at 0.24.
        _tiles[i]->Show(s, TournamentStandings::SeatIndex(s.seat), 0.08f * static_cast<float>(i));
    }

    const MiniGamesData* catalogue = UserDataController::Instance().MiniGamesData();
    // A finished run is never asked for its current game. With next null, the title is cleared and
    // the picture hidden.
    const MiniGameData* next = last || !catalogue ? nullptr : catalogue->Find(run->CurrentGame());
    if (_nextLabel) _nextLabel->SetText(last ? "strAndTheChampion" : "strNextGame");
    if (_nextTitle)
        _nextTitle->setText(!next ? std::string()
                            : next->Title.empty() ? next->Name
                                                  : ServiceLocalization::Instance().GetStrById(next->Title));
    const auto picture = next ? MiniGamePreviews::Of(*next) : nullptr;
    if (_nextPreview) {
        _nextPreview->setSprite(picture);
        _nextPreview->gameObject()->SetActive(picture != nullptr);
    }
    if (_finalMark) _finalMark->SetActive(last);
}

void StandingsMenu::SetCountdown(float seconds) {
    _leftSeconds = seconds;
    // Rounding up shows 8 for 7.98 and reaches 0 only when the time is up. The text is rewritten
    // only when this whole number changes, not every frame.
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, seconds)));
    if (whole == _shownSecond) return;
    _shownSecond = whole;
    if (_countdownText) _countdownText->setText(std::to_string(whole));
}

void StandingsMenu::Update() {
    BaseMenu::Update();
    if (!IsShow() || _done) return;
    // Real time: a match may end with the game's time still slowed.
    const float dt = engine::Time::unscaledDeltaTime();
    _shownFor += dt;
    // The rows are animated before the popup check below, so their entrance and count go on while
    // the question holds the countdown.
    for (SeatTile* tile : _tiles)
        if (tile && tile->gameObject()->activeSelf()) tile->Animate(_shownFor);
    // The countdown waits while the players answer the leave question.
    if (auto* c = MenusController::Instance(); c && c->IsShow<PopupYesNo>()) return;
    SetCountdown(_leftSeconds - dt);
    if (_leftSeconds <= 0.0f) ClickNext();
}

void StandingsMenu::ClickNext() {
    if (_done) return;
    const TournamentRun* run = TournamentController::Instance().Run();
    if (!run) {
        _done = true;
        LoadMain();
        return;
    }
    // Latched before anything is started, so a second tap or the countdown cannot start another
    // transition.
    _done = true;
    if (run->IsFinished()) {
        if (auto* c = MenusController::Instance()) c->Show<ChampionMenu>();
        return;
    }
    if (!TournamentController::Instance().PlayNext()) {
        Log::E("StandingsMenu.ClickNext", "the next game cannot start; back to the menu");
        // The run is dropped before the main scene loads, since its next game could not be
        // started.
        TournamentController::Instance().Leave();
        LoadMain();
    }
}

void StandingsMenu::ClickLeave() {
    if (_done) return;
    // The latch is set inside the callback, not on the tap, so the countdown can resume if the
    // question closes without calling it.
    LeaveAskingAboutTournament([this] {
        _done = true;
        LoadMain();
    });
}
