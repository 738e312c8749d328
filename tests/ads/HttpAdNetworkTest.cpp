// The HTTP ad back end against a server on 127.0.0.1: a creative and its picture load and the
// show is reported; every kind of bad answer fails the load with a logged reason, in bounded time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ads/FakeAdNetwork.h"
#include "engine/render/ImageData.h"
#include "framework/services/ads/http/HttpAdNetwork.h"
#include "services/LocalServer.h"

namespace ads = org::quorvel::framework::services::ads;
using org::quorvel::framework::services::AdScheduler;

namespace {

// A solid-colour image encoded as PNG, returned as a string because it becomes a response body.
std::string Png(int w, int h) {
    engine::ImageData image(w, h, engine::Color32(250, 120, 40, 255));
    const std::vector<std::uint8_t> bytes = image.EncodePNG();
    return std::string(bytes.begin(), bytes.end());
}

// Runs a local server whose /ad handler either records an impression or returns the answer the
// test has set. Each test sets the answer fields, loads through LoadRewarded and inspects what the
// handlers recorded.
class HttpAds : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.Get("/ad", [this](const httplib::Request& req, httplib::Response& res) {
            // One address serves both the ad request and the show report, told apart by this
            // parameter. Returning early keeps a report from overwriting lastFormat and lastUnit.
            if (req.has_param("event")) {
                std::lock_guard<std::mutex> lock(mutex);
                ++impressions;
                lastImpressionId = req.get_param_value("id");
                res.set_content("ok", "text/plain");
                return;
            }
            std::string body;
            int code = 200, hang = 0;
            {
                // The settings are copied and the lock released before the sleep, so a hanging
                // answer blocks neither the test nor another request.
                std::lock_guard<std::mutex> lock(mutex);
                lastFormat = req.get_param_value("format");
                lastUnit = req.get_param_value("unit");
                body = answer;
                code = status;
                hang = hangMs;
            }
            if (hang > 0) std::this_thread::sleep_for(std::chrono::milliseconds(hang));
            res.status = code;
            res.set_content(body, "application/json");
        });
        server.server.Get("/pic.png", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            res.set_content(picture, "image/png");
        });
        // Set here because Creative asks the server for its address, and the server is the last
        // member to be constructed.
        answer = Creative(5);
    }
    std::string Creative(double duration) const {
        // std::to_string writes 5 as 5.000000, which is still a valid JSON number.
        return R"({"id": "c1", "image": ")" + server.Url("/pic.png") + R"(", "duration": )" + std::to_string(duration) +
               R"(, "click": "https://example.org/shop"})";
    }
    std::shared_ptr<ads::HttpAdNetwork> Network() {
        ads::HttpAdLimits limits;
        // The answer and the picture get 700 ms each, so even two timeouts in a row, 1.4 s, stay
        // under the 2 s bound checked for bad answers.
        limits.answer.timeoutMs = 700;
        limits.picture.timeoutMs = 700;
        return std::make_shared<ads::HttpAdNetwork>(scheduler, server.Url("/ad"), limits);
    }
    // Polls until the ad's load ended (or 3 s passed); true when it loaded.
    bool LoadRewarded(ads::HttpAdNetwork& network, std::shared_ptr<ads::RewardedAd>& ad, std::string& error) {
        // The space in the unit has to survive the query string; a test compares what the server
        // decoded with "unit 1".
        ad = network.CreateRewarded("unit 1");
        int ended = 0;
        bool loaded = false;
        ad->OnAdLoaded = [&] { ++ended, loaded = true; };
        ad->OnAdFailedToLoad = [&](const std::string& m) { ++ended, error = m; };
        ad->LoadAd({});
        for (int i = 0; i < 600 && ended == 0; ++i) {
            network.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Both outcomes raise the same counter, so this catches a load that never ended as well as
        // one that reported twice.
        EXPECT_EQ(ended, 1);
        return loaded;
    }

    AdScheduler scheduler;
    std::mutex mutex;  // the server's threads read what the test sets
    std::string answer, picture = Png(6, 3);
    int status = 200;
    int hangMs = 0;
    // Atomic because the test waits on it without taking the mutex.
    std::atomic<int> impressions{0};
    std::string lastImpressionId, lastFormat, lastUnit;
    // Last, so it stops (and its handlers end) before the members they read go.
    services_test::LocalServer server;
};

TEST_F(HttpAds, ACreativeLoadsWithItsPictureAndItsShowIsReported) {
    auto network = Network();
    std::shared_ptr<ads::RewardedAd> ad;
    std::string error;
    // Stops the test on a failed load, since everything after it needs a loaded ad.
    ASSERT_TRUE(LoadRewarded(*network, ad, error)) << error;
    EXPECT_EQ(lastFormat, "rewarded");
    EXPECT_EQ(lastUnit, "unit 1");
    ASSERT_TRUE(ad->IsLoaded());

    int earned = 0, closed = 0;
    ad->OnUserEarnedReward = [&] { ++earned; };
    ad->OnAdClosed = [&] { ++closed; };
    ad->Show();  // no presenter: it plays out on the ad clock
    // Showing uses the ad up at once, before it has played to its end.
    EXPECT_FALSE(ad->IsLoaded());
    // The clock stands 0.1 s short of the creative's duration here, and at 5.1 s after the next
    // step, where reward and close arrive together.
    scheduler.Advance(4.9);
    EXPECT_EQ(earned, 0);
    scheduler.Advance(0.2);  // the creative's 5 s
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(closed, 1);
    // The report travels over real HTTP, so it needs real waiting and polling, unlike the playback
    // on the hand-moved clock.
    for (int i = 0; i < 600 && impressions == 0; ++i) {
        network->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(lastImpressionId, "c1");
}

TEST_F(HttpAds, BadAnswersFailTheLoadWithAReason) {
    struct Case {
        const char* name;
        std::string answer;
        int status = 200;
        int hangMs = 0;
        std::string picture;
        // Text that must occur in the message given to OnAdFailedToLoad.
        const char* reason;
    } cases[] = {
        {"not JSON", "<html>hello</html>", 200, 0, Png(6, 3), "not a JSON object"},
        {"wrong types", R"({"image": 5, "duration": "long"})", 200, 0, Png(6, 3), "\"image\""},
        {"a file address", R"({"image": "file:///etc/passwd"})", 200, 0, Png(6, 3), "\"image\""},
        {"a duration out of range", Creative(1000), 200, 0, Png(6, 3), "\"duration\""},
        {"a click that is no web address", R"({"image": ")" + server.Url("/pic.png") + R"(", "click": "javascript:x"})",
         200, 0, Png(6, 3), "\"click\""},
        {"a body past the limit", std::string(1 << 20, ' ') + Creative(5), 200, 0, Png(6, 3), ""},
        {"a server error", Creative(5), 500, 0, Png(6, 3), "500"},
        {"a server that hangs", Creative(5), 200, 2500, Png(6, 3), ""},
        {"a picture that is no image", Creative(5), 200, 0, "GIF89a not really", "not a PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The lock covers only the setup. Held during the load, it would stall the handlers,
            // which take the same mutex, and every case would look like a timeout.
            std::lock_guard<std::mutex> lock(mutex);
            answer = c.answer;
            status = c.status;
            hangMs = c.hangMs;
            picture = c.picture;
        }
        // A new network per case keeps one failure from affecting the next, and the log hook
        // starts empty as well.
        auto network = Network();
        ads_test::LogLines log;
        std::shared_ptr<ads::RewardedAd> ad;
        std::string error;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(LoadRewarded(*network, ad, error));
        // Two seconds is less than the 2500 ms hang, so passing shows that the timeout ended the
        // load and not the server's late answer.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
        EXPECT_FALSE(ad->IsLoaded());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A failure is logged exactly once, whichever stage it came from.
        EXPECT_EQ(log.Count("HttpAdNetwork.Load"), 1u);
    }
}

}  // namespace
