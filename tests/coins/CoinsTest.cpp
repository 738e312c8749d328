// Coins roulette: the roulette's spin, stop and hold; the first press after a stop takes the
// prize and its score, every other press only punches; bad authoring is logged, not fatal; and
// autoplay matches of two to four players end on the timer ranked by score.
#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "minigames/coins/CoinsMiniGame.h"
#include "minigames/coins/CoinsScene.h"
#include "minigames/coins/CoinsUserControl.h"
#include "minigames/coins/Roulette.h"
#include "minigames/coins/RouletteElement.h"
#include "minigames/coins/StandWithButton.h"
#include "party/Ragdoll.h"
#include "support/MiniGameMatch.h"

using namespace engine;
using namespace MiniGame::Coins;

namespace {

// Holds one coins match at a time. Both pointers stay null until Start has run, so a test calls
// Start before RunToStop or anything else that touches the roulette. A test that plays several
// matches calls Start again for each, which replaces both pointers.
class CoinsMatch : public MiniGameMatch {
protected:
    CoinsMiniGame* game = nullptr;
    Roulette* roulette = nullptr;

    void Start(int players, const MiniGameData& record = ShippedRecord("Coins")) {
        game = Open<CoinsMiniGame>("Coins", &BuildCoinsScene, players, record);
        ASSERT_NE(game, nullptr);
        roulette = game->_roulette;
        ASSERT_NE(roulette, nullptr);
        game->StartGame();
    }
    // Lets the roulette come to its stop (2 s after the start or after a new spin).
    void RunToStop() {
        // Both conditions are needed: while a taken prize flies and rests, the roulette still
        // counts as stopped but has no prize to take. The 400 frames only bound the wait, and the
        // assertion below reports a roulette that never got there.
        for (int f = 0; f < 400 && !(roulette->IsStopped() && roulette->IsExistPrize()); ++f) Run(1);
        ASSERT_TRUE(roulette->IsStopped() && roulette->IsExistPrize());
    }
    static int Punch() { return Animator::StringToHash("punch"); }
};

// A roulette of its own with n prizes scored 1..n, outside any match.
struct LoneRoulette : MiniGameMatch {
    Roulette* Make(int n) {
        GameObject* go = GameObject::Create("Roulette");
        std::vector<Ref<RouletteElement>> elements;
        for (int i = 0; i < n; ++i) {
            // The prizes are made children of the roulette's object, because Active finds them
            // through the hierarchy and not through the list.
            GameObject* e = GameObject::Create("Prize" + std::to_string(i + 1), go->transform());
            auto* element = e->AddComponent<RouletteElement>();
            element->_score = i + 1;
            elements.emplace_back(element);
        }
        auto* r = go->AddComponent<Roulette>();
        r->_elements = elements;
        r->Awake();  // as authored: the list is set before the roulette wakes
        return r;
    }
    static std::vector<RouletteElement*> Active(Roulette* r) {
        std::vector<RouletteElement*> out;
        // The true argument brings in inactive children too, so the filter below decides by each
        // prize's own active flag.
        for (auto* e : r->GetComponentsInChildren<RouletteElement>(true))
            if (e->gameObject()->activeSelf()) out.push_back(e);
        return out;
    }
};

TEST_F(LoneRoulette, SpinsTenFlashesASecondStopsAfterTwoSecondsAndSpinsAgainWhenNobodyTakesIt) {
    Roulette* r = Make(6);
    EXPECT_TRUE(Active(r).empty()) << "hidden until the first spin";
    r->Run();
    // A copy, taken after Run because Run shuffles the list. It holds the order of this spin and
    // is compared at the end with the order of the next.
    const std::vector<Ref<RouletteElement>> first = r->_elements;
    Run(1);
    // The first flash, at once, shows the second prize of the shuffled list, alone.
    ASSERT_EQ(Active(r).size(), 1u);
    EXPECT_EQ(Active(r)[0], first[1].get());
    RunSeconds(1.0f);
    // The index is a running count that does not wrap at the six prizes: the immediate flash makes
    // it 1, and ten more within the second make it 11.
    EXPECT_EQ(r->Index(), 11) << "ten flashes a second";
    EXPECT_FALSE(r->IsStopped());
    RunSeconds(1.0f);
    ASSERT_TRUE(r->IsStopped());
    EXPECT_TRUE(r->IsExistPrize());
    RouletteElement* shown = r->Shown();
    ASSERT_EQ(Active(r).size(), 1u);
    EXPECT_EQ(Active(r)[0], shown);
    // The stop came at about 2 s and holds until about 4 s, so this looks at 3.9 s and the next
    // step at 4.1 s, on either side of the new spin.
    RunSeconds(1.9f);
    EXPECT_TRUE(r->IsStopped()) << "holds its prize for 2 s";
    EXPECT_EQ(r->Shown(), shown);
    RunSeconds(0.2f);
    EXPECT_FALSE(r->IsStopped()) << "nobody took it: a new spin";
    EXPECT_NE(r->_elements, first) << "with a new shuffle";
}

TEST_F(LoneRoulette, ATakenPrizeFliesShrinksAndComesBackBeforeTheNextSpin) {
    Roulette* r = Make(3);
    r->Run();
    RunSeconds(2.05f);
    ASSERT_TRUE(r->IsStopped());
    RouletteElement* prize = r->MovePrizeTo({5, 0, 0});
    ASSERT_EQ(prize, r->Shown());
    EXPECT_FALSE(r->IsExistPrize());
    // A returned prize is therefore no sign that it was still free; IsExistPrize has to be asked
    // before the call.
    EXPECT_EQ(r->MovePrizeTo({5, 0, 0}), prize) << "moving again only sends the same one";
    RunSeconds(0.2f);
    EXPECT_GT(prize->transform()->position().x, 0.5f);
    EXPECT_LT(prize->transform()->localScale().x, 0.9f);
    RunSeconds(0.2f);
    // Back at the centre at full size, resting.
    EXPECT_EQ(prize->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(prize->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(r->IsStopped());
    RunSeconds(0.6f);
    EXPECT_FALSE(r->IsStopped()) << "spins again half a second after it arrives";
    // The first stop's hold would have run out at about 4 s, in the middle of this spin. The check
    // falls at about 5 s, when the new spin has had its own 2 s to stop.
    RunSeconds(2.0f);
    EXPECT_TRUE(r->IsExistPrize()) << "the hold of the taken prize's stop never fires";
}

TEST_F(LoneRoulette, OnePrizeShowsThroughoutAndNoPrizesIsLoggedNotFatal) {
    Roulette* one = Make(1);
    one->Run();
    // The samples span 210 frames, which at 60 frames a second is 3.5 s: the whole spin, the stop
    // and part of the hold.
    for (int i = 0; i < 30; ++i) {
        Run(7);
        ASSERT_EQ(Active(one).size(), 1u);
        EXPECT_EQ(Active(one)[0]->Score(), 1);
    }
    Roulette* none = Make(0);
    none->Run();
    EXPECT_TRUE(HasError("Roulette.Run"));
    RunSeconds(3.0f);
    EXPECT_FALSE(none->IsStopped());
    // With no prizes the result is null, so a caller has to check it before reading a score.
    EXPECT_EQ(none->MovePrizeTo(Vector3::zero()), nullptr);
    EXPECT_TRUE(HasError("Roulette.MovePrizeTo"));
}

TEST_F(CoinsMatch, APressWhileSpinningOnlyPunches) {
    Start(2);
    RunSeconds(1.0f);
    Tap(0);
    Run(1);
    EXPECT_EQ(Seat(0)->GetRagdoll()->CurrentAnimation(), Punch());
    EXPECT_EQ(Score(0), 0);
    // This rules out just one state, stopped with the prize gone, which is what a successful take
    // leaves behind.
    EXPECT_TRUE(roulette->IsExistPrize() || !roulette->IsStopped());
}

TEST_F(CoinsMatch, OfTwoPressesAfterTheStopOnlyTheFirstScores) {
    Start(3);
    RunToStop();
    // Read before the taps, while the prize on show is still the one to be won.
    const int value = roulette->Shown()->Score();
    int alarms = 0;
    // Seat 2 taps before seat 1 within the same frame, so the order of the presses decides, not
    // the seat number.
    Tap(2);
    Tap(1);
    Run(1);
    EXPECT_EQ(Score(2), value);
    EXPECT_EQ(Score(1), 0);
    // Both punched; only the winner's stand flashes.
    EXPECT_EQ(Seat(1)->GetRagdoll()->CurrentAnimation(), Punch());
    EXPECT_EQ(Seat(2)->GetRagdoll()->CurrentAnimation(), Punch());
    // The alarm is read from the animator's current state, so the stand gets one more frame to
    // enter it.
    Run(1);
    for (int i = 0; i < 3; ++i) {
        const bool alarm = game->GetStand(SeatId(i))->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName("alarm");
        if (alarm) ++alarms;
        EXPECT_EQ(alarm, i == 2) << i;
    }
    EXPECT_EQ(alarms, 1);
    // A later press, even during the flight and rest, takes nothing.
    RunSeconds(0.5f);
    Tap(0);
    Run(1);
    EXPECT_EQ(Score(0), 0);
}

TEST_F(CoinsMatch, ThePrizesAreAuthoredWithScoresAndEverySeatHasAStand) {
    Start(4);
    std::set<int> scores;
    for (const auto& e : roulette->_elements) scores.insert(e->Score());
    // The set drops equal scores, so this asks for four different values, and its first entry is
    // the lowest.
    EXPECT_GE(scores.size(), 4u);
    EXPECT_LT(*scores.begin(), 0) << "one prize costs points, so a quick press is not always right";
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(game->GetStand(SeatId(i)), nullptr) << i;
        // The stand sits between its figure and the roulette.
        const Vector3 stand = game->GetStand(SeatId(i))->transform()->position();
        const Vector3 body = Seat(i)->transform()->position();
        // Being nearer the origin is not enough, as a stand on the far side would pass too; the
        // positive dot product puts it on its figure's side.
        EXPECT_LT(stand.magnitude(), body.magnitude());
        EXPECT_GT(Vector3::Dot(stand, body), 0.0f);
    }
    EXPECT_EQ(game->GetStand("player5"), nullptr);
}

TEST_F(CoinsMatch, TheShippedRecordIsATimedTapGameRankedByScore) {
    ExpectShippedRecord("Coins", UserControlType::TAP_BUTTON, PlayersFinishSortedType::BestScore, true);
}

TEST_F(CoinsMatch, AutoplayMatchesEndOnTheTimerRankedByScore) {
#if defined(__SANITIZE_ADDRESS__)
    const std::vector<unsigned> seeds = {3};
#else
    const std::vector<unsigned> seeds = {3, 8};
#endif
    std::set<std::string> winners;
    for (int players : {2, 3, 4}) {
        for (unsigned seed : seeds) {
            SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed));
            // Each round sets up and tears down its own match. The seed is set before Start, so
            // that the random draws made while starting follow it as well.
            SetUp();
            Random::InitState(seed);
            Autoplay::enabled = true;
            Start(players);
            const float took = RunToEnd(ShippedRecord("Coins").Seconds + 3.0f);
            EXPECT_NEAR(took, ShippedRecord("Coins").Seconds, 1.5f);
            const auto places = ExpectEverySeatPlacedOnce(players);
            if (static_cast<int>(places.size()) != players) return;
            int total = 0;
            // The last character of a name gives the seat index: "player3" becomes '3' - '1' = 2.
            // Writing k + 1 < size avoids subtracting from an unsigned size, and equal scores may
            // stand in either order.
            for (std::size_t k = 0; k + 1 < places.size(); ++k)
                EXPECT_GE(Score(places[k].back() - '1'), Score(places[k + 1].back() - '1'));
            // Absolute values keep losses from cancelling gains: scores of 4 and -4 count as 8,
            // not 0.
            for (int i = 0; i < players; ++i) total += std::abs(Score(i));
            EXPECT_GT(total, 5) << "the seats take prizes";
            winners.insert(places[0]);
            TearDown();
        }
    }
    EXPECT_GT(winners.size(), 1u) << "different seats win";
}

}  // namespace
