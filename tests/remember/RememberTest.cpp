// Remember colours: the sample's show, the seat figures' cycling slots and taps, the scores and
// the early ends of a perfect memory or of nobody left choosing, a slot without candidates, and
// autoplay matches that end with every seat placed.
#include <set>

#include "engine/core/GameObject.h"
#include "minigames/remember/RememberMiniGame.h"
#include "minigames/remember/RememberScene.h"
#include "minigames/remember/RememberUserControl.h"
#include "skins/SkinView.h"
#include "support/MiniGameMatch.h"

using namespace engine;
using namespace MiniGame::Remember;

namespace {

// Runs matches on the scene from BuildRememberScene: a sample is shown first, then each seat taps
// to keep one candidate per slot. Seats count from 0 while ids count from 1, so seat 1 is player2.
class RememberMatch : public MiniGameMatch {
protected:
    RememberMiniGame* game = nullptr;

    // The given slots replace the scene's before play starts. Compare with game->_colors
    // afterwards, not with the argument, as a slot without candidates is left out.
    void StartWithSlots(int players, std::vector<SkinColorsData> slots) {
        game = Open<RememberMiniGame>("Remember", &BuildRememberScene, players, ShippedRecord("Remember"),
                                      [&](RememberMiniGame* g) { g->_colors = slots; });
        ASSERT_NE(game, nullptr);
        game->StartGame();
    }
    // Null when the seat has no player, so callers that run frames between calls must check it
    // again.
    RememberUserControl* Control(int seat) const {
        Player* p = AnyPlayer(seat);
        return p ? p->GetComponent<RememberUserControl>() : nullptr;
    }
    // Lets the sample show and shrink away: every seat is choosing.
    void RunToChoosing() { RunSeconds(RememberMiniGame::SHOW_SECONDS + 0.05f); }
    // Waits for candidate k in the seat's current slot, then taps.
    void Pick(int seat, int k) {
        ASSERT_NE(Control(seat), nullptr);
        // 300 frames are five seconds. Candidates change once a second and the first one stays for
        // two, so a full round of four fits.
        for (int f = 0; f < 300 && Control(seat) && Control(seat)->ShownCandidate() != k; ++f) Run(1);
        ASSERT_NE(Control(seat), nullptr);
        // The loop also stops when time runs out, so the candidate is checked before the tap; a
        // wrong tap would be kept as the choice.
        ASSERT_EQ(Control(seat)->ShownCandidate(), k);
        Tap(seat);
    }
    // Every seat at once keeps the candidates listed for it, slot by slot, each as soon as it shows.
    void PickAll(const std::vector<std::vector<int>>& wanted) {
        std::vector<std::size_t> next(wanted.size(), 0);
        // Gives up after 40 seconds of game time without failing; the caller's own checks on the
        // scores must notice unfinished picks.
        for (int f = 0; f < 40 * 60; ++f) {
            bool left = false;
            for (std::size_t seat = 0; seat < wanted.size(); ++seat) {
                // A seat with an empty list counts as done from the start, which is how a test
                // leaves a seat idle.
                if (next[seat] >= wanted[seat].size()) continue;
                left = true;
                RememberUserControl* c = Control(static_cast<int>(seat));
                if (c && c->IsRun() && c->ShownCandidate() == wanted[seat][next[seat]]) {
                    Tap(static_cast<int>(seat));
                    ++next[seat];
                }
            }
            if (!left) return;
            Run(1);
        }
    }
    // The candidate index of the sample's colour in each slot.
    std::vector<int> Answer() const {
        std::vector<int> out;
        for (std::size_t s = 0; s < game->_colors.size(); ++s) {
            const auto& c = game->_colors[s].Colors;
            // A sample colour missing from its list would give the list's size, one past the last
            // valid index.
            out.push_back(static_cast<int>(std::find(c.begin(), c.end(), game->SampleColors()[s].Color) - c.begin()));
        }
        return out;
    }
    static Color SlotColor(SkinView* v, const std::string& name) {
        for (const auto& c : v->GetColorsList())
            if (c.Name == name) return c.Color;
        // Transparent black marks a slot the view does not have, so a comparison with an opaque
        // colour fails.
        return Color(0, 0, 0, 0);
    }
};

TEST_F(RememberMatch, TheSampleShowsTheSameRandomColoursOnEveryModelAndANewSetEachGame) {
    std::set<std::vector<int>> sets;
    for (int game_ = 0; game_ < 4; ++game_) {
        // GoogleTest already wraps the whole test in one SetUp and TearDown; calling them here as
        // well gives each of the four games its own fresh match.
        SetUp();
        // Fixed seeds from 100 to 103 make the drawn colours repeatable from run to run.
        Random::InitState(100 + game_);
        game = Open<RememberMiniGame>("Remember", &BuildRememberScene, 2, ShippedRecord("Remember"));
        ASSERT_NE(game, nullptr);
        for (GameObject* m : game->_templateObjects) EXPECT_FALSE(m->activeSelf()) << "hidden until the start";
        game->StartGame();
        RunSeconds(1.0f);
        ASSERT_EQ(game->SampleColors().size(), game->_colors.size());
        for (GameObject* m : game->_templateObjects) {
            EXPECT_TRUE(m->activeSelf());
            auto* view = m->GetComponentInChildren<SkinView>(true);
            for (const auto& c : game->SampleColors()) EXPECT_EQ(SlotColor(view, c.Name), c.Color) << c.Name;
        }
        sets.insert(Answer());
        // One second of the show has already passed, so this ends about a second after the sample
        // should have shrunk away.
        RunSeconds(RememberMiniGame::SHOW_SECONDS);
        for (GameObject* m : game->_templateObjects) EXPECT_FALSE(m->activeSelf()) << "shrunk away after 5 s";
        for (GameObject* m : game->_usersObjects) EXPECT_EQ(m->activeSelf(), true);
        TearDown();
    }
    // Two of the four games may draw the same colours; only all four being equal fails.
    EXPECT_GT(sets.size(), 1u);
}

TEST_F(RememberMatch, CandidatesCycleFirstTwiceThenInTurnAndAnIdleSeatLeavesTheRestWhite) {
    game = Open<RememberMiniGame>("Remember", &BuildRememberScene, 2, ShippedRecord("Remember"));
    ASSERT_NE(game, nullptr);
    game->StartGame();
    RunToChoosing();
    RememberUserControl* c = Control(0);
    ASSERT_TRUE(c->IsRun());
    SkinView* view = c->GetSkinView();
    ASSERT_NE(view, nullptr);
    std::vector<int> seen;
    // Half a second of offset puts each reading in the middle of a candidate's second, away from
    // the moment of change.
    RunSeconds(0.5f);  // between ticks
    for (int s = 0; s < 6; ++s) {
        seen.push_back(c->ShownCandidate());
        EXPECT_EQ(SlotColor(view, game->_colors[0].Name), game->_colors[0].Colors[static_cast<std::size_t>(c->ShownCandidate())]);
        RunSeconds(1.0f);
    }
    // Six readings a second apart: candidate 0 fills the first two, then 1, 2 and 3 follow and the
    // round starts over at 0.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 2, 3, 0}));
    EXPECT_EQ(c->CurrentSlot(), 0);
    for (std::size_t s = 1; s < game->_colors.size(); ++s) EXPECT_EQ(SlotColor(view, game->_colors[s].Name), Color::white());
    EXPECT_TRUE(c->IsRun());
}

TEST_F(RememberMatch, FastTapsEndChoosingAtTheNextTickAndLaterTapsDoNothing) {
    game = Open<RememberMiniGame>("Remember", &BuildRememberScene, 3, ShippedRecord("Remember"));
    ASSERT_NE(game, nullptr);
    game->StartGame();
    // Stopping 0.3 seconds into choosing leaves most of the first second for the quick taps below,
    // two frames for each slot.
    RunSeconds(RememberMiniGame::SHOW_SECONDS + 0.3f);
    RememberUserControl* c = Control(1);
    for (std::size_t s = 0; s < game->_colors.size(); ++s) {
        Tap(1);
        Run(2);
    }
    EXPECT_TRUE(c->IsRun()) << "until the next tick";
    // No tick has come yet, so each slot was still showing its first candidate when it was tapped.
    EXPECT_EQ(c->Chosen(), std::vector<int>(game->_colors.size(), 0));
    // All slots are filled already, so this tap must not add another choice while the control is
    // still running.
    Tap(1);
    RunSeconds(0.8f);
    ASSERT_FALSE(c->IsRun());
    EXPECT_EQ(c->Chosen().size(), game->_colors.size());
    EXPECT_EQ(game->LeftControls(), 2);
    Tap(1);
    RunSeconds(1.0f);
    EXPECT_EQ(c->Chosen().size(), game->_colors.size());
    EXPECT_EQ(Score(1), game->Matches(*c));
}

TEST_F(RememberMatch, APerfectMemoryIsFinishedAtOnceAndTheMatchEndsWhenNobodyChooses) {
    game = Open<RememberMiniGame>("Remember", &BuildRememberScene, 3, ShippedRecord("Remember"));
    ASSERT_NE(game, nullptr);
    game->StartGame();
    RunToChoosing();
    const std::vector<int> answer = Answer();
    const int slots = static_cast<int>(answer.size());
    // Seat 2 picks every sample colour; seat 1 every other one wrong; seat 3 the first wrong only,
    // and seat 3 takes its time: it starts once the others are done.
    std::vector<int> perfect = answer, halfWrong = answer, firstWrong = answer;
    // Every odd slot takes the next of its four candidates, with 3 wrapping to 0. That makes slots
    // / 2 mistakes: five slots would have slots 1 and 3 wrong and score 3.
    for (int s = 1; s < slots; s += 2) halfWrong[s] = (answer[s] + 1) % 4;
    firstWrong[0] = (answer[0] + 1) % 4;
    PickAll({halfWrong, perfect, {}});
    // Choosing ends at a tick and not at the last tap, so a little over one second is needed
    // before the scores are read.
    RunSeconds(1.1f);
    EXPECT_EQ(Score(1), slots);
    EXPECT_EQ(Seat(1), nullptr) << "finished at once";
    EXPECT_EQ(Score(0), slots - slots / 2);
    EXPECT_NE(Seat(0), nullptr) << "an imperfect memory waits for the others";
    EXPECT_FALSE(Checker().IsEndGame());
    // The third seat was idle until now and is still on its first slot, so its whole list can be
    // picked from the start.
    PickAll({{}, {}, firstWrong});
    RunSeconds(1.1f);
    ASSERT_TRUE(Checker().IsEndGame()) << "nobody left choosing";
    EXPECT_EQ(Score(2), slots - 1);
    // The order follows the scores: all right, then one wrong, then every other one wrong.
    EXPECT_EQ(Places(), (std::vector<std::string>{"player2", "player3", "player1"}));
}

TEST_F(RememberMatch, WithTwoPlayersTheFirstPerfectMemoryEndsTheMatch) {
    game = Open<RememberMiniGame>("Remember", &BuildRememberScene, 2, ShippedRecord("Remember"));
    ASSERT_NE(game, nullptr);
    game->StartGame();
    RunToChoosing();
    const std::vector<int> answer = Answer();
    // Only the second seat picks, one slot after another, while the first never taps.
    for (std::size_t s = 0; s < answer.size(); ++s) Pick(1, answer[s]);
    RunSeconds(1.1f);
    ASSERT_TRUE(Checker().IsEndGame());
    EXPECT_EQ(Places(), (std::vector<std::string>{"player2", "player1"}));
    EXPECT_EQ(Score(0), 0) << "still on its first slot at the end";
}

TEST_F(RememberMatch, AtTheTimerTheSlotsKeptSoFarScore) {
    game = Open<RememberMiniGame>("Remember", &BuildRememberScene, 2, ShippedRecord("Remember"));
    ASSERT_NE(game, nullptr);
    game->StartGame();
    RunToChoosing();
    const std::vector<int> answer = Answer();
    // Two correct slots are kept and the rest left open, so neither seat finishes and only the
    // clock can end the match.
    Pick(0, answer[0]);
    Pick(0, answer[1]);
    const float took = RunToEnd(ShippedRecord("Remember").Seconds + 2.0f);
    ASSERT_TRUE(Checker().IsEndGame());
    // A short time here would mean that something other than the clock ended the match.
    EXPECT_GT(took, 5.0f);
    EXPECT_EQ(Score(0), 2);
    EXPECT_EQ(Score(1), 0);
    EXPECT_EQ(Places(), (std::vector<std::string>{"player1", "player2"}));
}

TEST_F(RememberMatch, ASlotWithoutCandidatesIsLoggedAndLeftOut) {
    // Body has nothing to draw a sample from, so it is dropped and Cap and Feet remain. Feet has a
    // single candidate, which makes its answer 0.
    StartWithSlots(2, {{"Cap", {Color(1, 0, 0, 1), Color(0, 0, 1, 1)}}, {"Body", {}}, {"Feet", {Color(0, 1, 0, 1)}}});
    EXPECT_TRUE(HasError("RememberMiniGame.Init"));
    ASSERT_EQ(game->_colors.size(), 2u);
    RunToChoosing();
    EXPECT_EQ(Control(0)->Slots().size(), 2u);
    const std::vector<int> answer = Answer();
    Pick(0, answer[0]);
    Pick(0, answer[1]);
    RunSeconds(1.2f);
    // Two matches out of two remaining slots is a perfect memory, and with two players that ends
    // the match at once.
    EXPECT_EQ(Score(0), 2);
    EXPECT_TRUE(Checker().IsEndGame());
}

TEST_F(RememberMatch, TheShippedRecordIsATapGameRankedByScore) {
    ExpectShippedRecord("Remember", UserControlType::TAP_BUTTON, PlayersFinishSortedType::BestScore, true);
}

TEST_F(RememberMatch, AutoplayMatchesEndWithEverySeatPlacedAndVaryingScores) {
#if defined(__SANITIZE_ADDRESS__)
    // One seed is played under AddressSanitizer instead of four.
    const std::vector<unsigned> seeds = {5};
#else
    const std::vector<unsigned> seeds = {1, 2, 3, 4};
#endif
    std::set<std::vector<int>> outcomes;
    for (int players : {2, 3, 4}) {
        for (unsigned seed : seeds) {
            SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed));
            SetUp();
            Random::InitState(seed);
            Autoplay::enabled = true;
            game = Open<RememberMiniGame>("Remember", &BuildRememberScene, players, ShippedRecord("Remember"));
            ASSERT_NE(game, nullptr);
            game->StartGame();
            RunToEnd(ShippedRecord("Remember").Seconds + 3.0f);
            const auto places = ExpectEverySeatPlacedOnce(players);
            // With a seat missing from the places the scores below would prove nothing, so the
            // test stops at the failure already reported.
            if (static_cast<int>(places.size()) != players) return;
            std::vector<int> scores;
            // The last character of the id gives the seat: for player3, '3' - '1' is 2.
            for (const auto& id : places) scores.push_back(Score(id.back() - '1'));
            // Places run from first to last, so a score may equal the one before it but not exceed
            // it.
            for (std::size_t k = 0; k + 1 < scores.size(); ++k) EXPECT_GE(scores[k], scores[k + 1]);
            outcomes.insert(scores);
            TearDown();
        }
    }
    // More than half of the matches must differ. Four seeds and three player counts make 12
    // matches, so at least 7 distinct score lists are needed; one seed makes 3 and needs 2.
    EXPECT_GT(outcomes.size() * 2, seeds.size() * 3) << "outcomes vary";
}

}  // namespace
