/*
 * Turns the macro list of mini-games into one table and serves lookups, registration and
 * consistency checks from it. MiniGameList.h is included twice with different meanings of
 * CP_MINIGAME, first to declare the module functions and then to call them.
 * RegisterMiniGameModules feeds the table to the scene manager and Autoplay, while VerifyCatalogue
 * compares it with the catalogue and logs what disagrees.
 */
#include "minigames/MiniGameModule.h"

#include "engine/core/Scene.h"
#include "framework/log/Log.h"
#include "party/controls/Autoplay.h"

// The line CP_MINIGAME(Cannons) becomes a declaration of CannonsModule() here and a call to it in
// the table below. A listed game without that function fails at link time.
#define CP_MINIGAME(id) MiniGameModule id##Module();
#include "minigames/MiniGameList.h"
#undef CP_MINIGAME

const std::vector<MiniGameModule>& MiniGameModules() {
    // Built once, on the first call, and constant afterwards, so the pointers FindMiniGameModule
    // returns stay valid.
    static const std::vector<MiniGameModule> modules = {
#define CP_MINIGAME(id) id##Module(),
#include "minigames/MiniGameList.h"
#undef CP_MINIGAME
    };
    return modules;
}

const MiniGameModule* FindMiniGameModule(const std::string& name) {
    for (const auto& m : MiniGameModules())
        if (m.name == name) return &m;
    return nullptr;
}

void RegisterMiniGameModules() {
    for (const auto& m : MiniGameModules()) {
        engine::SceneManager::AddToBuild(m.name, m.buildScene);
        // A module without a brain adds no entry, not even an empty one.
        if (m.autoplayBrain) Autoplay::brains[m.name] = m.autoplayBrain;
    }
}

std::vector<std::string> CheckCatalogueAgainstModules(const MiniGamesData& catalogue,
                                                      const std::vector<MiniGameModule>& modules) {
    auto control = [](UserControlType t) { return std::string(ToString(t)); };
    std::vector<std::string> problems;
    for (const MiniGameData& record : catalogue.MiniGames) {
        if (!record.IsAvailable) continue;  // listed greyed out; no scene expected yet
        const MiniGameModule* module = nullptr;
        for (const auto& m : modules)
            if (m.name == record.SceneName) module = &m;
        // The checks form a chain, so a record reports only its first mismatch. To pass, its
        // SceneName, its Name and the module's name must all be equal, and the controls must
        // match.
        if (record.SceneName.empty()) {
            problems.push_back("catalogue game '" + record.Name + "' names no scene, and no mini-game module can build it");
        } else if (!module) {
            problems.push_back("catalogue game '" + record.Name + "' wants scene '" + record.SceneName +
                               "', but no mini-game module builds it");
        } else if (module->name != record.Name) {
            problems.push_back("catalogue game '" + record.Name + "' wants scene '" + record.SceneName +
                               "' of module '" + module->name + "', named otherwise");
        } else if (module->controlType != record.ControlType) {
            problems.push_back("catalogue game '" + record.Name + "' is played with " + control(record.ControlType) +
                               ", but module '" + module->name + "' expects " + control(module->controlType));
        }
    }
    // The reverse direction: a module whose name the catalogue cannot find is reported too.
    for (const auto& m : modules)
        if (!catalogue.Find(m.name))
            problems.push_back("mini-game module '" + m.name + "' has no record in the catalogue");
    return problems;
}

bool VerifyCatalogue(const MiniGamesData& catalogue) {
    const auto problems = CheckCatalogueAgainstModules(catalogue, MiniGameModules());
    for (const auto& p : problems) Log::E("MiniGameModules", p);
    return problems.empty();
}
