// Whole matches of the real mini-games with every seat on autoplay: the countdown starts them,
// the results come up with the players in place order, and the menu button pays the reward
// once on the way back to the main menu.
#include "app/scenes/AppDataInit.h"
#include "minigames/MiniGameModule.h"
#include "engine/ui/Selectable.h"
#include "ingame_Support.h"
#include "menus/ingame/EndGameMenu.h"
#include "party/controls/Autoplay.h"

namespace ingame_test {

// Runs the fixture's setup with the real mini-games added; the parameter is the mini-game's name
// in the packaged catalogue.
class RealMatch : public InGameFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // The base goes first because it resets the engine and registers the common scenes.
        InGameFixture::SetUp();
        RegisterMiniGameModules();
    }
    void TearDown() override {
        // The flag is static and would make later tests play by themselves. Clearing it here also
        // covers a test body left early by a failed ASSERT.
        Autoplay::enabled = false;
        InGameFixture::TearDown();
    }
};

// Repeats the steps of StartMatch by hand, since that helper always opens the test arena.
TEST_P(RealMatch, PlaysToTheResultsAndPaysOnceOnTheWayBack) {
    const MiniGameData* record = PackagedCatalogues().miniGames->Find(GetParam());
    ASSERT_NE(record, nullptr);
    Autoplay::enabled = true;
    SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntilActive("Main"));
    auto& user = UserDataController::Instance();
    // Four seats with bots switched off, so autoplay drives every seat.
    user.SetResource(Constants::RES_USERS_COUNT, 4);
    user.SetResource(Constants::RES_USE_BOTS, 0);
    SceneLoader::LoadScenes(record->SceneName, "MenuInGame", SceneTable{{"MiniGameData", std::any(*record)}});
    ASSERT_TRUE(RunUntilActive(record->SceneName.c_str()));
    ASSERT_NE(BaseMiniGame::Instance(), nullptr);

    EndGameMenu* results = nullptr;
    // 60 * 240 is 14400 frames of 1/60 s. The loop checks after each frame and stops at the first
    // one where the results are shown.
    for (int frame = 0; frame < 60 * 240 && !results; ++frame) {
        Run(1);
        auto* m = Menu<EndGameMenu>();
        if (m && m->IsShow()) results = m;
    }
    ASSERT_NE(results, nullptr) << "the match ended within four minutes";
    ASSERT_NE(BaseMiniGame::Instance()->GetEndGameChecker(), nullptr);
    const auto& places = BaseMiniGame::Instance()->GetEndGameChecker()->FinishedPlayers();
    const auto& bodies = results->placedBodies();
    // A podium with fewer spawners than finishers leaves the rest without a body, so the smaller
    // number is expected.
    ASSERT_EQ(bodies.size(), std::min(places.size(), results->_placesSpawners.size()));
    for (std::size_t i = 0; i < bodies.size(); ++i) EXPECT_EQ(bodies[i]->Data(), places[i]->Data());

    RunSeconds(0.5f);
    const int before = user.GetResourceValue("coin");
    const int reward = results->coins();
    EXPECT_GE(reward, 30);
    results->_menuBtn->onClick.Invoke();
    // The second press comes before any frame has run and must not pay again.
    results->_menuBtn->onClick.Invoke();
    ASSERT_TRUE(RunUntilActive("Main"));
    EXPECT_EQ(UserDataController::Instance().GetResourceValue("coin"), before + reward);
}

INSTANTIATE_TEST_SUITE_P(Games, RealMatch, ::testing::Values("Cannons", "KnifesHit"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace ingame_test
