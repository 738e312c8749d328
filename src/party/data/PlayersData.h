#pragma once
// The seats' catalogue: one entry per seat in seat order, and the body template every player uses.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
}

class PlayerData {
public:
    std::string Name;
    std::string PlayerId;  // "player1".."player4"; also the resource of the seat's chosen skin
    std::shared_ptr<engine::Material> Material;  // for the body template's own meshes
    engine::Color Color;                         // seat colour: ground marker, control block, score
    std::string Symbol;                          // seat symbol beside the colour: circle, square...
};

class PlayersData {
public:
    std::vector<PlayerData> Players;
    engine::Prefab PlayerPrefab;

    const PlayerData* GetPlayerData(std::string_view playerId) const;

    // Parses the seats' JSON text; the body template is left for the caller to set.
    static PlayersData FromJson(std::string_view text, const std::string& file = "players.json");
    // Reads "data/players.json" of the assets folder (or path) and sets the standard body template.
    static PlayersData Load(const std::string& path = {});
    // The standard body template Load sets; the shared content installs the authored one at
    // start-up (content::party::InstallBodies).
    static void SetStandardBody(engine::Prefab body);
};
