/*
 * Fills two function hooks in MatchServices with lambdas that open the results and pause menus.
 * gInstalled remembers the link that set them last, and that link alone empties them when it is
 * destroyed.
 */
#include "menus/ingame/MatchMenusLink.h"

#include "framework/log/Log.h"
#include "menus/core/MenusController.h"
#include "menus/ingame/EndGameMenu.h"
#include "menus/ingame/PauseMenu.h"
#include "party/MatchServices.h"

namespace {
MatchMenusLink* gInstalled = nullptr;
}

void MatchMenusLink::Awake() {
    MatchServices::ShowEndGameMenu = [](const MatchServices::Table& table) {
        // Looked up on each call rather than captured, so the hook uses whichever controller
        // exists then.
        if (auto* c = MenusController::Instance()) c->Show<EndGameMenu>(table);
        else Log::E("MatchMenusLink.ShowEndGameMenu", "no menus controller");
    };
    MatchServices::ShowPauseMenu = [] {
        if (auto* c = MenusController::Instance()) c->Show<PauseMenu>();
        else Log::E("MatchMenusLink.ShowPauseMenu", "no menus controller");
    };
    gInstalled = this;
    _installed = true;
}

void MatchMenusLink::OnDestroy() {
    // A newer scene's link may have taken over already.
    if (!_installed || gInstalled != this) return;
    MatchServices::ShowEndGameMenu = nullptr;
    MatchServices::ShowPauseMenu = nullptr;
    gInstalled = nullptr;
}
