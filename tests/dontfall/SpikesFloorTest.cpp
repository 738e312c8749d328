// Spikes floor: the grid and its rule patterns, the tiles' warning, drop and return, the quickening
// cycle, falls counted once as the last place left, bad floors logged, and autoplay matches that
// end with every seat placed.
#include <set>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "minigames/dontfall/DontFallScene.h"
#include "minigames/dontfall/Ground.h"
#include "minigames/dontfall/GroundCell.h"
#include "minigames/dontfall/SpikesMiniGame.h"
#include "party/Ragdoll.h"
#include "party/controls/MoveUserControl.h"
#include "support/MiniGameMatch.h"

using namespace engine;
using namespace MiniGame::DontFall;

namespace {

// A floor of its own, built from the shipped tile template.
struct LoneFloor : MiniGameMatch {
    // Builds a floor without the scene or its rules cycle, so a test decides when rules arrive.
    // Size and tile template are set before Init, which needs both to lay out the grid. Each call
    // makes a new object and leaves earlier floors in place.
    Ground* Make(GridIndex size) {
        GameObject* go = GameObject::Create("Ground");
        auto* g = go->AddComponent<Ground>();
        g->_size = size;
        g->_groundCellPrefab = GroundCellTemplate();
        g->Init();
        return g;
    }
    // Asks the static rule for each index without building any tile. The set makes comparisons
    // independent of visiting order, and a zero or negative size gives an empty set because the
    // loops never run.
    static std::set<std::pair<int, int>> Selected(int number, GridIndex size) {
        std::set<std::pair<int, int>> out;
        for (int i = 0; i < size.X; ++i)
            for (int j = 0; j < size.Y; ++j)
                if (Ground::Selects(number, {i, j})) out.insert({i, j});
        return out;
    }
};

// Tiles sit 2 apart around the origin, so five of them have centres from -4 to 4. The sets fold 25
// tiles into five coordinates per axis, and exact float comparison works because these values have
// exact binary forms.
TEST_F(LoneFloor, AFiveByFiveFloorIsCentredAndTheRulesPickTheirPatterns) {
    Ground* g = Make({5, 5});
    ASSERT_EQ(g->Cells().size(), 5u);
    std::set<float> xs, zs;
    for (const auto& column : g->Cells())
        for (GroundCell* c : column) {
            xs.insert(c->transform()->localPosition().x);
            zs.insert(c->transform()->localPosition().z);
        }
    EXPECT_EQ(xs, (std::set<float>{-4, -2, 0, 2, 4}));
    EXPECT_EQ(zs, (std::set<float>{-4, -2, 0, 2, 4}));
    // The first index follows x and the second z: -4.5 is nearest the centre -4, index 0, and 3.9
    // is nearest 4, index 4. A point at 5.5 lies beyond the last tile and gives null.
    EXPECT_EQ(g->CellAt({-4.5f, 0, 3.9f})->Index(), (GridIndex{0, 4}));
    EXPECT_EQ(g->CellAt({5.5f, 0, 0}), nullptr);

    // Rules 3 and 0 both pick nine tiles here, so a count alone would not tell a right pattern
    // from a wrong one. That is why a row also names one tile that must be picked and one that
    // must not.
    struct Case { int number; std::size_t count; std::pair<int, int> in, out; };
    for (const Case& c : {Case{3, 9, {0, 2}, {1, 0}}, Case{0, 9, {4, 4}, {1, 1}}, Case{4, 13, {1, 1}, {0, 1}},
                          Case{5, 21, {0, 1}, {1, 3}}, Case{-3, 0, {9, 9}, {0, 0}}}) {
        SCOPED_TRACE(c.number);
        const auto picked = Selected(c.number, {5, 5});
        EXPECT_EQ(picked.size(), c.count);
        // An unknown rule such as -3 picks nothing, so its "in" tile is a filler with no
        // membership to check.
        if (c.count) {
            EXPECT_EQ(picked.count(c.in), 1u);
        }
        EXPECT_EQ(picked.count(c.out), 0u);
    }
    // Rule 0: exactly the nine even-even tiles; a tile in an odd row or column never drops.
    for (const auto& [i, j] : Selected(0, {5, 5})) EXPECT_TRUE(i % 2 == 0 && j % 2 == 0);
}

// Follows one tile through the whole cycle with an unpicked neighbour as control. The checks
// straddle the two-second mark: 0.33 + 1.6 = 1.93 s is still a warning, and 0.2 s more, 2.13 s, is
// a drop.
TEST_F(LoneFloor, AWarnedTileBlinksRedDropsAfterTwoSecondsAndComesBackOnReset) {
    Ground* g = Make({3, 3});
    GroundCell* warned = g->Cell({0, 0});
    GroundCell* spared = g->Cell({1, 1});
    auto colour = [](GroundCell* c) { return c->_meshes[0]->material()->color(); };
    // Taken before the rule arrives, because the blink changes the colour that the lambda reads
    // from the material.
    const Color own = colour(warned);
    g->AcceptRule(3);
    EXPECT_EQ(warned->GetState(), GroundCell::State::Warning);
    EXPECT_EQ(spared->GetState(), GroundCell::State::Idle);
    RunSeconds(0.33f);
    // Red minus green is compared rather than red alone, so a tile that merely gets brighter does
    // not pass as blinking red.
    EXPECT_GT(colour(warned).r - colour(warned).g, own.r - own.g + 0.2f) << "blinks towards red";
    RunSeconds(1.6f);
    EXPECT_EQ(warned->GetState(), GroundCell::State::Warning);
    RunSeconds(0.2f);
    EXPECT_EQ(warned->GetState(), GroundCell::State::Dropped);
    EXPECT_EQ(colour(warned), own) << "ends on its own colour";
    RunSeconds(0.5f);
    // The plate hangs down into the pit, out of the way.
    EXPECT_LT(warned->transform()->Find("Hinge/Plate")->position().y, -0.8f);
    // The return takes time as well: the tile is checked 0.7 s later, when it must be idle with
    // its plate level again.
    g->ResetRule();
    RunSeconds(0.7f);
    EXPECT_EQ(warned->GetState(), GroundCell::State::Idle);
    EXPECT_NEAR(warned->transform()->Find("Hinge/Plate")->position().y, 0.0f, 0.01f);
}

// Covers a zero on either axis and a negative size. After the failed Init the floor must still
// take rules, resets and lookups with an empty grid.
TEST_F(LoneFloor, AFloorWithoutTilesIsLoggedAndIgnoresRules) {
    for (GridIndex size : {GridIndex{0, 5}, GridIndex{5, 0}, GridIndex{-1, -1}}) {
        // Cleared on each pass, or the error from the previous size would satisfy the check for
        // this one.
        errors.clear();
        Ground* g = Make(size);
        EXPECT_TRUE(HasError("Ground.Init"));
        EXPECT_TRUE(g->Cells().empty());
        g->AcceptRule(3);
        g->ResetRule();
        EXPECT_EQ(g->CellAt(Vector3::zero()), nullptr);
    }
}

// Fixture for the full scene. Load opens it with the match not yet started, and Start also begins
// the match at once, without a countdown. Seats are counted from 0 while player ids count from 1,
// so Seat(0) is "player1".
class SpikesMatch : public MiniGameMatch {
protected:
    SpikesMiniGame* game = nullptr;

    void Load(int players, const MiniGameData& record = ShippedRecord("DontFall")) {
        game = Open<SpikesMiniGame>("DontFall", &BuildDontFallScene, players, record);
        ASSERT_NE(game, nullptr);
    }
    void Start(int players) {
        Load(players);
        game->StartGame();
    }
    // Lifts a body over a spot, as if it had walked there.
    static void Place(Player* p, Vector3 at) {
        // Body and transform move together, so neither still holds the old spot when the next
        // frame runs.
        p->GetComponent<Rigidbody>()->setPosition(at);
        p->transform()->setPosition(at);
    }
};

// StartGame is never called here, which shows that the tiles' cycle does not depend on the match.
// The checkpoints fall at 2.05 s (warning), 4.05 s (dropped), 6.05 s (idle, still round 1) and
// 10.05 s (round 2); the extra 0.05 s keeps them off the exact moments of change.
TEST_F(SpikesMatch, TheCycleStartsWithTheSceneAndQuickensRoundByRound) {
    Load(2);
    Ground* g = game->_ground;
    ASSERT_FALSE(g->Cells().empty());
    EXPECT_FALSE(game->IsStart());
    RunSeconds(2.05f);
    EXPECT_EQ(g->Cell({0, 0})->GetState(), GroundCell::State::Warning) << "before the countdown ends";
    EXPECT_EQ(g->Cell({1, 0})->GetState(), GroundCell::State::Idle);
    RunSeconds(2.0f);
    EXPECT_EQ(g->Cell({2, 2})->GetState(), GroundCell::State::Dropped);
    RunSeconds(2.0f);
    EXPECT_EQ(g->Cell({2, 2})->GetState(), GroundCell::State::Idle);
    EXPECT_EQ(game->Round(), 1);
    RunSeconds(4.0f);
    EXPECT_EQ(game->Round(), 2);
    EXPECT_NEAR(game->Pace(), SpikesMiniGame::SPEED_UP, 1e-4f);
    // Each round shorter, down to the floor of the pace.
    float last = 2.0f;
    // Equal neighbours are allowed, since the pace stops shrinking once it reaches its minimum.
    for (int r = 0; r < 20; ++r) {
        const float p = SpikesMiniGame::PaceOfRound(r);
        EXPECT_LE(p, last);
        EXPECT_GE(p, SpikesMiniGame::MIN_PACE);
        last = p;
    }
    // Exact equality: the pace is clamped to the minimum and does not just approach it.
    EXPECT_EQ(SpikesMiniGame::PaceOfRound(30), SpikesMiniGame::MIN_PACE);
    // At the quickest pace the holes still stay open long enough to fall through.
    for (int r = 0; r < 12; ++r) RunSeconds(10.0f * SpikesMiniGame::PaceOfRound(game->Round()));
    ASSERT_EQ(game->Pace(), SpikesMiniGame::MIN_PACE);
    // Counts open frames of one tile over six seconds at 60 frames a second. Two frames of slack
    // absorb the rounding of the opening and closing moments to whole frames.
    int openFrames = 0;
    for (int f = 0; f < 6 * 60; ++f) {
        Run(1);
        if (g->Cell({0, 0})->GetState() == GroundCell::State::Dropped) ++openFrames;
    }
    EXPECT_GE(openFrames, static_cast<int>(SpikesMiniGame::MIN_OPEN_SECONDS * 60) - 2);
}

// Checks the spawn spots twice: by the rule itself, then by letting the cycle run under players
// who do not move. Moving a spawn point or changing RULE can break either check.
TEST_F(SpikesMatch, SpawnTilesNeverDrop) {
    Load(4);
    for (int i = 0; i < 4; ++i) {
        GroundCell* under = game->_ground->CellAt(Seat(i)->transform()->position());
        ASSERT_NE(under, nullptr) << i;
        EXPECT_FALSE(Ground::Selects(SpikesMiniGame::RULE, under->Index())) << i;
    }
    // Standing still through the countdown and two rounds, nobody falls.
    RunSeconds(3.0f);
    game->StartGame();
    RunSeconds(18.0f);
    EXPECT_EQ(Checker().LivedPlayers().size(), 4u);
}

TEST_F(SpikesMatch, AFallThroughAHoleFinishesThePlayerOnceAndItsFigureFalls) {
    Start(3);
    // The cycle has been running since the scene loaded, so at 4.5 s the picked tiles, (2, 2)
    // among them, are down.
    RunSeconds(4.5f);  // the first tiles are open
    Player* p = Seat(0);
    // Player and figure are fetched before the fall, because Seat(0) gives null once the player is
    // out.
    Ragdoll* figure = p->GetRagdoll();
    // Placed slightly above the hole, so the body really has to fall through it.
    Place(p, game->_ground->CellCentre({2, 2}) + Vector3(0, 0.3f, 0));
    RunSeconds(1.0f);
    EXPECT_EQ(Seat(0), nullptr) << "out";
    EXPECT_TRUE(p->IsDead());
    EXPECT_TRUE(figure->IsDetached());
    ASSERT_EQ(Checker().FinishedPlayers().size(), 1u);
    // Bounced back over the floor, it is not counted again.
    Place(p, Vector3(0, 1, 0));
    // Active again, so the second trip below the floor is a real chance of being counted twice.
    p->gameObject()->SetActive(true);
    RunSeconds(0.1f);
    Place(p, Vector3(0, -5, 0));
    RunSeconds(0.2f);
    EXPECT_EQ(Checker().FinishedPlayers().size(), 1u);
    // Two of the three players are still in, so the match goes on.
    EXPECT_FALSE(Checker().IsEndGame());
}

// Directions are raised straight on a seat's control and stay in force until changed, so one call
// walks a player off the floor. Player 1 falls first and takes the last place, player 3 comes
// next, and the second fall leaves player 2 alone, which ends the match.
TEST_F(SpikesMatch, WalkingOffTheEdgeIsAFallAndTheLastOneStandingWins) {
    Start(3);
    // Seat 1 walks off the left edge; seat 3 then off the far edge.
    Block(0)->OnChangeDirection.Invoke({-1, 0});
    RunSeconds(2.5f);
    ASSERT_EQ(Seat(0), nullptr);
    EXPECT_FALSE(Checker().IsEndGame());
    Block(2)->OnChangeDirection.Invoke({0, 1});
    RunSeconds(2.5f);
    ASSERT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player2", "player3", "player1"}));
}

TEST_F(SpikesMatch, TheShippedRecordIsAnEliminationWithATimer) {
    // Reverse sorting is what turns the first to finish into the last placed; the order of places
    // in the other tests rests on it.
    ExpectShippedRecord("DontFall", UserControlType::JOYSTICK, PlayersFinishSortedType::Reverse, false);
}

TEST_F(SpikesMatch, AutoplayMatchesEndWithEverySeatPlacedAndMostMatchesOfFourEndByFalls) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer slows each match considerably, so that build plays 3 matches in place of
    // 18.
    const std::vector<unsigned> seeds = {2};
#else
    const std::vector<unsigned> seeds = {1, 2, 3, 4, 5, 6};
#endif
    int byFalls = 0, fourPlayerMatches = 0;
    for (int players : {2, 3, 4}) {
        for (unsigned seed : seeds) {
            SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed));
            // SetUp and TearDown are called by hand to give each match a fresh world. The
            // framework calls them around the test as well, so both must bear being run twice in a
            // row.
            SetUp();
            // Seed and autoplay are set after SetUp and before Start, so the match runs under them
            // from its beginning.
            Random::InitState(seed);
            Autoplay::enabled = true;
            Start(players);
            std::vector<std::string> fell;
            for (int i = 0; i < players; ++i)
                AnyPlayer(i)->OnFinished.Add([this, &fell, i] {
                    // Finishes raised once the match is over are left out, so the order check
                    // covers those who went out while it was running.
                    if (!Checker().IsEndGame()) fell.push_back(SeatId(i));
                });
            // The run may go past the limit asserted below, so a late ending shows up as a failed
            // time check.
            const float took = RunToEnd(ShippedRecord("DontFall").Seconds + 3.0f);
            const auto places = ExpectEverySeatPlacedOnce(players);
            // The next check indexes from the back and needs a full list. With four players and
            // falls by player2 then player4, places[3] must be player2 and places[2] player4.
            if (static_cast<int>(places.size()) != players) return;
            // The fallen come last, the first to fall at the very end.
            for (std::size_t k = 0; k < fell.size(); ++k) EXPECT_EQ(places[places.size() - 1 - k], fell[k]);
            EXPECT_LE(took, ShippedRecord("DontFall").Seconds + 1.5f);
            if (players == 4) {
                ++fourPlayerMatches;
                // Half a second of margin keeps matches ended by the timer out of this count.
                if (took < ShippedRecord("DontFall").Seconds - 0.5f) ++byFalls;
            }
            TearDown();
        }
    }
    // One seed says little; the sanitizer's run checks only the places.
    if (seeds.size() > 1) {
        // Doubling avoids integer division; exactly half is enough, such as 3 of 6.
        EXPECT_GE(byFalls * 2, fourPlayerMatches) << "the quickening floor decides most matches of four";
    }
}

}  // namespace
