// The maze race on its real scene: the finish, the order of arrival, the maze the scene builds,
// and whole autoplay races.
#include "MazeTestSupport.h"

using namespace maze_test;

namespace {

using RaceTest = MazeMatch;

TEST_F(RaceTest, FirstInIsFirstAndAPlayerWhoWalksInTwiceIsFinishedOnce) {
    Start(3, MazeRecord(false));
    Player* second = Seat(1);
    int finishedCalls = 0;
    second->OnFinished.Add([&] { ++finishedCalls; });
    WalkIn(second);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(game->GetPlayer("player2"), nullptr);
    EXPECT_EQ(second->GetComponent<MoveUserControl>(), nullptr) << "a finished player no longer walks";
    WalkOut(second, {0, 0, 6});
    WalkIn(second);
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(Checker().FinishedPlayers().size(), 1u);
    EXPECT_FALSE(Checker().IsEndGame());
    // The next one in ends a three-player race; the one still in the maze comes last.
    WalkOut(second, {0, 0, 6});
    WalkIn(Seat(2));
    ASSERT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player2", "player3", "player1"}));
}

TEST_F(RaceTest, EverySeatStartsInItsCornerAndEveryCornerCanReachTheFinish) {
    Load(4);
    const MazeSpawner* maze = game->_mazeSpawner;
    ASSERT_NE(maze->Generator(), nullptr) << "the maze is built before the start";
    const int n = content::maze::SIZE;
    const MiniGame::Maze::MazeAutoplay::Cell corners[4] = {{0, 0}, {0, n - 1}, {n - 1, n - 1}, {n - 1, 0}};
    const auto finish = maze->CellAt(game->_finish->transform()->position());
    EXPECT_EQ(finish, (MiniGame::Maze::MazeAutoplay::Cell{n / 2, n / 2}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(maze->CellAt(Seat(i)->transform()->position()), corners[i]) << i;
        EXPECT_FALSE(MiniGame::Maze::MazeAutoplay::PathBetween(*maze->Generator(), corners[i], finish).empty()) << i;
    }
    EXPECT_EQ(game->multiTargetCamera->Targets().size(), 4u);
}

TEST_F(RaceTest, EachMatchBuildsAFreshMaze) {
    auto layout = [this](std::uint32_t seed) {
        SetUp();
        Random::InitState(seed);
        Load(2);
        std::string walls;
        const auto* g = game->_mazeSpawner->Generator();
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColumnCount(); ++c) walls += g->GetMazeCell(r, c)->WallRight ? '1' : '0';
        TearDown();
        return walls;
    };
    EXPECT_NE(layout(1), layout(2));
    EXPECT_EQ(layout(5), layout(5)) << "a seeded run plays the same maze";
}

TEST_F(RaceTest, AutoplayRacesEndWithEverySeatPlacedOnce) {
    const int winners = PlayAutoplayMatches(3, MazeRecord().Seconds + 3.0f, [this](int players) { Start(players); });
    if (!SanitizerBuild()) {
        EXPECT_GT(winners, 1) << "autoplay races have more than one winner";
    }
}

}  // namespace
