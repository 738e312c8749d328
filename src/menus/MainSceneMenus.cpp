/*
 * Builds the main scene's set of menus on the first call and returns that same shared object
 * afterwards, so a change made through one pointer is seen by every holder.
 */
#include "menus/MainSceneMenus.h"

#include "menus/core/CoreMenus.h"
#include "menus/ingame/InGameMenus.h"
#include "menus/languages/LanguagesMenuPrefab.h"
#include "menus/main/MainMenuLayout.h"
#include "menus/select/SelectMiniGameLayout.h"
#include "menus/settings/SettingsMenuPrefab.h"
#include "menus/shop/ShopLayout.h"
#include "menus/skins/SkinsMenuLayout.h"
#include "menus/spin/SpinLayout.h"

namespace mainmenus {

std::shared_ptr<MenusData> MainMenusData() {
    static std::shared_ptr<MenusData> data = [] {
        auto d = std::make_shared<MenusData>();
        d->StartMenu = MainMenuPrefab();
        // Reuses the StartMenu value, so the start menu is also listed without a second call to
        // its prefab function.
        d->MenusPrefabs = {d->StartMenu, SelectMiniGameMenu234Prefab(), SelectMiniGameMenu1Prefab(),
                           settingsmenu::SettingsMenuPrefab(), languagesmenu::LanguagesMenuPrefab(),
                           coremenus::FastAlertMenuPrefab(), coremenus::PopupYesNoPrefab(),
                           shoplayout::ShopMenuPrefab(), spinlayout::SpinMenuPrefab()};
        d->LinkMenusPrefabs = {coremenus::CoinsMenuPrefab()};
        // The helpers run after the lists are assigned, because an assignment replaces a whole
        // list and would drop entries added earlier.
        ingame::AddMainSceneMenus(*d);
        skinslayout::AddSkinsMenus(*d);
        return d;
    }();
    return data;
}

}  // namespace mainmenus
