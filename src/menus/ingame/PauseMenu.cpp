/*
 * Carries out the pause screen's three choices. Continue and replay act at once on the current
 * mini-game and lift its pause, while leaving hands its work to LeaveAskingAboutTournament as a
 * callback.
 */
#include "menus/ingame/PauseMenu.h"

#include "framework/analytics/TrackersController.h"
#include "framework/services/ads/ServiceAds.h"
#include "menus/ingame/GameMenu.h"
#include "menus/standings/LeaveTournament.h"
#include "party/MatchStart.h"
#include "party/BaseMiniGame.h"
#include "party/MatchServices.h"

using org::quorvel::framework::services::ServiceAds;

void PauseMenu::Start() {
    AddedListenerToButton(_continueBtn, [this] { ClickContinue(); });
    AddedListenerToButton(_replayBtn, [this] { ClickReplay(); });
    AddedListenerToButton(_menuBtn, [this] { ClickMenu(); });
}

void PauseMenu::ShowStart() { ServiceAds::Instance().ShowBannerIfNeeded(); }

void PauseMenu::ClickContinue() {
    if (auto* c = MenusController::Instance()) c->Show<GameMenu>();
    if (BaseMiniGame* game = BaseMiniGame::Instance()) game->Unpause();
}

void PauseMenu::ClickReplay() {
    if (BaseMiniGame* game = BaseMiniGame::Instance()) {
        // The replay is requested while the game is still paused; only then is the pause lifted.
        game->Replay();
        game->Unpause();
    } else {
        Log::E("PauseMenu.ClickReplay", "no mini-game");
    }
    TrackersController::RestartMiniGame();
}

void PauseMenu::ClickMenu() {
    // Stays paused while the players decide.
    LeaveAskingAboutTournament([] {
        // LoadScene is a hook that may be empty, so it is tested first; the unpause below does not
        // depend on it.
        if (MatchServices::LoadScene) MatchServices::LoadScene(MAIN_SCENE_NAME);
        else Log::E("PauseMenu.ClickMenu", "no scene loader");
        if (BaseMiniGame* game = BaseMiniGame::Instance()) game->Unpause();
        TrackersController::LeaveMiniGame();
    });
}
