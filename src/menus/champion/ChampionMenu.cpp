/*
 * Presents a finished tournament and pays its prize. ShowStart reads the run from
 * TournamentController, fills the title, names and table, and sets the figures on the podium;
 * ClickCollect then pays the coins once and, after a delay, leaves the tournament and loads the
 * main scene. The run must be finished before the menu is shown, and _paid guards both the payment
 * and the amount on display.
 */
#include "menus/champion/ChampionMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/boot/BaseGameConfig.h"
#include "framework/localization/LocalizedTextView.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/sound/SoundsController.h"
#include "menus/ingame/PodiumFigures.h"
#include "menus/resources/CoinsMenu.h"
#include "party/MatchServices.h"
#include "party/MatchStart.h"
#include "party/data/PlayersData.h"
#include "party/data/SeatColors.h"
#include "party/tournament/TournamentController.h"
#include "shared/party/SeatControls.h"

using engine::ui::Text;
using org::quorvel::framework::GameConfig;
using org::quorvel::framework::LocalizedTextView;
using org::quorvel::framework::services::ServiceLocalization;

// The prize grows with the number of games: five games give five times CoinsRewardMax. A count of
// zero or less still pays for one.
int ChampionMenu::PrizeCoins(int games) { return GameConfig::CoinsRewardMax * std::max(1, games); }

void ChampionMenu::InitLinkMenus() { AddedLinkMenu<CoinsMenu>(); }

void ChampionMenu::Start() { AddedListenerToButton(_collectBtn, [this] { ClickCollect(); }); }

namespace {

std::string SeatName(const std::string& seat) {
    // Seat indices start at 0 and the string ids at 1, so index 2 reads strPlayer3.
    const int index = TournamentStandings::SeatIndex(seat);
    return LocalizedTextView::ToUpperUtf8(ServiceLocalization::Instance().GetStrById("strPlayer" + std::to_string(index + 1)));
}

}  // namespace

// Without a finished run it logs and returns before touching the texts, the podium or the prize.
void ChampionMenu::ShowStart() {
    const TournamentRun* run = TournamentController::Instance().Run();
    if (!run || !run->IsFinished()) {
        Log::E("ChampionMenu.ShowStart", "no finished tournament");
        return;
    }
    org::quorvel::framework::services::SoundsController::Play(org::quorvel::framework::services::SoundId::WIN);
    const std::vector<TournamentSeat> table = run->standings.Table();
    // Several champions are possible, and they switch the title to its plural.
    if (_titleText) _titleText->SetText(run->champions.size() > 1 ? "strChampions" : "strChampion");
    if (_championText) {
        std::string names;
        // Names are joined by two spaces, each led by its seat's symbol; the first gets no
        // separator.
        for (const std::string& seat : run->champions)
            names += (names.empty() ? "" : "  ") + std::string(content::party::SeatSymbolGlyph(seat)) + " " + SeatName(seat);
        _championText->setText(names);
    }
    // Walks the rows, not the seats, so rows beyond the table's length are hidden, and shown again
    // if a later table is longer.
    for (std::size_t i = 0; i < _tableTexts.size(); ++i) {
        Text* row = _tableTexts[i];
        Text* points = i < _tablePoints.size() ? _tablePoints[i] : nullptr;
        if (!row) continue;
        row->gameObject()->SetActive(i < table.size());
        if (points) points->gameObject()->SetActive(i < table.size());
        if (i >= table.size()) continue;
        const TournamentSeat& s = table[i];
        // The number printed is the seat's own rank, not the row's position, so seats of equal
        // rank show the same number.
        row->setText(std::to_string(s.rank) + ".  " + content::party::SeatSymbolGlyph(s.seat) + " " + SeatName(s.seat));
        if (points) points->setText(std::to_string(s.points));
        const int index = TournamentStandings::SeatIndex(s.seat);
        // A seat outside the colour table keeps the colour its row already has.
        if (index < 0 || index >= SEAT_COUNT) continue;
        row->setColor(SEAT_COLORS[index]);
        if (points) points->setColor(SEAT_COLORS[index]);
    }
    PlaceFigures(table);
    // Once paid, the amount stays as it was paid, even if the screen is shown again.
    if (!_paid) _coins = PrizeCoins(static_cast<int>(run->games.size()));
    if (_coinsText) _coinsText->setText(std::to_string(_coins));
}

void ChampionMenu::PlaceFigures(const std::vector<TournamentSeat>& table) {
    // The stage is the results screen's: its last figures step down first.
    for (engine::Transform* place : _placesSpawners)
        if (place)
            for (int c = 0; c < place->childCount(); ++c) place->GetChild(c)->gameObject()->SetActive(false);
    if (_podium) _podium->SetActive(true);
    _placed = 0;
    // Stops at the shorter of the two lists. A seat without player data or a place without a
    // spawner is skipped, and that step stays empty.
    for (std::size_t i = 0; i < table.size() && i < _placesSpawners.size(); ++i) {
        const PlayerData* seat = UserDataController::Instance().GetPlayerData(table[i].seat);
        if (!seat || !_placesSpawners[i]) continue;
        // The rank picks the animation and the list position picks the step: with two seats of
        // rank 1, the one on the second step celebrates as well.
        const auto& animations = table[i].rank == 1 ? _winRuntimeAnimatorController : _loseRuntimeAnimatorController;
        if (ingame::PlacePodiumFigure(seat, _placesSpawners[i], static_cast<int>(i) + 1, animations, _playerNameTMPPrefab,
                                      _podiumCamera))
            ++_placed;
    }
}

// The podium is switched on by PlaceFigures and has to be switched off here when the menu goes.
void ChampionMenu::HideComplete() {
    if (_podium) _podium->SetActive(false);
}

// The flag is set before anything else, so a second tap during the delay can't pay twice.
void ChampionMenu::ClickCollect() {
    if (_paid) return;
    _paid = true;
    if (_collectBtn) _collectBtn->gameObject()->SetActive(false);
    // Saved at once: the prize survives whatever happens before the menu is back.
    UserDataController::Instance().ChangeResource(Constants::RES_COIN, _coins, _coinsText ? _coinsText->transform() : nullptr);
    // The tournament is left only after the delay, just before the scene change. If no loader is
    // set, the error is logged and no scene is loaded.
    Invoke("LoadMain", LOAD_MAIN_DELAY, [] {
        TournamentController::Instance().Leave();
        if (MatchServices::LoadScene) MatchServices::LoadScene(MAIN_SCENE_NAME);
        else Log::E("ChampionMenu.ClickCollect", "no scene loader");
    });
}
