// A tournament through the real in-game screens: each game's results lead to the standings, whose
// "next" (or countdown) plays the next game, and the last to the champion, who is paid once;
// leaving asks first and then drops the tournament.
#include "ingame_Support.h"

#include "app/scenes/AppDataInit.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "menus/champion/ChampionMenu.h"
#include "menus/ingame/EndGameMenu.h"
#include "menus/ingame/GameMenu.h"
#include "menus/ingame/PauseMenu.h"
#include "menus/popups/PopupYesNo.h"
#include "menus/standings/SeatTile.h"
#include "menus/standings/StandingsMenu.h"
#include "party/tournament/TournamentController.h"

namespace ingame_test {

namespace {

// A null component counts as inactive. The whole parent chain is asked, so a component under a
// hidden parent is inactive even if its own object is switched on.
bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// Start brings up the first game, EndAndCollect takes it through its results, and NextGameLoaded
// and Answer cover the two ways on from there. A test has to call Start first, since the other
// helpers work on a running game or an open menu.
class TournamentScreens : public InGameFixture {
protected:
    void TearDown() override {
        // The tournament lives in a singleton, so it is dropped here. A test that ends midway
        // would otherwise leave its run to the next one.
        TournamentController::ResetInstance();
        InGameFixture::TearDown();
    }

    // Boots to the main menu with two arena games in the catalogue and starts a tournament of them.
    void Start(int players) {
        SceneManager::LoadScene(0);
        ASSERT_TRUE(RunUntilActive("Main"));
        const GameCatalogues& c = PackagedCatalogues();
        // The packaged catalogue is copied before the arena games are added, so the shared one
        // keeps its own list for other tests.
        catalogue_ = *c.miniGames;
        MiniGameData second = ArenaRecord();
        // Only the name differs from the first record. Both games therefore run in the scene
        // called Arena, and the tests tell them apart by the name in GetMiniGameData().
        second.Name = "Arena2";
        catalogue_.MiniGames.push_back(ArenaRecord());
        catalogue_.MiniGames.push_back(second);
        UserDataController::Instance().Init(&catalogue_, c.players, c.resources);
        UserDataController::Instance().SetResource(Constants::RES_USE_BOTS, 0);
        // The seat count is stored here and also handed to StartTournament below; both come from
        // the same argument and must agree.
        UserDataController::Instance().SetResource(Constants::RES_USERS_COUNT, players);
        ASSERT_TRUE(TournamentController::Instance().StartTournament({"Arena", "Arena2"}, players));
        ASSERT_TRUE(RunUntilActive("Arena"));
        ASSERT_NE(ArenaGame::last, nullptr);
    }
    // Plays the running game to its end and collects the results' reward.
    EndGameMenu* EndAndCollect() {
        RunSeconds(3.0f);
        ArenaGame::last->TestGameEnd();
        auto* results = Menu<EndGameMenu>();
        // gtest's ASSERT macros need a void function, so a missing results menu is reported as
        // null and the caller asserts on it.
        if (!results) return nullptr;
        Run(2);
        results->_menuBtn->onClick.Invoke();
        // The results are left only after LOAD_MAIN_DELAY, so the wait runs half a second past it
        // before the caller looks for the standings.
        RunSeconds(EndGameMenu::LOAD_MAIN_DELAY + 0.5f);
        return results;
    }
    // Frames until a new arena game is up.
    bool NextGameLoaded(int before) {
        // Both games share one scene name, so waiting for Arena alone could be satisfied by the
        // game that just ended. The creation counter tells them apart, and the loop gives up after
        // 900 frames.
        for (int i = 0; i < 900 && ArenaGame::created == before; ++i) Run(1);
        return ArenaGame::created > before && RunUntilActive("Arena");
    }
    void Answer(bool yes) {
        Run(2);  // the popup's buttons get their listeners on its first frame
        auto* popup = Menu<PopupYesNo>();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->IsShow());
        (yes ? popup->_yesBtn : popup->_noBtn)->onClick.Invoke();
    }

    // UserDataController::Init gets the address of this catalogue, so it is a member that outlives
    // Start rather than a local there.
    MiniGamesData catalogue_;
};

}  // namespace

TEST_F(TournamentScreens, TheGamesPlayInOrderThroughTheStandingsToAPaidChampion) {
    Start(2);
    auto& user = UserDataController::Instance();
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        EXPECT_EQ(ArenaGame::last->GetMiniGameData()->Name, game == 1 ? "Arena" : "Arena2");
        EndGameMenu* results = EndAndCollect();
        ASSERT_NE(results, nullptr);
        EXPECT_FALSE(results->_replayBtn->gameObject()->activeSelf()) << "a scored game is not played again";
        auto* standings = Menu<StandingsMenu>();
        ASSERT_NE(standings, nullptr);
        ASSERT_TRUE(standings->IsShow());
        EXPECT_FALSE(results->IsShow());

        // Two seats, in table order, with this game's points counted onto the totals.
        const TournamentRun* run = TournamentController::Instance().Run();
        ASSERT_NE(run, nullptr);
        const auto table = run->standings.Table();
        // The menu has four tiles whatever the number of seats. With two players tiles 0 and 1 are
        // used and the other two are hidden.
        ASSERT_EQ(standings->_tiles.size(), 4u);
        EXPECT_FALSE(Active(standings->_tiles[2]));
        EXPECT_FALSE(Active(standings->_tiles[3]));
        // The tiles open on the total from before this game and count up. With 5 points of which 3
        // were just gained, the first tile starts at 2; a total below the gain starts at 0.
        const int counted = std::max(0, table[0].points - table[0].gained);
        EXPECT_EQ(standings->_tiles[0]->shownTotal(), counted) << "the count has not started yet";
        // Counting begins at COUNT_AT and lasts COUNT_SECONDS; the extra 0.3 seconds makes sure it
        // has finished before the totals are compared.
        RunSeconds(SeatTile::COUNT_AT + SeatTile::COUNT_SECONDS + 0.3f);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(standings->_tiles[i]->shownTotal(), table[i].points);
            EXPECT_EQ(standings->_tiles[i]->_totalText->text(), std::to_string(table[i].points));
        }
        EXPECT_EQ(standings->_nextTitle->text(), game == 1 ? "Arena2" : "");
        EXPECT_EQ(standings->_finalMark->activeInHierarchy(), game == 2);

        // Read before the button is pressed, so that a game created by the press counts as new.
        const int created = ArenaGame::created;
        standings->_nextBtn->onClick.Invoke();
        if (game == 1) {
            ASSERT_TRUE(NextGameLoaded(created));
        }
    }

    auto* champion = Menu<ChampionMenu>();
    ASSERT_NE(champion, nullptr);
    ASSERT_TRUE(champion->IsShow());
    EXPECT_EQ(champion->placedFigures(), 2);
    EXPECT_EQ(champion->coins(), ChampionMenu::PrizeCoins(2));
    Run(2);
    // The balance is read just before collecting, so the difference is the prize alone and not
    // what the two games paid.
    const int before = user.GetResourceValue("coin");
    champion->_collectBtn->onClick.Invoke();
    champion->ClickCollect();  // a second way in pays nothing more
    EXPECT_EQ(user.GetResourceValue("coin"), before + ChampionMenu::PrizeCoins(2));
    ASSERT_TRUE(RunUntilActive("Main"));
    EXPECT_FALSE(TournamentController::Instance().IsRunning());
    EXPECT_EQ(UserDataController::Instance().GetResourceValue("coin"), before + ChampionMenu::PrizeCoins(2));
}

TEST_F(TournamentScreens, TheStandingsMoveOnByThemselvesButNotWhileTheLeaveQuestionIsOpen) {
    Start(3);
    ASSERT_NE(EndAndCollect(), nullptr);
    auto* standings = Menu<StandingsMenu>();
    ASSERT_TRUE(standings && standings->IsShow());
    Run(2);
    standings->_leaveBtn->onClick.Invoke();
    // Nothing presses next in this test: the counter can rise only through the countdown.
    const int created = ArenaGame::created;
    // This is a second longer than the countdown, so the next game would have been created by now
    // if the open question did not stop it.
    RunSeconds(StandingsMenu::AUTO_NEXT_SECONDS + 1.0f);
    EXPECT_EQ(ArenaGame::created, created) << "the question holds the countdown";
    Answer(false);
    EXPECT_TRUE(TournamentController::Instance().IsRunning());
    ASSERT_TRUE(NextGameLoaded(created));
    EXPECT_EQ(ArenaGame::last->GetMiniGameData()->Name, "Arena2");
    EXPECT_EQ(TournamentController::Instance().Run()->seats, 3);
}

TEST_F(TournamentScreens, LeavingMidTournamentAsksThenReturnsToMainWithNoStandingsLeft) {
    for (const bool fromStandings : {false, true}) {
        SCOPED_TRACE(fromStandings ? "from the standings" : "from the pause");
        Start(2);
        // The menus are looked up on each call. In the pause case the second call finds the game
        // still paused, and Invoke fires the pause button directly without needing a tap to reach
        // it.
        auto leave = [&] {
            if (fromStandings) {
                Menu<StandingsMenu>()->_leaveBtn->onClick.Invoke();
            } else {
                Menu<GameMenu>()->_pauseBtn->onClick.Invoke();
                RunSeconds(0.5f);
                Run(2);
                Menu<PauseMenu>()->_menuBtn->onClick.Invoke();
            }
        };
        if (fromStandings) {
            ASSERT_NE(EndAndCollect(), nullptr);
            Run(2);
        } else {
            RunSeconds(3.0f);
        }
        leave();
        Answer(false);
        RunSeconds(1.0f);
        EXPECT_TRUE(Loaded("Arena")) << "no is no";
        EXPECT_TRUE(TournamentController::Instance().IsRunning());
        if (!fromStandings) {
            EXPECT_TRUE(Menu<PauseMenu>()->IsShow()) << "still paused";
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        }
        leave();
        Answer(true);
        ASSERT_TRUE(RunUntilActive("Main"));
        EXPECT_FALSE(TournamentController::Instance().IsRunning());
        EXPECT_EQ(TournamentController::Instance().Run(), nullptr);
        // The pause had set the time scale to 0, and leaving has to restore it or the main menu
        // would stand still.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        // The second way out needs a fresh fixture, so it is torn down and set up by hand. Ending
        // on SetUp leaves gtest's own TearDown something to take down.
        TearDown();
        SetUp();
    }
}

}  // namespace ingame_test
