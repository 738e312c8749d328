#pragma once
// Hands the authored catalogues to the data controllers on creation: the skins first, then the
// player's progress, which loads "User.dat". Sits in the start scene, so both are ready before
// the menu scene or any mini-game reads them.
#include "engine/core/Component.h"

class PlayersData;
class ResourcesConfigData;
class SkinsData;
class ColoredSkinsData;
class MiniGamesData;

class AppDataInit : public engine::Component {
public:
    // Authored; they must outlive the process's last reader (the start scene uses GameCatalogues).
    const ::PlayersData* PlayersData = nullptr;
    const ResourcesConfigData* _resourcesConfig = nullptr;
    const SkinsData* _skinsData = nullptr;
    const ColoredSkinsData* _defaultColoredSkinsData = nullptr;
    const MiniGamesData* _miniGamesData = nullptr;

    void Awake() override;
};

// The packaged catalogues, read once from assets/ and kept for the process. A missing or damaged
// file is logged by its loader and leaves an empty catalogue.
struct GameCatalogues {
    const ::PlayersData* players;
    const ResourcesConfigData* resources;
    const SkinsData* skins;
    const ColoredSkinsData* coloredSkins;
    const MiniGamesData* miniGames;
};
const GameCatalogues& PackagedCatalogues();
// Points an AppDataInit at the packaged catalogues.
void UsePackagedCatalogues(AppDataInit& init);
