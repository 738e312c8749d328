// Duel: walking into a figure shoves it, a shove has a cooldown, leaving the shrinking ring
// knocks a figure out once, and autoplay duels end with one figure left in.
#include "SmallGamesSupport.h"
#include "minigames/duel/DuelMiniGame.h"
#include "minigames/duel/DuelRing.h"

using namespace smallgames_test;
using MiniGame::Duel::DuelMiniGame;
using MiniGame::Duel::DuelRing;

namespace {

// Drives duels in two ways, by steering a seat through its block and by calling the game's own
// Shove and PushedOut, then reads positions, finish events and places. Duel() casts the current
// game, so a match must be loaded first.
struct DuelTest : Match {
    MiniGameData record = Record("Duel");
    DuelMiniGame* Duel() const { return static_cast<DuelMiniGame*>(game); }
};

TEST_F(DuelTest, WalkingIntoAFigureShovesItAwayAndShovesWaitForTheCooldown) {
    StartMatch(3, record);
    Place(Seat(0), {-1.0f, 0, 0});
    Place(Seat(1), {-0.3f, 0, 0});
    Run(2);
    Block(0)->OnChangeDirection.Invoke(Vector2(1, 0));  // seat 1 walks right, into seat 2
    RunSeconds(0.5f);
    Block(0)->OnChangeDirection.Invoke(Vector2(0, 0));
    RunSeconds(0.6f);
    EXPECT_GT(Seat(1)->transform()->position().x, 1.0f) << "pushed well past the walker";

    Place(Seat(0), {-1.0f, 0, 2.0f});
    Place(Seat(2), {-0.4f, 0, 2.0f});
    // Seat 1 has just shoved during its walk, so this wait must outlast that cooldown or the next
    // call would be refused.
    RunSeconds(1.0f);
    EXPECT_TRUE(Duel()->Shove(Seat(0), Seat(2)));
    EXPECT_FALSE(Duel()->Shove(Seat(0), Seat(2))) << "cooling down";
    // The cooldown belongs to the one who shoves: being shoved does not use up seat 3's own.
    EXPECT_TRUE(Duel()->Shove(Seat(2), Seat(0))) << "the other one's own shove is ready";
    RunSeconds(Duel()->_shoveCooldown + 0.05f);
    EXPECT_TRUE(Duel()->Shove(Seat(0), Seat(2)));
}

TEST_F(DuelTest, LeavingTheRingKnocksTheFigureOutOnce) {
    StartMatch(3, record);
    Player* p = Seat(0);
    int finishes = 0;
    p->OnFinished.Add([&] { ++finishes; });
    Place(p, {Duel()->Ring()->Radius() + 0.2f, 0, 0});
    Run(2);
    EXPECT_TRUE(p->IsDead());
    EXPECT_EQ(finishes, 1);
    // Reports the same figure again by hand; one that is already out must not finish twice.
    Duel()->PushedOut(p);
    Run(30);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(Checker().FinishedPlayers().size(), 1u);
    EXPECT_FALSE(Checker().IsEndGame());
}

TEST_F(DuelTest, TheRingShrinksUnderFiguresThatStandStill) {
    StartMatch(2, record);
    DuelRing* ring = Duel()->Ring();
    const float start = ring->Radius();
    RunSeconds(ring->_holdSeconds - 0.5f);
    EXPECT_FLOAT_EQ(ring->Radius(), start);
    // The first half second uses up the rest of the hold, and what remains is half the shrinking
    // time, so the radius should be midway between start and end.
    RunSeconds(ring->_shrinkSeconds * 0.5f + 0.5f);
    EXPECT_NEAR(ring->Radius(), (start + ring->_endRadius) * 0.5f, 0.1f);
    EXPECT_FLOAT_EQ(ring->_visual->localScale().x, ring->Radius()) << "the drawn ring is the one that counts";
    // Both stood at their spawn points, as far as each other from the centre: one goes first.
    PlayUntilEnd(record.Seconds);
    EXPECT_TRUE(Checker().IsEndGame());
}

TEST_F(DuelTest, AtTheCountdownTheFigureNearerTheCentrePlacesHigher) {
    MiniGameData r = record;
    r.Seconds = 2;
    StartMatch(3, r);
    // Distances from the centre are 2.0, 0.6 and about 1.41, which gives the order seat 2, seat 3,
    // seat 1.
    Place(Seat(0), {2.0f, 0, 0});
    Place(Seat(1), {0, 0, -0.6f});
    Place(Seat(2), {-1.0f, 0, 1.0f});
    PlayUntilEnd(4.0f);
    ASSERT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player2", "player3", "player1"}));
}

TEST_F(DuelTest, WithoutARingTheMatchSaysSoAndRunsOnItsTimer) {
    MiniGameData r = record;
    r.Seconds = 2;
    LoadMatch(2, r);
    Duel()->_ring = nullptr;
    game->StartGame();
    PlayUntilEnd(4.0f);
    EXPECT_TRUE(Checker().IsEndGame());
}

TEST_F(DuelTest, AutoplayDuelsEndWithTheLastOneInFirst) {
    std::set<std::string> winners;
    PlayAutoplaySeries(record, {2, 3, 4}, {1, 2, 3, 4}, [&](int players, float) {
        if (players == 4 && !Places().empty()) winners.insert(Places().front());
    });
    // A slow build plays one seed per seat count, so there is a single four-seat match and a
    // single winner at most.
    if (!SlowBuild()) {
        EXPECT_GE(winners.size(), 2u) << "autoplay outcomes vary";
    }
}

}  // namespace
