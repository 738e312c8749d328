// The maze race on its real scene: the finish, the order of arrival, the maze the scene builds,
// and whole autoplay races.
#include "MazeTestSupport.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "party/controls/Autoplay.h"
#include "shared/party/CornerBlocks.h"
#include "shared/party/MatchCamera.h"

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

// Ten seeds of two, three and four runners: each race ends with every seat placed once, and a
// four-runner race lasts from half a minute to the clock.
TEST_F(RaceTest, AutoplayRacesEndWithEverySeatPlacedOnce) {
    const int winners = PlayAutoplayMatches(10, MazeRecord().Seconds + 3.0f, [this](int players) { Start(players); });
    if (!SanitizerBuild()) {
        EXPECT_GT(winners, 1) << "autoplay races have more than one winner";
    }
    for (const auto& [players, seconds] : playedSeconds)
        if (players == 4) {
            EXPECT_GE(seconds, 30.0f);
            EXPECT_LE(seconds, MazeRecord().Seconds + 0.1f);
        }
}

// The camera follows the runners wherever they go, at every screen shape: no runner, racing or
// done, ever stands under a seat's corner block. (It glides after them, so one walking away may
// reach the screen's edge for a moment.)
TEST_F(RaceTest, TheCameraKeepsEveryRunnerClearOfTheCornerBlocksAllRaceLong) {
    struct Shape {
        int w, h;
    };
    const Shape shapes[] = {{1280, 720}, {2400, 1080}, {1080, 2400}, {720, 1280}, {1024, 768}};
    for (const Shape& shape : shapes)
        for (std::uint32_t seed = 1; seed <= (SanitizerBuild() ? 1u : 3u); ++seed) {
            SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " seed " + std::to_string(seed));
            SetUp();
            Screen::SetResolution(shape.w, shape.h);
            Random::InitState(seed);
            Autoplay::enabled = true;
            Start(4);
            ASSERT_NE(game, nullptr);
            auto* camera = game->multiTargetCamera->GetComponent<Camera>();
            std::vector<Rect> covers = content::party::MatchCoverRects();
            covers.resize(4);  // the blocks, not the buttons
            int hidden = 0, samples = 0;
            std::string first;
            for (int f = 0; f < static_cast<int>((MazeRecord().Seconds + 3.0f) * 60) && !Checker().IsEndGame(); ++f) {
                Run(1);
                if (f % 20 != 0) continue;
                for (int i = 0; i < 4; ++i) {
                    Player* p = AnyPlayer(i);
                    if (!p) continue;
                    std::vector<Vector3> points;
                    content::party::AddFigurePoints(points, p->transform()->position());
                    for (const Vector3& w : points) {
                        const Vector3 at = camera->WorldToScreenPoint(w);
                        ++samples;
                        const bool covered = std::any_of(covers.begin(), covers.end(), [&](const Rect& r) {
                            return r.Contains(Vector2(at.x, at.y));
                        });
                        if (at.z > 0.0f && !covered) continue;
                        if (hidden++ == 0)
                            first = SeatId(i) + " at " + std::to_string(Time::time()) + " s on screen " + std::to_string(at.x) +
                                    "," + std::to_string(at.y);
                    }
                }
            }
            EXPECT_TRUE(Checker().IsEndGame());
            EXPECT_EQ(hidden, 0) << "of " << samples << " figure points, first " << first;
            TearDown();
        }
    Screen::SetResolution(1280, 720);
    SetUp();
}

}  // namespace
