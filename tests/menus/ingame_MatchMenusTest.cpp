// The in-game menus inside a real match: the countdown that starts it, pause and continue, the
// results in place order and the coin reward, paid exactly once.
#include "ingame_Support.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "party/GameplayPlayerData.h"
#include "party/Ragdoll.h"
#include "party/data/PlayersData.h"
#include "menus/ingame/EndGameMenu.h"
#include "menus/ingame/EndGameScores.h"
#include "menus/ingame/GameMenu.h"
#include "menus/ingame/GameTimer.h"
#include "menus/ingame/PauseMenu.h"
#include "menus/ingame/PreGameTimer.h"
#include "menus/rate/RateGameController.h"
#include "menus/rate/RateGameMenu.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/boot/BaseGameConfig.h"
#include "shared/party/SeatControls.h"
#include "skins/SkinsController.h"

namespace ingame_test {

namespace {
// A null component counts as hidden, so a missing widget fails an expectation and does not crash
// the test. The check covers the whole parent chain; where only the object's own switch matters,
// the tests read activeSelf.
bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
}  // namespace

TEST_F(InGameFixture, CountdownEndsInEndAnimationThenStartsTheMatchAndItsTimer) {
    // Each case plays its own match: elements becomes the record's ElementsForUI, and timerShown
    // is whether the GameTimer must be visible once the match runs.
    struct Case {
        std::vector<GameEndChecker> elements;
        bool timerShown;
    };
    for (const Case& c : {Case{{GameEndChecker::TIMER}, true}, Case{{}, false}}) {
        SCOPED_TRACE(c.timerShown ? "with TIMER" : "without TIMER");
        StartMatch(2, ArenaRecord(c.elements));
        GameMenu* menu = Menu<GameMenu>();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->IsShow());
        ASSERT_NE(menu->_preGameTimer, nullptr);
        int ends = 0;
        // The listener holds a reference to this turn's counter. That works because TearDown at
        // the foot of the loop body runs before the counter goes out of scope.
        menu->_preGameTimer->OnEnd.Add([&] { ++ends; });
        ASSERT_EQ(menu->_timers.size(), 1u);
        GameTimer* timer = menu->_timers[0];
        EXPECT_FALSE(Active(timer));
        EXPECT_FALSE(ArenaGame::last->IsStart());

        // Part-way through the countdown nothing has started yet.
        RunSeconds(1.0f);
        // One second is 60 frames, so the countdown is still on screen and neither OnEnd nor
        // StartGame may have fired.
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(ArenaGame::last->started, 0);
        EXPECT_TRUE(Active(menu->_preGameTimer));

        RunSeconds(2.5f);
        // 1.0 s and 2.5 s make 3.5 s since the arena opened, by which time the countdown and its
        // end animation must both be over.
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(ArenaGame::last->started, 1);
        EXPECT_TRUE(ArenaGame::last->IsStart());
        // The timer object must itself be switched off, which activeSelf shows; being hidden by a
        // parent would not be enough.
        EXPECT_FALSE(menu->_preGameTimer->gameObject()->activeSelf());
        // The timer exists in both cases, but it may only appear when the record lists TIMER among
        // its elements.
        EXPECT_EQ(Active(timer), c.timerShown);
        if (c.timerShown) {
            // The checker's countdown writes through to the text.
            RunSeconds(2.1f);
            EXPECT_EQ(timer->_txt->text(), std::to_string(ArenaGame::last->GetEndGameChecker()->LeftSeconds()));
            // ArenaRecord gives the match 45 seconds. A value below that proves the clock really
            // ran, since the text could match the checker while both stood at the starting value.
            EXPECT_LT(ArenaGame::last->GetEndGameChecker()->LeftSeconds(), 45);
        }
        RunSeconds(3.0f);
        EXPECT_EQ(ArenaGame::last->started, 1) << "the countdown runs once";
        // TearDown ends this match, and SetUp gives the next case a clean fixture. After the last
        // case the new setup is what the framework's own TearDown then takes down.
        TearDown();
        SetUp();
    }
}

// Compares state sampled just after pausing with the same state three seconds of frames later,
// then checks that continuing resumes the running match and does not begin a new one.
TEST_F(InGameFixture, PauseStopsTimeAndContinueResumesIt) {
    StartMatch(2, ArenaRecord({GameEndChecker::TIMER}));
    RunSeconds(3.0f);
    ASSERT_TRUE(ArenaGame::last->IsStart());
    GameMenu* game = Menu<GameMenu>();
    Player* body = ArenaGame::last->GetPlayer("player1");
    ASSERT_NE(body, nullptr);
    // Invoking the button's onClick directly skips input and hit testing, so the test depends only
    // on the listener attached to it.
    game->_pauseBtn->onClick.Invoke();
    // Frames are stepped by a fixed 1/60 s whatever the time scale, so the loop keeps running here
    // while game time stands at zero.
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    // Bodies keep their pose while time stands still.
    const engine::Vector3 pausedAt = body->GetRagdoll()->transform()->position();
    auto* pause = Menu<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsShow());
    EXPECT_FALSE(game->IsShow());
    // Menus animate in real time, so the pause screen finishes appearing with time stopped.
    EXPECT_TRUE(Active(pause->_continueBtn));
    // Sampled after the pause has taken hold. Three seconds of frames follow, so a clock that
    // still ran would have dropped by about three.
    const int left = ArenaGame::last->GetEndGameChecker()->LeftSeconds();
    RunSeconds(3.0f);
    EXPECT_EQ(ArenaGame::last->GetEndGameChecker()->LeftSeconds(), left) << "the match clock stands still";
    EXPECT_EQ(body->GetRagdoll()->transform()->position(), pausedAt);

    pause->_continueBtn->onClick.Invoke();
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(game->IsShow());
    EXPECT_FALSE(pause->IsShow());
    EXPECT_FALSE(Active(game->_preGameTimer)) << "continuing does not count down again";
    // The counter sits in ArenaGame::StartGame, so a value of 1 shows that continuing did not call
    // it a second time.
    EXPECT_EQ(ArenaGame::last->started, 1);
}

// Both ways out of the pause screen start with the time scale at zero, so each must set it back to
// 1 as well as load the right scenes.
TEST_F(InGameFixture, PauseMenuLeavesOrReplaysAndTimeRunsAgain) {
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "menu");
        StartMatch(2, ArenaRecord());
        RunSeconds(3.0f);
        // The counter is static and is not reset between tests, so only its growth from this point
        // means something.
        const int games = ArenaGame::created;
        Menu<GameMenu>()->_pauseBtn->onClick.Invoke();
        RunSeconds(0.5f);
        auto* pause = Menu<PauseMenu>();
        (replay ? pause->_replayBtn : pause->_menuBtn)->onClick.Invoke();
        if (replay) {
            // The same mini-game comes back fresh, with its own countdown.
            for (int i = 0; i < 900 && ArenaGame::created == games; ++i) Run(1);
            // The wait is on the creation counter because the old match's scene is also named
            // Arena: RunUntilActive alone could return at once with the match that is being left.
            // The loop gives up after 900 frames, and this check then reports it.
            ASSERT_EQ(ArenaGame::created, games + 1);
            ASSERT_TRUE(RunUntilActive("Arena"));
            ASSERT_NE(ArenaGame::last, nullptr);
            // The start counter belongs to one game object, so zero shows both that this is a new
            // game and that its countdown has not finished yet.
            EXPECT_EQ(ArenaGame::last->started, 0);
            EXPECT_TRUE(Loaded("MenuInGame"));
            RunSeconds(3.0f);
            EXPECT_EQ(ArenaGame::last->started, 1);
        } else {
            ASSERT_TRUE(RunUntilActive("Main"));
            EXPECT_FALSE(Loaded("Arena"));
            EXPECT_FALSE(Loaded("MenuInGame"));
        }
        // Checked for both exits, since a scale left at zero would freeze whatever scene comes
        // next.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        TearDown();
        SetUp();
    }
}

// Ends a three-player match by finishing two of them, then compares the podium, the name labels
// and the score column with the checker's own list of finishers.
TEST_F(InGameFixture, ResultsPlaceBodiesInFinishingOrderWithTheirSkinNames) {
    StartMatch(3, ArenaRecord({GameEndChecker::SCORE}));
    RunSeconds(3.0f);
    EndGameChecker* checker = ArenaGame::last->GetEndGameChecker();
    // Different scores make the score lines distinguishable: player2 has 7 and player3 has 3, so
    // lines in the wrong order would show up in the texts.
    checker->GetGameplayPlayerData("player2")->IncScore(7);
    checker->GetGameplayPlayerData("player3")->IncScore(3);
    // player2 first out, then player3: reverse-free order keeps finishing order.
    checker->PlayerToFinished("player2", 1);
    checker->PlayerToFinished("player3", 1);
    // Two of three players out is enough to end the match. The one left over still enters the
    // list, which is why three finishers are expected below.
    ASSERT_TRUE(checker->IsEndGame());
    const std::vector<Player*> places = checker->FinishedPlayers();
    ASSERT_EQ(places.size(), 3u);

    auto* results = Menu<EndGameMenu>();
    // No frame has to pass here: the results are already filled and shown when the finishing call
    // returns.
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->IsShow());
    const auto& bodies = results->placedBodies();
    ASSERT_EQ(bodies.size(), 3u);
    auto& user = UserDataController::Instance();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(bodies[i]->Data(), nullptr);
        // Bodies and finishers are compared by player id at the same index, and the body must hang
        // under the spawner of that index, so the index is the place counted from zero.
        EXPECT_EQ(bodies[i]->Data()->PlayerId, places[i]->Data()->PlayerId);
        EXPECT_EQ(bodies[i]->transform()->parent(), results->_placesSpawners[i]);
        // The label carries the seat's skin name in capitals beside the seat's symbol in its colour.
        auto skin = SkinsController::Instance().GetColoredSkinData(user.GetResourceValue(places[i]->Data()->PlayerId));
        // The skin is looked up through user data: the player's id is the resource key, and the
        // stored number selects the coloured skin.
        ASSERT_NE(skin, nullptr);
        // Returns null when either the path or the Text on it is missing, so that the ASSERT after
        // each use reports it and nothing dereferences null.
        const auto textAt = [&](const char* path) {
            engine::Transform* t = bodies[i]->transform()->Find(path);
            return t ? t->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
        };
        auto* label = textAt("PlayerName/Text");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), org::quorvel::framework::LocalizedTextView::ToUpperUtf8(skin->Name));
        EXPECT_TRUE(label->gameObject()->activeInHierarchy());
        auto* symbol = textAt("PlayerName/Symbol");
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->text(), content::party::SeatSymbolGlyph(places[i]->Data()->PlayerId));
        // Without this check two empty strings would satisfy the comparison above.
        EXPECT_NE(symbol->text(), "");
        EXPECT_EQ(symbol->color(), places[i]->Data()->Color);
    }
    // Scores in place order and seat colour; the fourth line stays hidden.
    EndGameScores* scores = results->_endGameScores;
    ASSERT_TRUE(Active(scores));
    for (std::size_t i = 0; i < 3; ++i) {
        // Expected values come from the players in place order, so with player2 first and player3
        // second the first two lines read 7 and 3.
        EXPECT_EQ(scores->_textsScore[i]->text(), std::to_string(places[i]->GameplayData()->Score));
        EXPECT_EQ(scores->_textsScore[i]->color(), places[i]->Data()->Color);
    }
    EXPECT_FALSE(Active(scores->_textsScore[3]));
    // The reward varies from match to match but stays within 30 to 49, so the test checks the
    // range and then that the text shows the very number coins() returns.
    EXPECT_GE(results->coins(), 30);
    EXPECT_LT(results->coins(), 50);
    EXPECT_EQ(results->_coinsText->text(), std::to_string(results->coins()));
    EXPECT_TRUE(Active(results->_podium->transform()));
}

// Survivors at the timer share first place: all of them cheer, on steps of one height and number.
TEST_F(InGameFixture, ResultsShowSharedPlacesOnStepsOfOneHeightAndNumber) {
    // The out list names the players finished before the clock runs down, and places holds the
    // expected place of each body in podium order. With four players and player2 out, three
    // survivors share first place, so the next place is 4 and not 2.
    struct Case {
        int players;
        std::vector<const char*> out;
        std::vector<int> places;
    } cases[] = {
        {3, {}, {1, 1, 1}},
        {4, {"player2"}, {1, 1, 1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.players);
        SetUp();
        MiniGameData record = ArenaRecord({GameEndChecker::TIMER});
        // Reverse order puts whoever goes out first at the end of the list, which is how player2
        // comes to stand last.
        record.PlayersFinishSortedType = PlayersFinishSortedType::Reverse;
        // Two seconds let the clock end the match within the 2.5 s run below, while survivors are
        // still standing.
        record.Seconds = 2;
        StartMatch(c.players, record);
        RunSeconds(3.0f);
        EndGameChecker* checker = ArenaGame::last->GetEndGameChecker();
        // The countdown must have ended first, so that the knock-outs below fall inside the
        // running match.
        ASSERT_TRUE(checker->IsStartGame());
        for (const char* id : c.out) checker->PlayerToFinished(id, 1);
        RunSeconds(2.5f);
        ASSERT_TRUE(checker->IsEndGame());
        EXPECT_EQ(checker->Places(), c.places);
        auto* results = Menu<EndGameMenu>();
        ASSERT_NE(results, nullptr);
        const auto& bodies = results->placedBodies();
        ASSERT_EQ(bodies.size(), c.places.size());
        // Step heights are compared with the first step's rather than with a fixed number, so the
        // podium can be remodelled without touching the test.
        const float firstHeight = results->_placesSpawners[0]->localPosition().y;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            SCOPED_TRACE(i);
            const bool first = c.places[i] == 1;
            auto* animator = bodies[i]->GetComponentInChildren<engine::Animator>(true);
            ASSERT_NE(animator, nullptr);
            // Both sides are booleans, so this checks two things: shared winners carry the winning
            // controller, and everybody else does not.
            EXPECT_EQ(animator->runtimeAnimatorController() == results->_winRuntimeAnimatorController, first);
            engine::Transform* step = results->_placesSpawners[i];
            if (first) EXPECT_FLOAT_EQ(step->localPosition().y, firstHeight);
            else EXPECT_LT(step->localPosition().y, firstHeight);
            // The number is a sibling of the spawner under the same parent. For places 1, 1, 1, 4
            // the four steps must read exactly that, even though they stand side by side.
            engine::Transform* number = step->parent()->Find("Number");
            ASSERT_NE(number, nullptr);
            for (auto* text : number->GetComponentsInChildren<engine::ui::Text>(true))
                EXPECT_EQ(text->text(), std::to_string(c.places[i]));
        }
        TearDown();
    }
}

// An empty element list must hide only the score column; the podium still gets one body for each
// of the two players.
TEST_F(InGameFixture, ScoreColumnHidesWithoutScoreElement) {
    StartMatch(2, ArenaRecord());
    RunSeconds(3.0f);
    // Ends the match at once without putting anybody out by hand, which is enough for the tests
    // that care only about the results screen.
    ArenaGame::last->TestGameEnd();
    auto* results = Menu<EndGameMenu>();
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(Active(results->_endGameScores));
    EXPECT_EQ(results->placedBodies().size(), 2u);
}

// How the reward was collected, and what each way pays.
TEST_F(InGameFixture, RewardIsPaidOnceThenTheMainMenuReturns) {
    // Watching the video pays three times the reward; the menu button and a failed video both pay
    // it once.
    enum class Way { MenuButton, VideoWatched, VideoFailed };
    for (Way way : {Way::MenuButton, Way::VideoWatched, Way::VideoFailed}) {
        SCOPED_TRACE(static_cast<int>(way));
        using test_support::FakeRewardAds;
        // Clears the fake installed by the previous turn, so the menu button case runs without it.
        FakeRewardAds::Remove();
        if (way != Way::MenuButton)
            FakeRewardAds::Install(true, way == Way::VideoWatched ? FakeRewardAds::Outcome::Watched
                                                                 : FakeRewardAds::Outcome::Failed);
        StartMatch(2, ArenaRecord());
        RunSeconds(3.0f);
        ArenaGame::last->TestGameEnd();
        auto* results = Menu<EndGameMenu>();
        ASSERT_NE(results, nullptr);
        // Gives the results screen some frames before a press, because its buttons receive their
        // listeners on its first frame.
        RunSeconds(0.5f);
        auto& user = UserDataController::Instance();
        const int before = user.GetResourceValue("coin");
        const int xpBefore = user.GetResourceValue("xp");
        // Kept in a local because coins() itself changes while a multiplied reward counts up.
        const int reward = results->coins();
        int coinEvents = 0;
        // Counts payments as events, which catches a reward split in two or paid twice even where
        // the final balance would hide it. The controller is reset in TearDown and fetched anew
        // each turn.
        user.OnUserUpdate.Add([&](std::string_view id, int, engine::Transform* from) {
            if (id == "coin") {
                ++coinEvents;
                EXPECT_EQ(from, results->_coinsText->transform()) << "coins fly from the reward";
            }
        });

        if (way == Way::MenuButton) results->_menuBtn->onClick.Invoke();
        else results->_collectXBtn->onClick.Invoke();
        // Both ways of collecting must disappear in the same call as the press, before a frame has
        // passed, while replay stays available.
        EXPECT_FALSE(results->_menuBtn->gameObject()->activeSelf());
        EXPECT_FALSE(results->_collectXBtn->gameObject()->activeSelf());
        EXPECT_TRUE(results->_replayBtn->gameObject()->activeSelf());
        int expected = reward;
        if (way == Way::VideoWatched) {
            // A reward of 30 counts up to 90. After 0.2 s the shown value must lie strictly
            // between the two, and after 1.0 s in all it must have arrived and been paid.
            expected = reward * 3;
            EXPECT_EQ(coinEvents, 0) << "the multiplied reward is paid after counting up";
            RunSeconds(0.2f);
            EXPECT_GT(results->coins(), reward);
            EXPECT_LT(results->coins(), expected);
            RunSeconds(0.8f);
        }
        // For the menu button and the failed video no frame runs between the press and this line,
        // so those rewards are paid within the press itself.
        EXPECT_EQ(coinEvents, 1);
        EXPECT_EQ(results->coins(), expected);
        EXPECT_EQ(user.GetResourceValue("coin"), before + expected);
        // A second way in pays nothing more.
        results->_menuBtn->onClick.Invoke();
        // The handler is called directly, past its hidden button, so the guard against a second
        // payment has to be in the menu and not in the button's visibility.
        results->ClickCollect();
        EXPECT_EQ(user.GetResourceValue("coin"), before + expected);
        EXPECT_EQ(coinEvents, 1);
        // Three attempts to collect give one portion of experience, and the video's multiplier
        // applies to coins only.
        EXPECT_EQ(user.GetResourceValue("xp"), xpBefore + EndGameMenu::MATCH_XP) << "experience once per collected result";

        ASSERT_TRUE(RunUntilActive("Main"));
        EXPECT_FALSE(Loaded("MenuInGame"));
        // Read again after the scene change, because the way back to the main menu must not add a
        // second payment.
        EXPECT_EQ(UserDataController::Instance().GetResourceValue("coin"), before + expected);
        TearDown();
        SetUp();
    }
}

// Leaving by replay skips collecting: the main menu returns and the balance is the same as before
// the press.
TEST_F(InGameFixture, ReplayOnResultsLeavesWithoutPaying) {
    StartMatch(2, ArenaRecord());
    RunSeconds(3.0f);
    ArenaGame::last->TestGameEnd();
    auto* results = Menu<EndGameMenu>();
    ASSERT_NE(results, nullptr);
    Run(2);  // the screen's buttons get their listeners on its first frame
    const int before = UserDataController::Instance().GetResourceValue("coin");
    results->_replayBtn->onClick.Invoke();
    ASSERT_TRUE(RunUntilActive("Main"));
    EXPECT_EQ(UserDataController::Instance().GetResourceValue("coin"), before);
}

// A collected result is the rating prompt's occasion, once per match; when the prompt is due it
// takes the results' place and the main menu waits for the players' answer.
TEST_F(InGameFixture, TheRatePromptComesAfterACollectedResultAndTheMainMenuWaitsForIt) {
    namespace fw = org::quorvel::framework;
    // The application data is shared by the whole program. The test works on a copy with its own
    // store address and puts the old pointer back at the end.
    const auto savedApp = fw::BaseGameConfig::AppData;
    StartMatch(2, ArenaRecord());
    auto app = std::make_shared<fw::AppData>(*fw::BaseGameConfig::AppData);
    app->StoreAddress = "https://store.example";
    fw::BaseGameConfig::AppData = app;
    // The controller is dropped before the stored count is written, so the instance used by this
    // match starts from 4 tries.
    RateGameController::ResetInstance();
    engine::PlayerPrefs::SetInt("RateGameCountTries", 4);
    RunSeconds(3.0f);
    ArenaGame::last->TestGameEnd();
    auto* results = Menu<EndGameMenu>();
    ASSERT_NE(results, nullptr);
    Run(2);
    results->_menuBtn->onClick.Invoke();
    results->_menuBtn->onClick.Invoke();  // a second tap is no second occasion
    // Waits past the results' own delay before leaving, by which time either the prompt or the
    // main menu would have been chosen.
    RunSeconds(EndGameMenu::LOAD_MAIN_DELAY + 0.5f);
    // 4 stored tries and one occasion make 5; counting the second tap as well would give 6.
    EXPECT_EQ(RateGameController::Instance().tries(), 5);
    auto* prompt = Menu<RateGameMenu>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->IsShow());
    EXPECT_FALSE(results->IsShow());
    RunSeconds(3.0f);
    // The in-game menu scene still being loaded after three more seconds shows that no timeout
    // sends the players on.
    EXPECT_TRUE(Loaded("MenuInGame")) << "the prompt waits for an answer";
    prompt->_laterBtn->onClick.Invoke();
    ASSERT_TRUE(RunUntilActive("Main"));
    // Choosing later leaves 20 tries needed, against the 5 counted so far.
    EXPECT_EQ(RateGameController::Instance().needTries(), 20);
    fw::BaseGameConfig::AppData = savedApp;
}

}  // namespace ingame_test

namespace ingame_test {

// Bad tables log and change nothing; more finishers than podium places get no body.
TEST_F(InGameFixture, ResultsRejectBadTablesAndStopAtThePodiumsPlaces) {
    StartMatch(4, ArenaRecord());
    RunSeconds(3.0f);
    // Calls the controller directly with hand-made tables, while the arena's match goes on behind
    // it to supply real finishers at the end.
    MenusController* c = MenusController::Instance();
    std::vector<std::string> errors;
    // Kept in a named object because the same callback has to be handed to Remove later, before
    // the list it writes to goes out of scope.
    engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> tap(
        [&](std::string_view line, std::string_view, engine::LogKind kind) {
            if (kind == engine::LogKind::Error) errors.emplace_back(line);
        });
    engine::Application::logMessageReceived.Add(tap);
    const MiniGameData record = ArenaRecord();
    // Three faulty tables: an empty one, one without the players and one without the mini-game
    // data. Showing the menu with no table at all is the fourth fault.
    const std::vector<MenuTable> bad = {
        {},
        {{"MiniGameData", std::any(record)}},
        {{"Players", std::any(std::vector<Player*>{})}},
    };
    for (const MenuTable& table : bad) c->Show<EndGameMenu>(table);
    c->Show<EndGameMenu>();
    auto* results = Menu<EndGameMenu>();
    ASSERT_NE(results, nullptr);
    // All four faults log the same text, which names Players even when only the mini-game data is
    // missing, so the count is 3 + 1 = 4.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "EndGameMenu.SetData: data is null or missing key 'Players'"), 4);
    EXPECT_TRUE(results->placedBodies().empty());
    EXPECT_EQ(results->coins(), 0);
    engine::Application::logMessageReceived.Remove(tap);

    // Nobody finished: no body, and the reward stays at nothing.
    c->Show<EndGameMenu>(MenuTable{{"Players", std::any(std::vector<Player*>{})}, {"MiniGameData", std::any(record)}});
    EXPECT_EQ(results->coins(), 0);

    // Four finishers, three places.
    results->_placesSpawners.resize(3);
    // Goes through the ordinary end of a match on the same menu, so it also shows that the
    // rejected tables have not spoiled it for a good one.
    ArenaGame::last->TestGameEnd();
    ASSERT_EQ(ArenaGame::last->GetEndGameChecker()->FinishedPlayers().size(), 4u);
    EXPECT_EQ(results->placedBodies().size(), 3u);
    EXPECT_GE(results->coins(), 30);
    int labels = 0;
    // Adds one for each placed body that has a Text beneath it, so 3 means that none of the three
    // lacks its label.
    for (Player* body : results->placedBodies()) labels += body->GetComponentInChildren<engine::ui::Text>(true) ? 1 : 0;
    EXPECT_EQ(labels, 3);
}

}  // namespace ingame_test

namespace ingame_test {

// Paused in the middle of the countdown: nothing starts while paused, and the match starts once.
TEST_F(InGameFixture, PauseDuringTheCountdownHoldsTheStart) {
    // Pauses one second in, before the countdown is over. The four seconds that follow are longer
    // than the whole countdown, so a start that ignored the pause would show up.
    StartMatch(2, ArenaRecord());
    RunSeconds(1.0f);
    Menu<GameMenu>()->_pauseBtn->onClick.Invoke();
    RunSeconds(4.0f);
    EXPECT_EQ(ArenaGame::last->started, 0);
    Menu<PauseMenu>()->_continueBtn->onClick.Invoke();
    // Four seconds cover whatever part of the countdown was left, and a count of exactly 1 rules
    // out a second start.
    RunSeconds(4.0f);
    EXPECT_EQ(ArenaGame::last->started, 1);
    EXPECT_TRUE(ArenaGame::last->IsStart());
    EXPECT_FALSE(Menu<GameMenu>()->_preGameTimer->gameObject()->activeSelf());
}

}  // namespace ingame_test
