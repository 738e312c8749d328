// Analytics events: names, parameters and the JSON-lines sink.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "StorageTest.h"
#include "engine/core/Engine.h"
#include "framework/analytics/AnalyticsSink.h"
#include "framework/analytics/ServiceAnalytics.h"
#include "framework/analytics/ServiceTrackers.h"
#include "framework/analytics/TrackersController.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"

using org::quorvel::framework::services::AnalyticsSink;
using org::quorvel::framework::services::ServiceTrackers;
using org::quorvel::framework::services::TrackerParams;
using storage_test::StorageTest;
namespace fs = std::filesystem;

// Reads back what the sink really wrote to disk, so names, parameters and file handling are tested
// together. The sink is shared by the whole process, which is why lines left over from earlier
// tests have to be flushed out first.
class AnalyticsTest : public StorageTest {
protected:
    void SetUp() override {
        AnalyticsSink::Instance().Flush();  // whatever earlier tests left goes to their own folder
        StorageTest::SetUp();
    }
    void TearDown() override {
        // The name source is static and would outlive the test. Left in place, it would make the
        // test without a running match see one.
        TrackersController::SetMiniGameNameSource(nullptr);
        StorageTest::TearDown();
    }
    // Flushes first, because lines wait in memory until then. The result holds the whole current
    // file, not just what is new since the last call; a missing file gives an empty list, and a
    // line that is not valid JSON throws and fails the test.
    std::vector<nlohmann::json> Events() {
        AnalyticsSink::Instance().Flush();
        std::vector<nlohmann::json> out;
        std::ifstream in(PathOf("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsTest, GameEventsArriveWithThePrefix) {
    TrackersController::SetMiniGameNameSource([] { return std::string("KnifesHit"); });
    // One call, with the name and parameters it must produce. Lambdas without captures convert to
    // the plain function pointer, so static methods and calls with arguments share a table. Price
    // type 0 means coins, 1 gems, and 7 shows the fallback name. For resources only a positive
    // change is an increase, so a change of 0 is reported as a decrease.
    struct Case {
        void (*send)();
        const char* name;
        nlohmann::json params;
    } const cases[] = {
        {&TrackersController::StartMiniGame, "st_start_mini_game", {{"name", "KnifesHit"}}},
        {&TrackersController::EndMiniGame, "st_end_mini_game", {{"name", "KnifesHit"}}},
        {&TrackersController::RestartMiniGame, "st_restart_mini_game", {{"name", "KnifesHit"}}},
        {&TrackersController::LeaveMiniGame, "st_leave_mini_game", {{"name", "KnifesHit"}}},
        {[] { TrackersController::BuySkin(0, "Robot"); }, "st_buy_skin_coins", {{"name", "Robot"}}},
        {[] { TrackersController::BuySkin(1, "Robot"); }, "st_buy_skin_gems", {{"name", "Robot"}}},
        {[] { TrackersController::BuySkin(7, "Robot"); }, "st_buy_skin_unknown_price_type", {{"name", "Robot"}}},
        {[] { TrackersController::ChangeResource("coin", 40); }, "st_coin_increase", {{"value", 40}}},
        {[] { TrackersController::ChangeResource("xp", 0); }, "st_xp_decrease", {{"value", 0}}},
        {[] { TrackersController::ChangeResource("gem", -3); }, "st_gem_decrease", {{"value", -3}}},
        {[] { ServiceTrackers::Instance().Reward("spin"); }, "st_ad_reward", {{"from", "spin"}}},
    };
    for (const auto& c : cases) c.send();
    auto events = Events();
    // Must stop on a mismatch, since the loop uses one index for both lists and relies on events
    // arriving in the order they were sent.
    ASSERT_EQ(events.size(), std::size(cases));
    for (std::size_t k = 0; k < events.size(); ++k) {
        EXPECT_EQ(events[k]["name"], cases[k].name);
        EXPECT_EQ(events[k]["params"], cases[k].params) << cases[k].name;
        // The time differs on every run, so only its type is checked.
        EXPECT_TRUE(events[k]["time"].is_string());
    }
}

TEST_F(AnalyticsTest, NothingIsSentWithoutAPlaceOrAMatch) {
    // An empty place is dropped before it reaches the sink.
    ServiceTrackers::Instance().Reward("");
    TrackersController::StartMiniGame();  // no source: no match is running
    EXPECT_TRUE(ErrorLogged("TrackersController.StartMiniGame"));
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsTest, UnsupportedValuesAreLeftOutAndTheEventStillGoes) {
    // Integers and strings are supported. The double and the bool are each logged and skipped,
    // which leaves two of the four parameters.
    TrackerParams params{{"a", 1}, {"ratio", 0.5}, {"b", std::string("x")}, {"flag", true}};
    ServiceTrackers::Instance().Send("custom", params);
    ServiceTrackers::Instance().Send("bare");
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["params"].dump(), R"({"a":1,"b":"x"})");  // order kept
    EXPECT_TRUE(ErrorLogged("Not supported tracker parameter type = double"));
    EXPECT_TRUE(ErrorLogged("Not supported tracker parameter type = bool"));
    EXPECT_EQ(events[1]["name"], "st_bare");
    // Without parameters the field is absent altogether, not an empty object.
    EXPECT_FALSE(events[1].contains("params"));
}

TEST_F(AnalyticsTest, ResourceChangesAreReportedAfterSaving) {
    ResourcesConfigData none;
    // Starts from a fresh controller and drops it again at the end, so no instance that was given
    // the address of the local `none` outlives it.
    UserDataController::ResetInstance();
    UserDataController::Instance().Init(nullptr, nullptr, &none);
    UserDataController::Instance().ChangeResource("coin", 25);
    UserDataController::Instance().SetResource("coin", 3);  // a set is not a change
    UserDataController::ResetInstance();
    auto events = Events();
    // Only the change of 25 is reported; setting the coins to 3 adds no second event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "st_coin_increase");
    EXPECT_EQ(events[0]["params"]["value"], 25);
}

TEST_F(AnalyticsTest, TheSinkWritesAtTheEndOfEachFrame) {
    ServiceTrackers::Instance().Send("framed");
    EXPECT_GT(AnalyticsSink::Instance().PendingBytes(), 0u);
    engine::Engine::Get().Frame(1.0f / 60.0f);
    // Has to be checked before Events, which flushes by itself and would hide a sink that does
    // nothing at the end of the frame.
    EXPECT_EQ(AnalyticsSink::Instance().PendingBytes(), 0u);
    EXPECT_EQ(Events().size(), 1u);
}

// Lines belong to the storage folder current when they were logged: a later switch of folders
// (a test ending, a new data folder) neither moves them nor recreates a folder that is gone.
TEST_F(AnalyticsTest, LinesStayWithTheFolderTheyWereLoggedUnder) {
    ServiceTrackers::Instance().Send("here");
    const fs::path other = root_ / "other";
    fs::create_directories(other);
    engine::Application::setPersistentDataPath(other.string());
    ServiceTrackers::Instance().Send("there");
    // A single flush writes to both folders: "here" goes to the first and "there" to the second,
    // although only the second is current now.
    AnalyticsSink::Instance().Flush();
    EXPECT_TRUE(fs::exists(other / "org.quorvel.cornerparty" / "analytics.jsonl"));
    engine::Application::setPersistentDataPath(root_.string());
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "st_here");

    const fs::path gone = root_ / "gone";
    fs::create_directories(gone);
    engine::Application::setPersistentDataPath(gone.string());
    ServiceTrackers::Instance().Send("lost");
    // The line is logged while the folder exists and is still pending when the folder disappears.
    // The flush below must discard it: nothing stays pending, the folder is not made again, and
    // the line is not kept for a later try.
    fs::remove_all(gone);
    engine::Application::setPersistentDataPath(root_.string());
    AnalyticsSink::Instance().Flush();
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_EQ(AnalyticsSink::Instance().PendingBytes(), 0u);
}

TEST_F(AnalyticsTest, AFullLogBecomesTheOldCopy) {
    fs::create_directories(Folder());
    // Exactly ROTATE_BYTES long, so reaching the limit is already enough to rotate.
    const std::string full(AnalyticsSink::ROTATE_BYTES, 'x');
    std::ofstream(PathOf("analytics.jsonl.1")) << "older";
    std::ofstream(PathOf("analytics.jsonl")) << full;
    ServiceTrackers::Instance().Send("fresh");
    auto events = Events();
    // One event means the new line went into a fresh file; had it been appended, the run of x
    // would have failed to parse.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "st_fresh");
    // The old copy now has the size of the full log, so the five bytes of "older" were replaced
    // and not added to.
    EXPECT_EQ(fs::file_size(PathOf("analytics.jsonl.1")), full.size());
}

TEST_F(AnalyticsTest, TheConfigurationRecordIsKept) {
    org::quorvel::framework::AnalyticsData data;
    data.FBAppId = "123";
    org::quorvel::framework::services::ServiceAnalytics::Instance().Init(data);
    EXPECT_EQ(org::quorvel::framework::services::ServiceAnalytics::Instance().Data().FBAppId, "123");
}
