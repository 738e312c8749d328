// The mini-game modules against the catalogue: each mismatch is named from both sides, and the
// shipped modules all have their records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/MiniGameModule.h"
#include "party/data/MiniGameData.h"

namespace {

// Only the fields the catalogue check is tested on are filled in; the rest keep the defaults of
// MiniGameData.
MiniGameData Record(const std::string& name, const std::string& scene, UserControlType control, bool available = true) {
    MiniGameData r;
    r.Name = name;
    r.SceneName = scene;
    r.ControlType = control;
    r.IsAvailable = available;
    return r;
}

// The builder stays null, and yet the agreeing case expects no problem: the catalogue check
// doesn't report a missing builder. The test of the shipped modules looks at that separately.
MiniGameModule Module(const std::string& name, UserControlType control) {
    return {.name = name, .buildScene = nullptr, .controlType = control, .spawnPoints = 4, .autoplayBrain = {}};
}

struct Case {
    const char* what;
    std::vector<MiniGameData> records;
    std::vector<MiniGameModule> modules;
    std::vector<std::string> expected;  // every problem, in order
};

constexpr auto JOY = UserControlType::JOYSTICK;
constexpr auto TAP = UserControlType::TAP_BUTTON;

}  // namespace

// The whole list of messages is compared, so an extra message, a changed wording or another order
// fails as well as a missing one.
TEST(ModuleCatalogue, EveryMismatchIsNamedFromBothSides) {
    // An unavailable game may lack both scene and module, as Duel does, but an available one such
    // as Coins may not. Scenes are matched to modules by name, and the record must carry that name
    // too: Labyrinth pointing at scene 'Maze' is reported, while Maze itself still counts as
    // matched and adds no second message.
    const Case cases[] = {
        {"agreeing, with a greyed-out game that has no scene yet",
         {Record("Maze", "Maze", JOY), Record("Duel", "", JOY, false)},
         {Module("Maze", JOY)},
         {}},
        {"a listed game no module builds",
         {Record("Maze", "Maze", JOY), Record("PingPong", "PingPong", JOY)},
         {Module("Maze", JOY)},
         {"catalogue game 'PingPong' wants scene 'PingPong', but no mini-game module builds it"}},
        {"an available game that names no scene",
         {Record("Coins", "", TAP)},
         {},
         {"catalogue game 'Coins' names no scene, and no mini-game module can build it"}},
        {"a module no record names",
         {Record("Maze", "Maze", JOY)},
         {Module("Maze", JOY), Module("Spikes", JOY)},
         {"mini-game module 'Spikes' has no record in the catalogue"}},
        {"a record whose scene is another game's module",
         {Record("Maze", "Maze", JOY), Record("Labyrinth", "Maze", JOY)},
         {Module("Maze", JOY)},
         {"catalogue game 'Labyrinth' wants scene 'Maze' of module 'Maze', named otherwise"}},
        {"the two sides disagree on the control",
         {Record("Remember", "Remember", JOY)},
         {Module("Remember", TAP)},
         {"catalogue game 'Remember' is played with JOYSTICK, but module 'Remember' expects TAP_BUTTON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MiniGamesData catalogue;
        catalogue.MiniGames = c.records;
        EXPECT_EQ(CheckCatalogueAgainstModules(catalogue, c.modules), c.expected);
    }
}

TEST(ModuleCatalogue, EveryShippedModuleHasItsRecordAndScene) {
    const MiniGamesData shipped = MiniGamesData::Load();
    // With an empty module list the loop below would check nothing and the test would pass without
    // proving anything.
    ASSERT_FALSE(MiniGameModules().empty());
    // Only the records the modules claim: games still being built are the other half's business.
    MiniGamesData claimed;
    for (const MiniGameModule& m : MiniGameModules()) {
        SCOPED_TRACE(m.name);
        EXPECT_NE(m.buildScene, nullptr);
        EXPECT_GE(m.spawnPoints, 4);
        // Comparing addresses demands that the lookup returns the very entry of the list, so two
        // modules sharing a name would fail here for at least one of them.
        EXPECT_EQ(FindMiniGameModule(m.name), &m);
        // A module without a record is not skipped quietly: it stays out of claimed, and the check
        // below then reports that it has no record in the catalogue.
        if (const MiniGameData* r = shipped.Find(m.name)) claimed.MiniGames.push_back(*r);
    }
    EXPECT_EQ(CheckCatalogueAgainstModules(claimed, MiniGameModules()), std::vector<std::string>{});
}
