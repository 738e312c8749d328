/*
 * Sends the selection menus' back button to the main menu and asks the ad service for a banner in
 * ShowStart.
 */
#include "menus/select/SelectMiniGameMenu.h"

#include "framework/services/ads/ServiceAds.h"
#include "menus/main/MainMenu.h"

void SelectMiniGameMenu::Start() {
    AddedListenerToButton(_backBtn, [] {
        if (auto* c = MenusController::Instance()) c->Show<MainMenu>();
    });
}

void SelectMiniGameMenu::ShowStart() { org::quorvel::framework::services::ServiceAds::Instance().ShowBannerIfNeeded(); }
