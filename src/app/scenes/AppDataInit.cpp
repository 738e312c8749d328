/*
 * Loads the catalogues on first use and passes them to the skins and user data controllers.
 * UsePackagedCatalogues has to fill the component's pointers before Awake runs, since Awake hands
 * over whatever they hold at that moment.
 */
#include "app/scenes/AppDataInit.h"

#include <memory>

#include "shared/party/BodyTemplate.h"
#include "shared/skins/SkinsContent.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "party/data/MiniGameData.h"
#include "party/data/PlayersData.h"
#include "skins/SkinsController.h"

void AppDataInit::Awake() {
    SkinsController::Instance().Init(_skinsData, _defaultColoredSkinsData);
    // Inside the class, PlayersData means the field; the type of the same name needs the leading
    // "::".
    UserDataController::Instance().Init(_miniGamesData, PlayersData, _resourcesConfig);
}

// The loading lambda runs once, on the first call. Its own statics hold the objects, so the raw
// pointers handed out stay good after it returns.
const GameCatalogues& PackagedCatalogues() {
    static const GameCatalogues catalogues = [] {
        content::party::InstallBodies();  // the seats' body comes with the catalogue
        static const auto players = std::make_unique<::PlayersData>(::PlayersData::Load());
        static std::unique_ptr<ResourcesConfigData> resources = ResourcesConfigData::LoadDefault();
        if (!resources) resources = std::make_unique<ResourcesConfigData>();
        static std::unique_ptr<SkinsData> skins = content::skins::LoadSkinsData();
        if (!skins) skins = std::make_unique<SkinsData>();
        // Coloured skins are loaded against the plain ones, so the empty fallback above must come
        // first or this would dereference null.
        static std::unique_ptr<ColoredSkinsData> colored = content::skins::LoadColoredSkinsData(*skins);
        if (!colored) colored = std::make_unique<ColoredSkinsData>();
        static const auto miniGames = std::make_unique<MiniGamesData>(MiniGamesData::Load());
        return GameCatalogues{players.get(), resources.get(), skins.get(), colored.get(), miniGames.get()};
    }();
    return catalogues;
}

void UsePackagedCatalogues(AppDataInit& init) {
    const GameCatalogues& c = PackagedCatalogues();
    init.PlayersData = c.players;
    init._resourcesConfig = c.resources;
    init._skinsData = c.skins;
    init._defaultColoredSkinsData = c.coloredSkins;
    init._miniGamesData = c.miniGames;
}
