// The "MenuInGame" scene: its catalogue and its contents.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/SafeArea.h"
#include "menus/core/CoreMenus.h"
#include "menus/core/MenusController.h"
#include "menus/ingame/InGameMenus.h"
#include "menus/ingame/MatchMenusLink.h"
#include "menus/champion/ChampionLayout.h"
#include "menus/rate/RateLayout.h"
#include "menus/standings/StandingsLayout.h"
#include "shared/scenes/SceneKit.h"

namespace ingame {

void AddMainSceneMenus(MenusData& data) {
    data.LinkMenusPrefabs.push_back(XpMenuPrefab());
    data.MenusPrefabs.push_back(IncLevelMenuPrefab());
}

std::shared_ptr<MenusData> MenuInGameCatalogue(const PodiumStage& stage) {
    auto data = std::make_shared<MenusData>();
    data->StartMenu = GameMenuPrefab();
    data->MenusPrefabs = {data->StartMenu,
                          PauseMenuPrefab(),
                          EndGameMenuPrefab(stage),
                          ratelayout::RateGameMenuPrefab(),
                          standings::StandingsMenuPrefab(),
                          champion::ChampionMenuPrefab(stage),
                          coremenus::PopupYesNoPrefab()};
    data->LinkMenusPrefabs = {coremenus::CoinsMenuPrefab()};
    return data;
}

void BuildMenuInGame() {
    const PodiumStage stage = BuildPodium();
    // Above the seat blocks of the mini-game scene.
    auto* canvas = scenekit::MakeCanvas("GameMenuCanvas", 20);
    // The menus keep inside the safe area (the podium's picture reaches past it).
    auto* controllerRt = scenekit::MakeStretched("MenusController", canvas->transform());
    controllerRt->gameObject()->AddComponent<org::quorvel::framework::utils::SafeArea>();
    auto* menus = scenekit::MakeStretched("Menus", controllerRt);
    // The coin bar draws over the results screen it belongs to.
    auto* links = scenekit::MakeStretched("LinkMenus", controllerRt);
    auto* controller = controllerRt->gameObject()->AddComponent<MenusController>();
    controller->_menusParent = menus;
    controller->_linkMenusParent = links;
    controller->_menusData = MenuInGameCatalogue(stage);
    controllerRt->gameObject()->AddComponent<MatchMenusLink>();
}

}  // namespace ingame
