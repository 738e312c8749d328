// The tournament picks: order, take-backs and switching the mode.
#include <gtest/gtest.h>

#include "party/tournament/TournamentController.h"

namespace {

struct TournamentTest : ::testing::Test {
    void SetUp() override { TournamentController::ResetInstance(); }
    void TearDown() override { TournamentController::ResetInstance(); }
    static TournamentController& T() { return TournamentController::Instance(); }
};

using Names = std::vector<std::string>;

TEST_F(TournamentTest, PicksKeepTheirOrderAndTakeBacksMoveLaterOnesUp) {
    std::vector<Names> seen;
    T().OnRefreshMiniGames.Add([&](const Names& games) { seen.push_back(games); });
    T().EnabledTournament(true);
    for (const char* g : {"A", "B", "C"}) T().RefreshMiniGames(g);
    T().RefreshMiniGames("A");
    EXPECT_EQ(T().Games(), (Names{"B", "C"}));
    T().RefreshMiniGames("B");  // the same game twice is a take-back
    EXPECT_EQ(T().Games(), (Names{"C"}));
    EXPECT_EQ(T().CountMiniGames(), 1);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[2], (Names{"A", "B", "C"}));
}

TEST_F(TournamentTest, SwitchingOffEmptiesThePicksQuietly) {
    int refreshes = 0;
    std::vector<bool> modes;
    T().OnRefreshMiniGames.Add([&](const Names&) { ++refreshes; });
    T().OnEnabledTournament.Add([&](bool on) { modes.push_back(on); });
    T().EnabledTournament(true);
    T().RefreshMiniGames("A");
    T().EnabledTournament(false);
    EXPECT_FALSE(T().IsEnabled());
    EXPECT_EQ(refreshes, 1);
    T().EnabledTournament(true);
    EXPECT_EQ(T().CountMiniGames(), 0);
    EXPECT_EQ(modes, (std::vector<bool>{true, false, true}));
}

}  // namespace
