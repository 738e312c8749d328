#pragma once
// One mini-game as the rest of the game sees it: its name in the catalogue (also its scene's),
// how its scene is built, the control its seats use, how many spawn points its scene provides and,
// optionally, how autoplay plays it. Each game's folder defines one; MiniGameList.h lists them.
#include <string>
#include <vector>

#include "party/controls/Autoplay.h"
#include "party/data/MiniGameData.h"

namespace engine {
class Scene;
}
class MiniGamesData;

struct MiniGameModule {
    std::string name;                       // the catalogue record's Name and SceneName
    void (*buildScene)(engine::Scene&) = nullptr;
    UserControlType controlType = UserControlType::UNKNOWN;
    int spawnPoints = 0;                    // one per seat the scene can hold
    Autoplay::BrainFactory autoplayBrain;   // empty: random input
};

// Every module, in build order (MiniGameList.h).
const std::vector<MiniGameModule>& MiniGameModules();
// The module named name, or null.
const MiniGameModule* FindMiniGameModule(const std::string& name);

// Adds every module's scene to the build list (after the fixed scenes) and installs its
// autoplay brain.
void RegisterMiniGameModules();

// The catalogue and the modules against each other: an available record whose scene no module
// builds, a module no record names, or a record and its module disagreeing on the scene or the
// control. One readable line per mismatch, naming both sides; empty when they agree.
std::vector<std::string> CheckCatalogueAgainstModules(const MiniGamesData& catalogue,
                                                      const std::vector<MiniGameModule>& modules);
// Logs every mismatch of the packaged modules with catalogue as an error; true when none.
bool VerifyCatalogue(const MiniGamesData& catalogue);
