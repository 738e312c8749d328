// A whole party through the built executable, as people play it: boot, the party button, the player
// count, a mini-game played by --autoplay, the results, and back at the main menu; then the saved
// record must hold the coins of the reward, paid once. The script is tests/data/flow/party_flow.txt.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "framework/boot/BaseGameConfig.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The resource's value in the output of `save show`, or -1.
long long SavedResource(const std::string& json, const std::string& id) {
    const std::regex form("\"Id\":\\s*\"" + id + "\",\\s*\"Value\":\\s*(-?[0-9]+)");
    std::smatch m;
    return std::regex_search(json, m, form) ? std::stoll(m[1].str()) : -1;
}

// The starting coins of a fresh record, from the resource catalogue.
long long CatalogueCoins() {
    const std::string text = ReadAll(fs::path(CP_ASSETS_DIR) / "data" / "resources.json");
    const std::regex form(R"(\"Id\":\s*\"coin\"[^}]*\"DefaultValue\":\s*([0-9]+))");
    std::smatch m;
    return std::regex_search(text, m, form) ? std::stoll(m[1].str()) : -1;
}

struct RunResult {
    int code = -1;
    std::string out, err;
};

class PartyFlow : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(CP_BINARY_DIR) / "flow_test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    // The party script with the game put in and, where a case asks, one step swapped for another.
    std::string Script(const std::string& game, const std::string& from = "", const std::string& to = "") {
        std::string text = ReadAll(fs::path(CP_TEST_DATA_DIR) / "flow" / "party_flow.txt");
        EXPECT_FALSE(text.empty());
        if (!from.empty()) {
            EXPECT_NE(text.find(from), std::string::npos) << from;
            ReplaceAll(text, from, to);
        }
        ReplaceAll(text, "@GAME@", game);
        const fs::path p = dir_ / ("flow_" + game + ".txt");
        std::ofstream(p) << text;
        return p.string();
    }

    RunResult Start(const fs::path& dataDir, const std::string& args) {
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(CP_BINARY_DIR) +
                                "/cornerparty' --data-dir '" + dataDir.string() + "' " + args + " >'" + out.string() +
                                "' 2>'" + err.string() + "'";
        RunResult r;
        const int status = std::system(cmd.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    long long SavedCoins(const fs::path& dataDir) {
        const RunResult saved = Start(dataDir, "save show");
        EXPECT_EQ(saved.code, 0) << saved.err;
        return SavedResource(saved.out, "coin");
    }

    fs::path dir_;
};

using org::quorvel::framework::GameConfig;
constexpr int kMin = GameConfig::CoinsRewardMin, kMax = GameConfig::CoinsRewardMax;

}  // namespace

TEST_F(PartyFlow, AMatchFromTheMenuPaysItsRewardOnceAndReturnsToTheMenu) {
    const long long start = CatalogueCoins();
    ASSERT_GT(start, 0);
    for (const char* game : {"KnifesHit", "Cannons"}) {
        SCOPED_TRACE(game);
        const fs::path data = dir_ / (std::string("data_") + game);
        const std::string args = "--seed 7 --autoplay --script '" + Script(game) + "'";
        const RunResult r = Start(data, args);
        ASSERT_EQ(r.code, 0) << r.err << r.out;
        // One match of three seats, one results screen, and the menu scene twice: at boot and after.
        EXPECT_EQ(Count(r.out, "match-end game=" + std::string(game) + " "), 1u) << r.out;
        EXPECT_NE(r.out.find("places=player"), std::string::npos);
        EXPECT_EQ(Count(r.out, "end show EndGameMenu"), 1u) << r.out;
        EXPECT_EQ(Count(r.out, "time to load scene 'Main' = "), 2u) << r.out;
        EXPECT_GT(r.out.rfind("end show MainMenu"), r.out.find("end show EndGameMenu")) << r.out;
        EXPECT_TRUE(r.err.empty()) << r.err;  // no step logged an error

        const long long first = SavedCoins(data);
        EXPECT_GE(first, start + kMin);
        EXPECT_LT(first, start + kMax);

        // A second party on the same record adds a second reward to the first.
        ASSERT_EQ(Start(data, args).code, 0);
        const long long second = SavedCoins(data);
        EXPECT_GE(second - first, kMin);
        EXPECT_LT(second - first, kMax);

        // The same seed from a fresh record pays the same reward.
        const fs::path again = dir_ / (std::string("again_") + game);
        ASSERT_EQ(Start(again, args).code, 0);
        EXPECT_EQ(SavedCoins(again), first);
    }
}

TEST_F(PartyFlow, TwoPartiesInOneSessionPayTwoRewards) {
    // Back at the menu, the next party starts from there: knives, then cannons, in one process.
    const std::string knives = ReadAll(Script("KnifesHit"));
    const std::string cannons = ReadAll(Script("Cannons"));
    const std::size_t quitAt = knives.rfind("quit");
    const std::size_t partyAt = cannons.find("# Party:");
    ASSERT_NE(quitAt, std::string::npos);
    ASSERT_NE(partyAt, std::string::npos);
    const fs::path script = dir_ / "two_parties.txt";
    std::ofstream(script) << knives.substr(0, quitAt) << "wait 0.5\n" << cannons.substr(partyAt);
    const fs::path data = dir_ / "data";
    const RunResult r = Start(data, "--seed 7 --autoplay --script '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_EQ(Count(r.out, "match-end game=KnifesHit "), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "match-end game=Cannons "), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "time to load scene 'Main' = "), 3u) << r.out;
    const long long coins = SavedCoins(data) - CatalogueCoins();
    EXPECT_GE(coins, 2 * kMin);
    EXPECT_LT(coins, 2 * kMax);
}

TEST_F(PartyFlow, TheOtherWaysOutOfAMatchPayOnlyWhenTheyCollect) {
    const long long start = CatalogueCoins();
    struct Case {
        const char* name;
        const char* from;  // a step of the party script
        const char* to;    // what this case does instead
        const char* args;  // the ad network of the run
        int times;         // the reward paid this many times
        bool quiet;        // nothing on standard error
    } cases[] = {
        // The house network's rewarded screen counts down, closes itself under --autoplay and pays x3.
        {"collect x3 with a video", "tap EndGameMenu/MenuBtn",
         "tap EndGameMenu/CollectXBtn\nwait-log 3 VideoRewardAdHelper.RewardOnAdOpening\n"
         "wait-log 15 VideoRewardAdHelper.RewardOnUserEarnedReward",
         "", 3, true},
        // No ad ever loads: the video button is greyed, a tap on it does nothing, the menu button pays x1.
        {"collect x3 with no fill", "tap EndGameMenu/MenuBtn",
         "tap EndGameMenu/CollectXBtn\nwait 1\ntap EndGameMenu/MenuBtn", "--ads-fill 0", 1, false},
        {"replay from the results", "tap EndGameMenu/MenuBtn", "tap EndGameMenu/ReplayBtn", "", 0, true},
        {"menu from the pause", "tap ContinueBtn\n", "tap Face/MenuBtn\nwait-log 5 time to load scene 'Main' = \nquit\n",
         "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir_ / "data";
        fs::remove_all(data);
        const RunResult r = Start(data, std::string(c.args) + " --seed 7 --autoplay --script '" +
                                            Script("KnifesHit", c.from, c.to) + "'");
        ASSERT_EQ(r.code, 0) << r.err << r.out;
        EXPECT_EQ(Count(r.out, "time to load scene 'Main' = "), 2u) << r.out;
        if (c.quiet) {
            EXPECT_TRUE(r.err.empty()) << r.err;
        }
        const long long paid = SavedCoins(data) - start;
        EXPECT_EQ(paid % (c.times == 0 ? 1 : c.times), 0) << paid;
        EXPECT_GE(paid, c.times * kMin);
        EXPECT_LE(paid, c.times * (kMax - 1));
        if (c.times == 1) {
            EXPECT_EQ(Count(r.out, "VideoRewardAdHelper.Show"), 0u) << "a greyed button shows nothing";
        }
    }
}

// One player against three bots, through the menus and without autoplay: the player's seat stays
// idle, so the race ends only because the computer runs the other three, and the player comes last.
TEST_F(PartyFlow, OnePlayerRacesThreeBotsThatTheComputerPlays) {
    const fs::path script = dir_ / "solo.txt";
    std::ofstream(script) << "wait-log 10 end show MainMenu\nwait 0.5\ntap MainMenu/Player1GameBtn\n"
                             "wait-log 3 end show SelectMiniGameMenu1\nwait 0.5\ntap Content/RunnerTap\n"
                             "wait-log 200 end show EndGameMenu\nquit\n";
    const RunResult r = Start(dir_ / "data", "--seed 3 --script '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    const std::size_t line = r.out.find("match-end game=RunnerTap places=");
    ASSERT_NE(line, std::string::npos) << r.out;
    const std::string end = r.out.substr(line, r.out.find('\n', line) - line);
    EXPECT_NE(end.find(",player1 "), std::string::npos) << end;
    float seconds = 0;
    ASSERT_EQ(std::sscanf(end.c_str() + end.find("seconds="), "seconds=%f", &seconds), 1) << end;
    EXPECT_LT(seconds, 90.0f) << "finished before the clock: " << end;
}

// The shop's two tap packs and the day's free spin, played through the executable; the prize is
// one of the wheel's and lands in the saved record with the packs.
TEST_F(PartyFlow, ShopPacksAndTheFreeSpinLandInTheSave) {
    std::string text = ReadAll(fs::path(CP_TEST_DATA_DIR) / "flow" / "shop_spin_flow.txt");
    for (const char* shot : {"@SHOT_SHOP@", "@SHOT_TURN@", "@SHOT_PRIZE@"}) ReplaceAll(text, shot, "");
    const fs::path script = dir_ / "shop_spin.txt";
    std::ofstream(script) << text;
    const fs::path data = dir_ / "data";
    const RunResult r = Start(data, "--seed 11 --script '" + script.string() + "'");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const RunResult saved = Start(data, "save show");
    ASSERT_EQ(saved.code, 0) << saved.err;
    const long long coinPrize = SavedResource(saved.out, "coin") - CatalogueCoins() - 100;
    const long long gemPrize = SavedResource(saved.out, "gem") - 5 - 5;
    EXPECT_EQ(SavedResource(saved.out, "spin_free_count"), 1);
    EXPECT_EQ(SavedResource(saved.out, "spin_all_count"), 1);
    const std::set<long long> coinPrizes{25, 50, 75, 100, 200}, gemPrizes{1, 3, 5};
    EXPECT_TRUE((coinPrizes.count(coinPrize) && gemPrize == 0) || (gemPrizes.count(gemPrize) && coinPrize == 0))
        << "coins +" << coinPrize << ", gems +" << gemPrize;
    EXPECT_NE(ReadAll(data / "prefs.txt").find("SpinCountKey\t4"), std::string::npos);
}

// A tournament of three games through the screens, as tests/data/flow/tournament_flow.txt plays
// it: each game's results, its standings and, at the end, the champion; the coins of every
// collected result and the champion's prize are in the save, the tournament is not.
TEST_F(PartyFlow, ATournamentPlaysItsPicksInOrderAndPaysTheChampion) {
    const fs::path data = dir_ / "data";
    const std::string script = (fs::path(CP_TEST_DATA_DIR) / "flow" / "tournament_flow.txt").string();
    const RunResult r = Start(data, "--seed 7 --autoplay --script '" + script + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
    const std::size_t knives = r.out.find("match-end game=KnifesHit "), cannons = r.out.find("match-end game=Cannons "),
                      pong = r.out.find("match-end game=PingPong "), end = r.out.find("tournament-end ");
    ASSERT_NE(knives, std::string::npos) << r.out;
    EXPECT_LT(knives, cannons);
    EXPECT_LT(cannons, pong);
    EXPECT_LT(pong, end);
    EXPECT_NE(r.out.find("tournament-end games=KnifesHit,Cannons,PingPong standings=player"), std::string::npos);
    EXPECT_EQ(Count(r.out, "end show StandingsMenu"), 3u) << r.out;
    EXPECT_EQ(Count(r.out, "end show ChampionMenu"), 1u) << r.out;
    EXPECT_EQ(Count(r.out, "time to load scene 'Main' = "), 2u) << r.out;

    // Three results collected, and the prize of a three-game tournament.
    const long long coins = SavedCoins(data) - CatalogueCoins();
    const long long prize = 3 * kMax;
    EXPECT_GE(coins, 3 * kMin + prize);
    EXPECT_LT(coins, 3 * kMax + prize);
    const std::string events = ReadAll(data / "org.quorvel.cornerparty" / "analytics.jsonl");
    EXPECT_NE(events.find(R"("name":"st_start_tournament","params":{"games":"KnifesHit,Cannons,PingPong","count":3,"players":4})"),
              std::string::npos)
        << events;
    EXPECT_EQ(Count(events, "\"st_end_tournament_game\""), 3u);
    EXPECT_EQ(Count(events, "\"st_end_tournament\""), 1u);
}
