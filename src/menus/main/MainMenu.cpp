/*
 * Wires the title screen's buttons to the menus they open and resets the party state whenever the
 * screen is shown. Start adds the listeners once; both play buttons store the single-player
 * resource before opening their game list, and ShowStart leaves a running tournament and asks for
 * the banner.
 */
#include "menus/main/MainMenu.h"

#include <string>

#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "framework/services/ads/ServiceAds.h"
#include "menus/main/LaterMenus.h"
#include "menus/select/SelectMiniGameMenu.h"
#include "menus/skins/SkinsMenu.h"
#include "menus/popups/FastAlertMenu.h"
#include "menus/resources/CoinsMenu.h"
#include "menus/settings/SettingsMenu.h"
#include "menus/shop/ShopMenu.h"
#include "menus/ingame/XpMenu.h"
#include "party/tournament/TournamentController.h"

using org::quorvel::framework::services::ServiceAds;

void MainMenu::Start() {
    AddedListenerToButton(_player1GameBtn, [this] { ClickPlayer1Game(); });
    AddedListenerToButton(_players234GameBtn, [this] { ClickPlayers234Game(); });
    // The controller is looked up at the click, not when the listener is added, and a click
    // without one does nothing. FromMenu tells the opened menu where it was called from.
    AddedListenerToButton(_skinsBtn, [] {
        if (auto* c = MenusController::Instance()) c->Show<SkinsMenu>({{"FromMenu", std::string("MainMenu")}});
    });
    AddedListenerToButton(_shopBtn, [] {
        if (auto* c = MenusController::Instance()) c->Show<ShopMenu>({{"FromMenu", std::string("MainMenu")}});
    });
    AddedListenerToButton(_settingsBtn, [] {
        if (auto* c = MenusController::Instance()) c->Show<SettingsMenu>();
    });
}

void MainMenu::ShowStart() {
    // Back at the menu, whatever the way (a match that could not start included), no tournament
    // goes on.
    TournamentController::Instance().Leave();
    ServiceAds::Instance().ShowBannerIfNeeded();
}

void MainMenu::InitLinkMenus() {
    AddedLinkMenu<CoinsMenu>();
    AddedLinkMenu<XpMenu>();
}

// One player against the computer, which plays the other three seats.
void MainMenu::ClickPlayer1Game() {
    // Written before the menu is shown, so code that reads the mode while the list opens finds the
    // new value.
    UserDataController::Instance().SetResource(Constants::RES_SINGLE_PLAYER, 1);
    if (auto* c = MenusController::Instance()) c->Show<SelectMiniGameMenu1>();
}

void MainMenu::ClickPlayers234Game() {
    // Both paths write the resource, as a 1 left from an earlier single-player choice would
    // otherwise carry over.
    UserDataController::Instance().SetResource(Constants::RES_SINGLE_PLAYER, 0);
    if (auto* c = MenusController::Instance()) c->Show<SelectMiniGameMenu234>();
}
