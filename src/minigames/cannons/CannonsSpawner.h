#pragma once
// Pops cannons up on a circle around itself, one wave every 4 s: each wave lives 2 s and brings
// one cannon more than the last, up to the pool's eight.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "framework/utils/ObjectsPool.h"
#include "minigames/cannons/Cannon.h"

namespace MiniGame::Cannons {

class CannonsSpawner : public engine::Component {
public:
    static constexpr int CANNONS_POOL_SIZE = 8;
    static constexpr float WAVE_PERIOD = 4.0f;
    static constexpr float FIRST_SPAWN = 0.5f;
    static constexpr float FIRST_END = 2.5f;

    // Authored.
    float _radius = 10.0f;
    engine::Prefab _cannonPrefab;

    void Run();
    // Ends the current wave, then cancels every scheduled call of the spawner.
    void Stop();
    void SpawnWave();
    void EndWave();
    int GetCountCannons() const;

    void Start() override;

    int Wave() const { return _wave; }
    const std::vector<engine::Ref<Cannon>>& SpawnCannons() const { return _spawnCannons; }
    std::size_t IdleCannons() const { return _poolCannons.IdleCount(); }

private:
    void BuildPool();

    org::quorvel::framework::utils::ObjectsPool<Cannon> _poolCannons;
    bool _poolBuilt = false;
    int _wave = 0;
    std::vector<engine::Ref<Cannon>> _spawnCannons;
};

}  // namespace MiniGame::Cannons
