#pragma once
// The mini-game's spawn points: point i is where seat i's body appears.
#include <vector>

#include "engine/core/Component.h"

class PlayersSpawner : public engine::Component {
public:
    std::vector<engine::Transform*> _playersSpawners;  // authored
    const std::vector<engine::Transform*>& Spawners() const { return _playersSpawners; }
};
