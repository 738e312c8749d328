// Whole cannons matches: hits knock players out, the last one standing wins, and scripted
// matches of two to four players always end with every seat placed once.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "CannonsTestSupport.h"

using namespace cannons_test;

namespace {

using MatchTest = CannonsMatch;

TEST_F(MatchTest, ABallKnocksItsPlayerDownAndFinishesIt) {
    StartMatch(2, CannonsRecord(false));
    Player* p = Seat(0);
    Ragdoll* figure = p->GetRagdoll();
    const Vector3 at = p->transform()->position();
    Ref<Bullet> ball(FireAt(p, at + Vector3(2.5f, content::cannons::MUZZLE_HEIGHT, 0)));
    RunSeconds(1.0f);
    EXPECT_TRUE(p->IsDead());
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(ball) << "the ball vanished at the touch";
    // The figure stays in the scene, cut loose and thrown away from the ball (toward -x).
    ASSERT_TRUE(figure->IsDetached());
    EXPECT_EQ(figure->transform()->parent(), nullptr);
    EXPECT_TRUE(figure->gameObject()->activeInHierarchy());
    RunSeconds(0.3f);
    Transform* hips = figure->transform()->Find("Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_LT(hips->position().x, at.x - 0.5f);
    // Two players: one hit decides the match.
    EXPECT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player2", "player1"}));
}

TEST_F(MatchTest, WithThreePlayersTheSecondHitEndsTheMatchAtOnce) {
    StartMatch(3, CannonsRecord(false));
    int secondHitFrame = -1;
    Seat(1)->OnDead.Add([&](Player*) { secondHitFrame = Time::frameCount(); });
    FireAt(Seat(0), Seat(0)->transform()->position() + Vector3(0, 0.75f, -2.0f));
    RunSeconds(1.0f);
    ASSERT_TRUE(Seat(0) == nullptr) << "the first hit finishes player1";
    EXPECT_FALSE(Checker().IsEndGame());
    EXPECT_TRUE(endMenus.empty());

    Player* second = game->GetPlayer("player2");
    FireAt(second, second->transform()->position() + Vector3(0, 0.75f, -2.0f));
    RunSeconds(1.0f);
    ASSERT_TRUE(Checker().IsEndGame());
    ASSERT_EQ(endMenus.size(), 1u);
    EXPECT_EQ(endFrames[0], secondHitFrame) << "the match ends in the frame of the hit";
    // The one left standing is finished by the end and placed first.
    EXPECT_EQ(Places(), (std::vector<std::string>{"player3", "player2", "player1"}));
    EXPECT_TRUE(Checker().LivedPlayers().empty());
    EXPECT_FALSE(spawner->IsInvoking());
}

TEST_F(MatchTest, ASecondTouchOfAFallenPlayerChangesNothing) {
    StartMatch(3, CannonsRecord(false));
    Player* p = Seat(0);
    int deaths = 0;
    p->OnDead.Add([&](Player*) { ++deaths; });
    FireAt(p, p->transform()->position() + Vector3(-2.0f, 0.75f, 0));
    RunSeconds(1.0f);
    ASSERT_EQ(deaths, 1);
    // Raised again by hand: the rules ignore a player already out.
    p->OnDead.Invoke(p);
    EXPECT_EQ(Checker().FinishedPlayers().size(), 1u);
    EXPECT_FALSE(Checker().IsEndGame());
}

// Every seat pushes its stick somewhere new every 0.5 to 1.5 s, like players who never stop.
struct ScriptedSeats {
    std::vector<UserControl*> blocks;
    std::vector<float> next;
    float t = 0;
    void Step(float dt) {
        t += dt;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (t < next[i]) continue;
            next[i] = t + Random::Range(0.5f, 1.5f);
            const float a = Random::Range(0.0f, 360.0f) * Mathf::Deg2Rad;
            const bool still = Random::Range(0, 6) == 0;
            blocks[i]->OnChangeDirection.Invoke(still ? Vector2(0, 0) : Vector2(std::cos(a), std::sin(a)));
        }
    }
};

TEST_F(MatchTest, ScriptedMatchesEndWithEverySeatPlacedOnce) {
    // Sticks scripted through the seat blocks, and the seats' own autoplay drivers.
    for (int players : {2, 3, 4}) {
        for (unsigned seed : {7u, 99u}) {
            const bool autoplay = seed == 99u;
            SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed) + (autoplay ? ", autoplay" : ""));
            SetUp();
            Random::InitState(seed);
            Autoplay::enabled = autoplay;
            StartMatch(players);
            ScriptedSeats script;
            for (int i = 0; i < players && !autoplay; ++i) {
                script.blocks.push_back(Block(i));
                script.next.push_back(0);
            }
            std::vector<std::string> deaths;
            for (int i = 0; i < players; ++i)
                Seat(i)->OnDead.Add([&deaths, i](Player*) { deaths.push_back("player" + std::to_string(i + 1)); });
            const float start = Time::time();
            // The countdown of the record guarantees an end; each of its steps may start a frame late.
            const int limit = (CannonsRecord().Seconds + 3) * 60;
            for (int f = 0; f < limit && !Checker().IsEndGame(); ++f) {
                script.Step(1.0f / 60.0f);
                Run(1);
            }
            ASSERT_TRUE(Checker().IsEndGame());
            ASSERT_EQ(endMenus.size(), 1u);
            const auto places = Places();
            ASSERT_EQ(static_cast<int>(places.size()), players);
            std::set<std::string> unique(places.begin(), places.end());
            EXPECT_EQ(static_cast<int>(unique.size()), players);
            for (int i = 0; i < players; ++i) EXPECT_EQ(unique.count("player" + std::to_string(i + 1)), 1u);
            // The fallen come last, the first to fall at the very end.
            deaths.erase(std::unique(deaths.begin(), deaths.end()), deaths.end());
            for (std::size_t k = 0; k < deaths.size() && k < places.size(); ++k)
                EXPECT_EQ(places[places.size() - 1 - k], deaths[k]);
            EXPECT_LE(Time::time() - start, CannonsRecord().Seconds + 2.0f);
            if (std::getenv("CP_CANNONS_VERBOSE"))
                std::printf("%d players seed %u: %zu fell, ended after %.1f s\n", players, seed, deaths.size(), Time::time() - start);
            TearDown();
        }
    }
}

TEST_F(MatchTest, TheShippedRecordPlaysWithJoysticksAndAlwaysEnds) {
    const MiniGameData g = CannonsRecord();
    EXPECT_EQ(g.Name, "Cannons");
    EXPECT_EQ(g.SceneName, "Cannons");
    EXPECT_EQ(g.ControlType, UserControlType::JOYSTICK);
    EXPECT_EQ(g.PlayersFinishSortedType, PlayersFinishSortedType::Reverse);
    EXPECT_TRUE(g.ContainsUiElement(GameEndChecker::TIMER)) << "dodgers who never get hit still see an end";
    EXPECT_GT(g.Seconds, 0);
    EXPECT_FALSE(g.ContainsUiElement(GameEndChecker::LIVES));
}

TEST_F(MatchTest, EmptySeatsHideTheirBlocksAndTheControllerLeavesCleanly) {
    StartMatch(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Block(i)->gameObject()->activeSelf(), i < 2) << i;
    RunSeconds(1.0f);
    SceneManager::UnloadSceneAsync("Cannons");
    Run(2);
    EXPECT_EQ(GameObject::Find("CannonsMiniGame"), nullptr);
}

}  // namespace
