/*
 * Plays knife matches through to their end, or interrupts them midway, and checks the placing,
 * scores, lives and what is left in the scene. The end of a match is seen through endMenus, whose
 * last entry holds the players in placing order. Most tests freeze the target, so that where a
 * knife lands depends only on the seat that threw it. The others let it spin and check only what
 * must hold wherever the knives land.
 */
#include <set>

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

#include "KnifeTestSupport.h"

using namespace knife_test;

namespace {

struct KnifeFullMatch : KnifeMatch {
    // Player ids in placing order, or an empty list while the match is still running. The cast
    // needs exactly std::vector<Player*> in the entry and throws on any other type.
    std::vector<std::string> Places() const {
        std::vector<std::string> out;
        if (endMenus.empty()) return out;
        for (Player* p : std::any_cast<std::vector<Player*>>(endMenus.back().at("Players"))) out.push_back(p->Data()->PlayerId);
        return out;
    }
    // Reads the same list in the same order as Places, so equal indexes in the two results mean
    // the same player.
    std::vector<int> PlacedScores() const {
        std::vector<int> out;
        if (endMenus.empty()) return out;
        for (Player* p : std::any_cast<std::vector<Player*>>(endMenus.back().at("Players"))) out.push_back(p->GameplayData()->Score);
        return out;
    }
    // Each seat taps on its own beat until the match ends; returns the game seconds it took.
    float PlayScripted(int players, float maxSeconds) {
        std::vector<float> next(players), period(players);
        for (int s = 0; s < players; ++s) {
            // The beats are 0.55, 0.72, 0.89 and 1.06 s for seats 0 to 3. The shortest still
            // exceeds the half-second pause, so no tap is lost to it.
            period[s] = 0.55f + 0.17f * static_cast<float>(s);
            next[s] = 0.1f * static_cast<float>(s);
        }
        float t = 0;
        // The time limit stops the loop if the match never ends; the caller then fails on the
        // empty endMenus.
        while (endMenus.empty() && t < maxSeconds) {
            for (int s = 0; s < players; ++s)
                if (t >= next[s]) {
                    Tap(s);
                    // Adding to the planned time rather than to t keeps the beat from drifting by
                    // the part of a frame each tap is late.
                    next[s] += period[s];
                }
            Run(1);
            t += kDt;
        }
        return t;
    }
};

TEST_F(KnifeFullMatch, ScriptedMatchesEndWithEverySeatPlacedOnce) {
    for (int players : {2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << players << " players");
        SetUp();
        Open(players);
        Start();
        const float seconds = PlayScripted(players, 70.0f);
        ASSERT_EQ(endMenus.size(), 1u) << "ended";
        // The countdown ends the match at 60 s at the latest; the rest is slack for whole frames.
        EXPECT_LT(seconds, 61.5f);
        const auto places = Places();
        ASSERT_EQ(static_cast<int>(places.size()), players);
        std::set<std::string> seen(places.begin(), places.end());
        EXPECT_EQ(static_cast<int>(seen.size()), players);
        // Ids count from 1, so seat 0 is player1.
        for (int s = 0; s < players; ++s) EXPECT_TRUE(seen.count("player" + std::to_string(s + 1)));
        const auto scores = PlacedScores();
        // Sorted when read backwards means falling from first to last place; equal scores are
        // allowed.
        EXPECT_TRUE(std::is_sorted(scores.rbegin(), scores.rend())) << "best score first";
        // Before the countdown ran out, at most one seat still had lives.
        if (seconds < 59.0f) {
            int withLives = 0;
            for (int s = 0; s < players; ++s) withLives += AnyPlayer(s)->GameplayData()->Lives > 0;
            EXPECT_LE(withLives, 1);
        }
        // Scores are the knives each seat has in the target.
        std::vector<int> perSeat(players, 0);
        // Counted before any further frame runs: a knife still in the air at the end lands later
        // without scoring, which would break the match between knives and scores.
        for (Knife* k : StuckKnives()) {
            const Color c = k->_mesh->material()->color();
            for (int s = 0; s < players; ++s)
                if (c == AnyPlayer(s)->Data()->Color) ++perSeat[s];
        }
        for (int s = 0; s < players; ++s) EXPECT_EQ(perSeat[s], AnyPlayer(s)->GameplayData()->Score) << "seat " << s;
        // Nobody throws any more.
        const auto thrown = ThrownKnives().size();
        for (int s = 0; s < players; ++s) Tap(s);
        RunSeconds(0.3f);
        // The number may drop, because bounced knives disappear after 5 s, but it must not grow.
        EXPECT_LE(ThrownKnives().size(), thrown);
        EXPECT_TRUE(errors.empty()) << errors.front();
        TearDown();
    }
}

TEST_F(KnifeFullMatch, WithTwoPlayersTheFirstToLoseTheLastLifeEndsIt) {
    Open(2);
    FreezeTarget();
    Start();
    // Seat 1 throws into its own knife until it is out; seat 2 never throws.
    const int lives = ShippedRecord().Lives;
    ASSERT_GT(lives, 0);
    int throws = 0;
    // The extra three throws only bound the loop. The counter also goes up after the throw that
    // ends the match, so that throw is included.
    for (; throws < lives + 3 && endMenus.empty(); ++throws) {
        Tap(0);
        // Covers both the flight and the half-second pause. With the target frozen, each later
        // knife meets the first one.
        RunSeconds(0.6f);
    }
    ASSERT_EQ(endMenus.size(), 1u);
    // With 3 lives, for example, the first knife sticks and the next three cost one life each,
    // which makes 4 throws.
    EXPECT_EQ(throws, lives + 1) << "one knife in, then one life per knife";
    EXPECT_EQ(AnyPlayer(0)->GameplayData()->Lives, 0);
    EXPECT_EQ(AnyPlayer(0)->GameplayData()->Score, 1);
    EXPECT_EQ(AnyPlayer(1)->GameplayData()->Lives, lives);
    EXPECT_TRUE(game->GetEndGameChecker()->LivedPlayers().empty()) << "the other player is finished by the end";
    EXPECT_EQ(Places(), (std::vector<std::string>{"player1", "player2"})) << "one knife beats none";
    EXPECT_EQ(AnyPlayer(0)->GetComponent<KnifeUserControl>(), nullptr);
    EXPECT_EQ(AnyPlayer(1)->GetComponent<KnifeUserControl>(), nullptr);
}

TEST_F(KnifeFullMatch, WithoutThrowsTheCountdownEndsTheMatch) {
    Open(3);
    Start();
    RunSeconds(59.5f);
    EXPECT_TRUE(endMenus.empty());
    RunSeconds(0.6f);  // the 60th second has passed
    ASSERT_EQ(endMenus.size(), 1u);
    // Nobody has scored or lost a life, and players who are level are placed in seat order.
    EXPECT_EQ(Places(), (std::vector<std::string>{"player1", "player2", "player3"}));
}

TEST_F(KnifeFullMatch, OutcomesAfterTheEndChangeNothing) {
    Open(2);
    FreezeTarget();
    Start();
    Tap(0);
    Tap(1);
    Run(5);  // both knives in the air
    // With two players, finishing one ends the match at once, before another frame runs and while
    // both knives are still flying.
    game->GetEndGameChecker()->PlayerToFinished("player2");
    ASSERT_EQ(endMenus.size(), 1u);
    RunSeconds(0.5f);
    EXPECT_EQ(StuckKnives().size(), 2u) << "the knives still land";
    EXPECT_EQ(AnyPlayer(0)->GameplayData()->Score, 0);
    EXPECT_EQ(AnyPlayer(1)->GameplayData()->Score, 0);
    // The outcomes are also reported directly. During play false would cost a life and true would
    // add a point, but now both must be ignored.
    game->OnKnifeSuccess(AnyPlayer(0), false);
    game->OnKnifeSuccess(AnyPlayer(1), true);
    EXPECT_EQ(AnyPlayer(0)->GameplayData()->Lives, ShippedRecord().Lives);
    EXPECT_EQ(AnyPlayer(1)->GameplayData()->Score, 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(KnifeFullMatch, AFinishedPlayersPendingThrowIsDropped) {
    Open(3);
    FreezeTarget();
    Start();
    Tap(0);
    Run(1);  // the throw has started, the knife leaves the hand at 0.07 s
    // Two of the three seats remain, so the match goes on and only this player's scheduled throw
    // is cancelled.
    game->GetEndGameChecker()->PlayerToFinished("player1");
    Run(1);
    EXPECT_EQ(AnyPlayer(0)->GetComponent<KnifeUserControl>(), nullptr);
    RunSeconds(0.6f);
    EXPECT_TRUE(ThrownKnives().empty());
    EXPECT_TRUE(endMenus.empty()) << "two players still in";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(KnifeFullMatch, UnloadingMidThrowLeavesNothingBehind) {
    Open(4);
    Start();
    for (int s = 0; s < 4; ++s) Tap(s);
    Run(3);  // throws scheduled, knives not yet out
    SceneManager::AddToBuild("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
    // Far beyond the 0.07 s release, so a throw that survived the scene change would show up as a
    // knife or an error.
    RunSeconds(1.0f);
    EXPECT_TRUE(ThrownKnives().empty());
    EXPECT_EQ(BaseMiniGame::Instance(), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(KnifeFullMatch, AHandWithoutAKnifeIsReportedAndThrowsAgainLater) {
    Open(2);
    Start();
    Player* p = PlayerOf(0);
    // Destroyed at once, so the hand is already empty when the throw reaches its release.
    Object::DestroyImmediate(p->GetComponentInChildren<Knife>()->gameObject());
    Tap(0);
    Run(6);
    EXPECT_TRUE(HasError("Not find knife in player"));
    EXPECT_TRUE(ThrownKnives().empty());
    // The pause after a throw ends as usual even though no knife left the hand, so the player is
    // not locked out.
    RunSeconds(0.5f);
    EXPECT_TRUE(p->GetComponent<KnifeUserControl>()->IsAvailableThrow());
}

TEST_F(KnifeFullMatch, AKnifeMeetingAnythingElseIsReportedAndFliesOn) {
    Open(2);
    FreezeTarget();
    Start();
    // A crate on the first seat's line of fire, halfway to the target.
    const Vector3 spawn = content::knife::SpawnPoint(0);
    GameObject* crate = GameObject::Create("Crate");
    // Scaling the spawn point keeps the crate on the straight line from seat 0 to the axis, at
    // three quarters of the distance, and WORLD_Y puts it at flight height.
    crate->transform()->setPosition(Vector3(spawn.x * 0.75f, Knife::WORLD_Y, spawn.z * 0.75f));
    crate->AddComponent<BoxCollider>()->setSize({1.5f, 1.5f, 1.5f});
    Tap(0);
    RunSeconds(0.4f);
    EXPECT_TRUE(HasError("other = Crate"));
    ASSERT_EQ(ThrownKnives().size(), 1u);
    // A knife is disabled when it sticks or bounces off another, so one still enabled has had
    // neither outcome.
    EXPECT_TRUE(ThrownKnives()[0]->IsEnabled()) << "no outcome yet";
    EXPECT_EQ(PlayerOf(0)->GameplayData()->Score, 0);
    EXPECT_EQ(PlayerOf(0)->GameplayData()->Lives, ShippedRecord().Lives);
}

}  // namespace
