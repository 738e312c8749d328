/*
 * Raises waves of cannons at random points on a circle and takes them back. Run starts two timers
 * with the same period: SpawnWave moves cannons from the pool into _spawnCannons, and EndWave
 * returns and hides them.
 */
#include "minigames/cannons/CannonsSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "framework/log/Log.h"
#include "minigames/cannons/Cannon.h"

using namespace engine;

namespace MiniGame::Cannons {

void CannonsSpawner::Start() { BuildPool(); }

void CannonsSpawner::BuildPool() {
    if (_poolBuilt) return;
    _poolBuilt = true;
    // Returned cannons stay active: their hide animation switches them off.
    _poolCannons = org::quorvel::framework::utils::ObjectsPool<Cannon>::NewInstance(CANNONS_POOL_SIZE, _cannonPrefab,
                                                                                   transform(), false);
}

void CannonsSpawner::Run() {
    InvokeRepeating("SpawnWave", FIRST_SPAWN, WAVE_PERIOD, [this] { SpawnWave(); });
    InvokeRepeating("EndWave", FIRST_END, WAVE_PERIOD, [this] { EndWave(); });
}

// Clears the wave that is out now, then cancels both timers so that no further wave rises.
void CannonsSpawner::Stop() {
    EndWave();
    CancelInvoke();
}

// Wave 1 brings one cannon and wave 2 two, until the pool size caps the count.
int CannonsSpawner::GetCountCannons() const { return std::clamp(_wave, 1, CANNONS_POOL_SIZE); }

void CannonsSpawner::SpawnWave() {
    BuildPool();  // a wave asked for before the first frame still finds the pool
    ++_wave;
    const int count = GetCountCannons();
    const Vector3 centre = transform()->position();
    for (int i = 0; i < count; ++i) {
        Cannon* cannon = _poolCannons.Pop();
        if (!cannon) {
            Log::E("CannonsSpawner.SpawnWave", "no cannon to spawn");
            return;
        }
        _spawnCannons.push_back(cannon);
        // At 90 the cannon stands at +z from the centre, and the yaw of -90 turns its right side
        // to +z as well.
        const int angle = Random::Range(0, 360);
        const float rad = static_cast<float>(angle) * Mathf::Deg2Rad;
        cannon->transform()->setPosition(centre + Vector3(std::cos(rad) * _radius, 0.0f, std::sin(rad) * _radius));
        // Right points away from the centre, so the muzzle side (-right) faces it.
        cannon->transform()->setLocalEulerAngles(Vector3(0.0f, static_cast<float>(-angle), 0.0f));
    }
}

void CannonsSpawner::EndWave() {
    for (const auto& ref : _spawnCannons) {
        Cannon* cannon = ref.get();
        if (!cannon) continue;
        _poolCannons.Push(cannon);
        cannon->Hide();
    }
    // Emptied so that the next EndWave, or Stop, does not push the same cannons into the pool
    // twice.
    _spawnCannons.clear();
}

}  // namespace MiniGame::Cannons
