// Change colour: a tile takes the colour of the last figure on it, scores are the tiles held,
// and the countdown ranks by tiles.
#include "SmallGamesSupport.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "minigames/changecolor/ChangeColorMiniGame.h"
#include "minigames/changecolor/TileFloor.h"

using namespace smallgames_test;
using MiniGame::ChangeColor::ChangeColorMiniGame;
using MiniGame::ChangeColor::TileFloor;

namespace {

// Plays matches on the shared harness and compares what the floor holds, tile owners and tile
// materials, with the scores and places the match reports. The tests put figures on tile centres
// and run a few frames, because a tile is painted by the running game and not by the placing
// itself. Floor() casts the current game, so it can be used only after LoadMatch or StartMatch has
// set it.
struct ChangeColorTest : Match {
    MiniGameData record = Record("ChangeColor");
    TileFloor* Floor() const { return static_cast<ChangeColorMiniGame*>(game)->Floor(); }
};

TEST_F(ChangeColorTest, ATileTakesTheColourOfTheLastFigureOnItAndScoresFollowTheTiles) {
    StartMatch(2, record);
    Place(Seat(1), Floor()->TileCentre(63));
    Run(2);
    const int spawn0 = Floor()->TileAt(Seat(0)->transform()->position());
    // Stops on -1, TileAt's answer for a point off the grid, since the value serves as a tile
    // index below.
    ASSERT_GE(spawn0, 0);
    EXPECT_EQ(Floor()->Owner(spawn0), 0);
    EXPECT_EQ(Score(0), 1);
    const int tile = 27;
    Place(Seat(0), Floor()->TileCentre(tile));
    Run(2);
    EXPECT_EQ(Floor()->Owner(tile), 0);
    // The spawn tile and tile 27: walking off a tile does not give it up.
    EXPECT_EQ(Score(0), 2);
    const Color red = Floor()->_seatColors[0];
    EXPECT_EQ(Floor()->_tiles[tile]->material()->color(), red);
    // Standing on it paints nothing more.
    Run(30);
    EXPECT_EQ(Score(0), 2);

    Place(Seat(0), Floor()->TileCentre(0));
    Place(Seat(1), Floor()->TileCentre(tile));
    Run(2);
    EXPECT_EQ(Floor()->Owner(tile), 1) << "the tile changes hands";
    EXPECT_EQ(Floor()->_tiles[tile]->material()->color(), Floor()->_seatColors[1]);
    EXPECT_EQ(Score(0), Floor()->CountOwnedBy(0));
    EXPECT_EQ(Score(1), Floor()->CountOwnedBy(1));
    EXPECT_EQ(Score(1), 2);  // tile 63 and this one: it left its spawn tile before the first step
}

TEST_F(ChangeColorTest, TilesOffTheGridAndUnknownSeatsChangeNothing) {
    StartMatch(2, record);
    EXPECT_EQ(Floor()->TileAt({100, 0, 0}), -1);
    // TileAt's -1 can go straight into Paint, which then reports no tiles painted.
    EXPECT_EQ(Floor()->Paint(-1, 0), 0);
    EXPECT_EQ(Floor()->Paint(Floor()->Count(), 0), 0);
    EXPECT_EQ(Floor()->Owner(Floor()->Count()), TileFloor::NOBODY);
}

TEST_F(ChangeColorTest, AtTheCountdownMostTilesWins) {
    MiniGameData r = record;
    r.Seconds = 2;
    StartMatch(3, r);
    // Seat 3 walks over six tiles; seats 1 and 2 hold one each, and keep their finishing order.
    Place(Seat(0), Floor()->TileCentre(9));
    Run(2);
    for (int t = 40; t < 46; ++t) {
        Place(Seat(2), Floor()->TileCentre(t));
        Run(2);
    }
    PlayUntilEnd(4.0f);
    ASSERT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player3", "player1", "player2"}));
    ASSERT_EQ(results.size(), 1u);
    // Scores follow the finishing order, not the seats: by seat this would read 1, 1, 6.
    EXPECT_EQ(results[0].scores, (std::vector<int>{6, 1, 1}));
}

TEST_F(ChangeColorTest, WithoutAFloorTheMatchSaysSoAndRunsOnItsTimer) {
    MiniGameData r = record;
    r.Seconds = 2;
    // Loaded but not started, so the floor can be taken away before StartGame runs.
    LoadMatch(2, r);
    static_cast<ChangeColorMiniGame*>(game)->_floor = nullptr;
    game->StartGame();
    PlayUntilEnd(4.0f);
    EXPECT_TRUE(Checker().IsEndGame());
}

TEST_F(ChangeColorTest, AutoplayMatchesPaintTheFloorAndRankByTiles) {
    PlayAutoplaySeries(record, {2, 4}, {1, 2}, [&](int, float seconds) {
        EXPECT_GE(seconds, 20.0f);
        ASSERT_EQ(results.size(), 1u);
        const auto& scores = results[0].scores;
        // Walking the scores backwards must give a rising order, so from first place down they
        // never increase; ties pass.
        EXPECT_TRUE(std::is_sorted(scores.rbegin(), scores.rend()));
        int held = 0;
        for (int s : scores) held += s;
        EXPECT_GT(held, Floor()->Count() / 2) << "most of the floor got painted";
    });
}

}  // namespace
