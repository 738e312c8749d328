/*
 * Runs the given leave step at once, or only after a yes while a tournament is running. If the
 * question cannot be shown, the player stays and the tournament is kept.
 */
#include "menus/standings/LeaveTournament.h"

#include <string>

#include "framework/localization/ServiceLocalization.h"
#include "framework/log/Log.h"
#include "menus/core/MenusController.h"
#include "menus/popups/PopupYesNo.h"
#include "party/tournament/TournamentController.h"

void LeaveAskingAboutTournament(std::function<void()> leave) {
    if (!TournamentController::Instance().IsRunning()) {
        if (leave) leave();
        return;
    }
    MenusController* controller = MenusController::Instance();
    if (!controller || !controller->HasTemplate<PopupYesNo>()) {
        Log::E("LeaveAskingAboutTournament", "no yes/no popup here; staying");
        return;
    }
    // Copies leave, since the answer can come after this function has returned. The tournament is
    // dropped first, so leave already runs without one.
    PopupYesNo::Answer answer = [leave](bool yes) {
        if (!yes) return;
        TournamentController::Instance().Leave();
        if (leave) leave();
    };
    const std::string question =
        org::quorvel::framework::services::ServiceLocalization::Instance().GetStrById("strLeaveTournament");
    controller->Show<PopupYesNo>({{"text", question}, {"callback", answer}});
}
