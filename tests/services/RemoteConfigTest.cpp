// Remote configuration against a server on 127.0.0.1. Game time stands still while the test waits
// for the network (frames of zero length) and moves only when a case says so, so "one second"
// and "three seconds" are exact whatever the machine's load.
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LocalServer.h"
#include "ServicesFixture.h"
#include "engine/core/Application.h"
#include "framework/boot/AppData.h"
#include "framework/services/remoteconfig/HttpRemoteConfig.h"
#include "framework/services/remoteconfig/RemoteConfigPyral.h"
#include "framework/services/remoteconfig/RemoteConfigValues.h"
#include "framework/services/save/ServiceSaveData.h"
#include "framework/time/WallClock.h"

namespace services_test {

using org::quorvel::framework::AppData;
using org::quorvel::framework::WallClock;
using namespace org::quorvel::framework::services;
namespace net = org::quorvel::framework::net;
namespace fs = std::filesystem;

namespace {
constexpr std::int64_t NOW = 1798104600;  // 2026-12-24T09:30:00Z

// Authored values no default shares, so a change is always visible.
std::shared_ptr<AppData> Authored() {
    auto data = std::make_shared<AppData>();
    data->Ads.Insterstitial.StartDelay = 61;
    data->Ads.Insterstitial.DelayBetweenAds = 91;
    data->Ads.Banner.IsShowInStart = true;
    return data;
}

struct Ads {
    int startDelay;
    int delayBetween;
    bool showInStart;
};
Ads AdsOf(const AppData& d) {
    return {d.Ads.Insterstitial.StartDelay, d.Ads.Insterstitial.DelayBetweenAds, d.Ads.Banner.IsShowInStart};
}
constexpr Ads AUTHORED{61, 91, true};
// What a successful fetch leaves for keys it does not mention. It differs from AUTHORED in all
// three fields, so a case can tell replaced values from untouched ones.
constexpr Ads DEFAULTS{30, 60, false};

// A door the server's handler waits at until the test opens it (or a few seconds pass).
class Gate {
public:
    // Returns at once if the gate was opened earlier, because open_ is checked before sleeping and
    // is never set back. The five second limit keeps a handler from hanging for ever when the test
    // does not open it.
    void Wait() {
        std::unique_lock lock(m_);
        cv_.wait_for(lock, std::chrono::seconds(5), [&] { return open_; });
    }
    // The flag is set under the mutex, so a waiter cannot check it and then miss the wake-up. The
    // notify comes after the unlock, so the woken threads can take the mutex.
    void Open() {
        {
            std::lock_guard lock(m_);
            open_ = true;
        }
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};
}  // namespace

// Runs RemoteConfigPyral against a local server with two clocks under control: the wall clock is
// fixed at NOW, and game time is moved by Advance. A case calls Start, uses WaitFor to let the
// network catch up without spending game time, and then checks three records: answers from the
// boot callback, lines from the log hook, and the AppData.
class RemoteConfigTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        WallClock::SetSource([] { return WallClock::Reading{NOW, 0}; });
        engine::Application::logMessageReceived += hook;
        limits = HttpRemoteConfig::DefaultLimits();
        limits.timeoutMs = 1500;  // a hanging server gives up soon, yet a busy machine still answers in time
    }
    void TearDown() override {
        // Comes first, so a handler still waiting at the gate can finish; LocalServer's destructor
        // joins its thread and would otherwise be held up by it.
        gate.Open();
        engine::Application::logMessageReceived -= hook;
        WallClock::SetSource({});
        ServicesFixture::TearDown();
    }

    // The component as the boot adds it, fetching from url.
    RemoteConfigPyral* Start(const std::string& url) {
        auto* rc = boot_->AddComponent<RemoteConfigPyral>();
        rc->UseService(std::make_unique<HttpRemoteConfig>(url, limits));
        rc->Init(data, [this](bool loaded) {
            answers.push_back(loaded);
            // Advance adds to elapsed after each Frame returns, so an answer given during the 60th
            // frame records 59/60, about 0.983. The checks against 1.0 allow 0.02 for this.
            answeredAt = elapsed;
        });
        return rc;
    }
    // Game time moves by seconds, in frames of 1/60 s.
    void Advance(double seconds) {
        // Rounds to the nearest whole frame: 0.95 s gives 57 frames, 0.1 s gives 6 and 1.0 s gives
        // 60.
        const int n = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < n; ++i) {
            Frame(1.0f / 60.0f);
            elapsed += 1.0 / 60.0;
        }
    }
    // Frames of no game time until the condition holds (a few seconds of wall time at most).
    bool WaitFor(const std::function<bool()>& done) {
        // Longer than the 1.5 s network timeout and the gate's 5 s, so either can run out while a
        // case waits.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            Frame(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& [line, error] : lines) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& [line, error] : lines)
            if (error) out.push_back(line);
        return out;
    }
    bool Logged(const std::string& prefix) const { return Count(prefix) > 0; }
    // Answers /config.json with a fixed body and counts the requests in hits. Body and status are
    // captured by value because the handler outlives this call.
    void Serve(const std::string& body, int status = 200) {
        server.server.Get("/config.json", [this, body, status](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    // A new start: authored values again, nothing heard, nothing logged.
    void Fresh() {
        // A new AppData object replaces the old one. The server, hits and any cache file on disk
        // are kept, which the throttling case relies on for its second start.
        data = Authored();
        answers.clear();
        lines.clear();
        elapsed = 0.0;
    }
    static std::string CachePath() { return ServiceSaveData::GetPath(HttpRemoteConfig::CACHE_FILE); }

    LocalServer server;
    Gate gate;
    std::atomic<int> hits{0};
    net::FetchLimits limits;
    std::shared_ptr<AppData> data = Authored();
    std::vector<bool> answers;
    double elapsed = 0.0, answeredAt = -1.0;
    std::vector<std::pair<std::string, bool>> lines;
    // Kept as a member so that TearDown can remove the same callback that SetUp added.
    engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> hook{
        [this](std::string_view text, std::string_view, engine::LogKind kind) {
            lines.emplace_back(std::string(text), kind == engine::LogKind::Error);
        }};
};

// Checks both sides of the limit: after 57 frames (0.95 s) nothing is heard, after 63 (1.05 s) the
// answer is false. Two more seconds show that no second call follows. An empty address is logged
// as a missing service, not as an error, and no fetch is announced.
TEST_F(RemoteConfigTest, WithoutAServerTheBootHearsFalseAfterOneSecondAndTheAuthoredValuesStay) {
    Start("");
    ASSERT_TRUE(WaitFor([&] { return Logged("RCF: Could not resolve"); }));
    Advance(0.95);
    EXPECT_TRUE(answers.empty()) << "the boot waits the whole second";
    Advance(0.1);
    ASSERT_EQ(answers, std::vector<bool>{false});
    Advance(2.0);
    EXPECT_EQ(answers.size(), 1u) << "the callback fires once";
    EXPECT_TRUE(Logged("RCF: Could not resolve all Pyral dependencies: UnavailableMissing"));
    EXPECT_TRUE(Errors().empty()) << "a build without a server is no fault";
    const Ads ads = AdsOf(*data);
    EXPECT_EQ(ads.startDelay, AUTHORED.startDelay);
    EXPECT_EQ(ads.delayBetween, AUTHORED.delayBetween);
    EXPECT_EQ(ads.showInStart, AUTHORED.showInStart);
    EXPECT_FALSE(Logged("RCF: Fetching data..."));
}

// A successful answer replaces the authored values even where it says nothing: with {} or an empty
// body, 61, 91 and true must become the defaults 30, 60 and false.
TEST_F(RemoteConfigTest, AnAnswerWithinTheSecondIsAppliedAndTheBootHearsTrue) {
    struct Case {
        const char* name;
        std::string body;
        Ads expected;
    };
    const std::vector<Case> cases = {
        {"nothing set", "{}", DEFAULTS},
        {"an empty body", "", DEFAULTS},
        // Text forms count; a number past 32 bits stops at the end of the range.
        {"every ad key, some as text", R"({"interstitial_start_delay": "5", "interstitial_delay_between_ads": 99999999999,
                                          "banner_show": "true", "something_else": [1]})",
         {5, INT_MAX, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // c refers into the vector, so its distance from data() is its index, and the cases are
        // served at /0, /1 and /2. The body is copied into the handler, which stays registered
        // after this round.
        server.server.Get("/" + std::to_string(&c - cases.data()), [body = c.body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        RemoteConfigPyral* rc = Start(server.Url("/" + std::to_string(&c - cases.data())));
        ASSERT_TRUE(WaitFor([&] { return !answers.empty(); }));
        EXPECT_EQ(answers, std::vector<bool>{true});
        // Only zero-length frames have run since Fresh, so 0.0 means the answer did not wait for
        // the one second limit.
        EXPECT_EQ(answeredAt, 0.0) << "answered as soon as the values were in";
        const Ads ads = AdsOf(*data);
        EXPECT_EQ(ads.startDelay, c.expected.startDelay);
        EXPECT_EQ(ads.delayBetween, c.expected.delayBetween);
        EXPECT_EQ(ads.showInStart, c.expected.showInStart);
        EXPECT_TRUE(Logged("RCF: Fetch completed successfully!"));
        EXPECT_TRUE(Logged("RCF: Remote data loaded and ready (last fetch time 2026-12-24T09:30:00Z)."));
        EXPECT_TRUE(Errors().empty());
        Advance(1.5);
        EXPECT_EQ(answers.size(), 1u);
        engine::Object::Destroy(rc);
        Frame(0.0f);
    }
}

// The gate holds the server's answer while game time passes: at one second the boot hears false,
// at three the gate opens. Advance has no sleep of its own, so three game seconds can pass within
// the 1.5 s of real time the request is given.
TEST_F(RemoteConfigTest, AnAnswerAfterThreeSecondsStillChangesTheAdTimingsAfterTheBootHeardFalse) {
    server.server.Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
        gate.Wait();
        res.set_content(R"({"interstitial_start_delay": 7, "interstitial_delay_between_ads": 45, "banner_show": false})",
                        "application/json");
    });
    Start(server.Url("/config.json"));
    ASSERT_TRUE(WaitFor([&] { return Logged("RCF: Fetching data..."); }));
    Advance(1.0);
    ASSERT_EQ(answers, std::vector<bool>{false});
    EXPECT_NEAR(answeredAt, 1.0, 0.02);
    Advance(2.0);
    gate.Open();
    ASSERT_TRUE(WaitFor([&] { return Logged("RCF: Remote data loaded"); }));
    const Ads ads = AdsOf(*data);
    EXPECT_EQ(ads.delayBetween, 45);
    EXPECT_FALSE(ads.showInStart);
    EXPECT_EQ(ads.startDelay, 7);
    EXPECT_EQ(answers.size(), 1u) << "the late values do not call the boot again";
}

// Retry-After asks for 150 s, so with the clock fixed at 09:30:00 the period ends at 09:32:30. The
// second start has a new component and a new AppData, so the end of the period must have been kept
// between starts; a total of one hit proves that it was obeyed.
TEST_F(RemoteConfigTest, AThrottledFetchLogsOneLineChangesNothingAndIsRememberedForTheNextStart) {
    server.server.Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.status = 429;
        res.set_header("Retry-After", "150");
    });
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the server throttles" : "the next start remembers it");
        Fresh();
        RemoteConfigPyral* rc = Start(server.Url("/config.json"));
        ASSERT_TRUE(WaitFor([&] { return Logged("RCF: Fetch throttled until "); }));
        Advance(1.0);
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_EQ(Count("RCF: Fetch throttled until "), 1);
        EXPECT_TRUE(Logged("RCF: Fetch throttled until 2026-12-24T09:32:30Z"));
        EXPECT_TRUE(Errors().empty()) << "being asked to wait is no error";
        const Ads ads = AdsOf(*data);
        EXPECT_EQ(ads.delayBetween, AUTHORED.delayBetween);
        EXPECT_EQ(ads.showInStart, AUTHORED.showInStart);
        engine::Object::Destroy(rc);
        Frame(0.0f);
    }
    EXPECT_EQ(hits.load(), 1) << "inside the period the server is not asked again";
}

// A bad answer must cost nothing but the update: false at one second, authored values untouched,
// one error naming the address and the reason, and no cache file. Values are taken all or nothing:
// /wrongbool carries a valid delay of 5, yet the delay must stay 91 because banner_show is bad.
TEST_F(RemoteConfigTest, HostileAnswersKeepTheAuthoredValuesWithAClearErrorAndTheBootStillHearsAtOneSecond) {
    auto& s = server.server;
    s.Get("/notjson", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>hello</html>", "text/html"); });
    s.Get("/list", [](const httplib::Request&, httplib::Response& res) { res.set_content("[30, 60]", "application/json"); });
    s.Get("/wrongint", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"interstitial_start_delay": "soon", "banner_show": true})", "application/json");
    });
    s.Get("/wrongbool", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"interstitial_delay_between_ads": 5, "banner_show": 1})", "application/json");
    });
    s.Get("/fraction", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"interstitial_start_delay": 2.5})", "application/json");
    });
    // 50 MB declared up front and made as it is sent, so the answer starts at once on a busy machine.
    s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(50u << 20, "application/json", [](size_t, size_t length, httplib::DataSink& sink) {
            static const std::string block(64 << 10, ' ');
            return sink.write(block.data(), std::min(length, block.size()));
        });
    });
    s.Get("/hugechunked", [](const httplib::Request&, httplib::Response& res) {
        // A chunked answer declares no length, so its size can only be noticed while reading. If
        // the client does not stop, it ends by itself after 800 blocks of 65536 bytes, which is
        // 50u << 20.
        res.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
            static const std::string block(64 << 10, ' ');
            if (offset >= (50u << 20)) {
                sink.done();
                return true;
            }
            return sink.write(block.data(), block.size());
        });
    });
    s.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
        // The gate stays shut until TearDown in this case, so the handler holds the answer for up
        // to five seconds, well over the 1500 ms timeout.
        gate.Wait();
        res.set_content("{}", "application/json");
    });
    s.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });

    struct Case {
        const char* path;
        const char* reason;  // in the logged error
    };
    const std::vector<Case> cases = {
        {"/notjson", "not JSON"},
        {"/list", "a list, not an object"},
        {"/wrongint", "\"interstitial_start_delay\" must be a whole number, not text (\"soon\")"},
        {"/wrongbool", "\"banner_show\" must be true or false, not a whole number (1)"},
        {"/fraction", "must be a whole number, not a fraction"},
        {"/huge", "larger than"},
        {"/hugechunked", "larger than"},
        {"/hang", "timed out"},
        {"/error", "HTTP 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Fresh();
        RemoteConfigPyral* rc = Start(server.Url(c.path));
        ASSERT_TRUE(WaitFor([&] { return Logged("RCF: Fetching data..."); }));
        Advance(1.0);
        EXPECT_EQ(answers, std::vector<bool>{false}) << "the game goes on at the same moment";
        EXPECT_NEAR(answeredAt, 1.0, 0.02);
        ASSERT_TRUE(WaitFor([&] { return Logged("RCF: Fetch failed for unknown reason"); }));
        const std::vector<std::string> errors = Errors();
        // The lines about an unknown reason and an encountered error are logged too, but must not
        // count as errors; only the line with the details does.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("RCF: Fetch failed: " + server.Url(c.path) + ": ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_TRUE(Logged("RCF: Fetch encountered an error."));
        const Ads ads = AdsOf(*data);
        EXPECT_EQ(ads.startDelay, AUTHORED.startDelay);
        EXPECT_EQ(ads.delayBetween, AUTHORED.delayBetween);
        EXPECT_EQ(ads.showInStart, AUTHORED.showInStart);
        EXPECT_FALSE(fs::exists(CachePath())) << "nothing bad is cached";
        engine::Object::Destroy(rc);
        Frame(0.0f);
    }
}

// Follows one cache file through several starts: written by a good answer, read when the server is
// down, and replaced after damage.
TEST_F(RemoteConfigTest, TheLastGoodAnswerIsCachedAndADamagedCacheIsSetAside) {
    Serve(R"({"interstitial_start_delay": 12, "coins_reward_min": 40})");
    RemoteConfigPyral* rc = Start(server.Url("/config.json"));
    ASSERT_TRUE(WaitFor([&] { return !answers.empty(); }));
    ConfigCache cache;
    std::string error;
    ASSERT_TRUE(ReadConfigCache(ServiceSaveData::ReadFileText(CachePath()).value_or(""), cache, error)) << error;
    EXPECT_EQ(cache.fetchTime, NOW);
    EXPECT_EQ(std::get<std::int64_t>(cache.values.at("interstitial_start_delay")), 12);
    engine::Object::Destroy(rc);
    Frame(0.0f);

    // The next start reads as the last answer until a new one comes.
    server.server.Get("/down", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    // Only the log is cleared, so answers still holds the first start's true; that is why the wait
    // below looks for a log line instead.
    lines.clear();
    rc = Start(server.Url("/down"));
    ASSERT_TRUE(WaitFor([&] { return Logged("RCF: Fetch failed for unknown reason"); }));
    EXPECT_TRUE(Logged("RCF: COINS_REWARD_MIN = 40"));
    EXPECT_TRUE(Logged("RCF: INTERSTITIAL_START_DELAY_KEY = 12"));
    engine::Object::Destroy(rc);
    Frame(0.0f);

    // A cache that is not this game's is kept aside, logged, and the fetch goes on.
    for (const char* damaged : {"{\"fetch_time\": 1", "[]", R"({"fetch_time": 1, "throttled_until": 0, "values": {"banner_show": "yes"}})"}) {
        SCOPED_TRACE(damaged);
        // The three samples are JSON cut short, a list instead of an object, and a value of the
        // wrong type. The copy set aside in the round before is removed, so the one checked below
        // must come from this round.
        fs::remove_all(CachePath() + ".damaged");
        std::ofstream(CachePath(), std::ios::binary) << damaged;
        Fresh();
        rc = Start(server.Url("/config.json"));
        ASSERT_TRUE(WaitFor([&] { return !answers.empty(); }));
        EXPECT_EQ(answers, std::vector<bool>{true});
        const std::vector<std::string> errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("RCF: Cache refused: " + CachePath() + " cannot be read", 0), 0u) << errors[0];
        std::ifstream kept(CachePath() + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged) << "the old bytes are kept";
        EXPECT_TRUE(ReadConfigCache(ServiceSaveData::ReadFileText(CachePath()).value_or(""), cache, error)) << "a good cache again";
        engine::Object::Destroy(rc);
        Frame(0.0f);
    }
}

// The stored end of throttling lies in 2037; it must be cut to NOW plus 86400 s, which is 09:30 on
// the next day. The server is ready to answer, so zero hits show that the shortened period is
// still obeyed.
TEST_F(RemoteConfigTest, ACachedThrottlingPeriodLastsNoLongerThanADayFromNow) {
    Serve("{}");
    // This case has not started the component yet, so the folder may not exist, and the stream
    // below would not create it.
    fs::create_directories(fs::path(CachePath()).parent_path());
    std::ofstream(CachePath()) << R"({"fetch_time": 0, "throttled_until": 2114380800, "values": {}})";  // 2037
    Start(server.Url("/config.json"));
    ASSERT_TRUE(WaitFor([&] { return Logged("RCF: Fetch throttled until "); }));
    EXPECT_TRUE(Logged("RCF: Fetch throttled until 2026-12-25T09:30:00Z"));
    EXPECT_EQ(hits.load(), 0);
}

// A plain path, here with a space in the file name, is accepted where an address is expected. 33
// differs from both the authored 91 and the default 60, so it can only come from the file.
TEST_F(RemoteConfigTest, ALocalFileServesAsWellAsAServer) {
    const fs::path file = dir_ / "my config.json";
    std::ofstream(file) << R"({"banner_show": false, "interstitial_delay_between_ads": 33})";
    Start(file.string());
    ASSERT_TRUE(WaitFor([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(data->Ads.Insterstitial.DelayBetweenAds, 33);
    EXPECT_FALSE(data->Ads.Banner.IsShowInStart);
}

// Unlike the empty address, an unsupported scheme is logged as an error, and as the only one. The
// boot still hears false at one second.
TEST_F(RemoteConfigTest, AnUnknownSchemeIsAnInvalidService) {
    Start("ftp://127.0.0.1/config.json");
    ASSERT_TRUE(WaitFor([&] { return Logged("RCF: Could not resolve"); }));
    EXPECT_EQ(Errors(), std::vector<std::string>{"RCF: Could not resolve all Pyral dependencies: UnavailableInvalid: "});
    Advance(1.0);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace services_test
