// The ad service over the three adapters and a network the test drives, on a clock the test moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/FakeAdNetwork.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/analytics/AnalyticsSink.h"
#include "framework/debug/DebugPanels.h"
#include "framework/services/ads/RewardButtonView.h"
#include "framework/services/ads/ServiceAds.h"
#include "framework/services/ads/wrappers/BannerWrapper.h"
#include "framework/services/ads/wrappers/InterstitialWrapper.h"
#include "framework/services/ads/wrappers/RewardWrapper.h"

namespace fw = org::quorvel::framework;
using fw::services::AnalyticsSink;
using fw::services::RewardButtonView;
using fw::services::ServiceAds;
using namespace ads_test;

namespace {

// Fixture around a service that is one shared instance, reset after each test. SetUp only prepares
// the settings; the service begins with Start, so a test can change the data first or leave the
// service without adapters.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        data = std::make_shared<fw::AdsData>();
        data->Banner.IsAvailable = true;
        // The name is what a show call passes, the unit id is what the network receives. Both ids
        // are equal, so a lookup through IdAndroid matches whichever one is requested.
        data->Banner.Ads.push_back({"banner", "unit-banner", "unit-banner"});
        data->Insterstitial.StartDelay = 30;
        data->Insterstitial.DelayBetweenAds = 60;
        data->Insterstitial.RewardIsRestartDelay = true;
        data->Insterstitial.Ads.push_back({"interstitial", "unit-inter", "unit-inter"});
        data->Reward.Ads.push_back({"coins", "unit-coins", "unit-coins"});
        data->Reward.Ads.push_back({"spin", "unit-spin", "unit-spin"});
    }
    void TearDown() override {
        // The service is reset while the fixture's network and callbacks still exist, since
        // members are destroyed only after TearDown.
        ads().Reset();
        engine::Engine::Get().Reset();
    }
    static ServiceAds& ads() { return ServiceAds::Instance(); }
    // Each call makes a new network with empty lists and initialises the service again, so a loop
    // can restart per case and count ads from zero. The three adapters share that network; the
    // interstitial one also gets the service's scheduler for its delays.
    void Start() {
        network = std::make_shared<FakeAdNetwork>();
        ads().Init(data, false, std::make_shared<fw::services::BannerWrapper>(network),
                   std::make_shared<fw::services::InterstitialWrapper>(network, ads().Scheduler()),
                   std::make_shared<fw::services::RewardWrapper>(network));
    }
    static void Advance(double seconds) { ads().Scheduler().Advance(seconds); }
    // Finishes the load of the slot's newest ad (the one its adapter holds).
    FakeRewarded& LoadedReward(std::size_t slot) {
        // Ads are listed in creation order, so the last match is the newest. The slot must already
        // have been requested, which Start does.
        const std::string unit = data->Reward.Ads[slot].IdAndroid;
        FakeRewarded* newest = nullptr;
        for (auto& r : network->rewarded)
            if (r->unitId == unit) newest = r.get();
        newest->Finish(true);
        return *newest;
    }

    std::shared_ptr<fw::AdsData> data;
    std::shared_ptr<FakeAdNetwork> network;
    int completes = 0, fails = 0;
    // Count the outcomes of a show; loops over cases set both counters back to zero first.
    ServiceAds::AdCallback complete = [this] { ++completes; };
    ServiceAds::AdCallback fail = [this] { ++fails; };
};

TEST_F(AdsTest, StartRequestsEveryFormatAndTheCheckAsksAgainForWhatFailed) {
    Start();
    ASSERT_EQ(network->banners.size(), 1u);
    EXPECT_EQ(network->banner().unitId, "unit-banner");
    EXPECT_FALSE(network->banner().visible);  // requested hidden
    ASSERT_EQ(network->interstitials.size(), 1u);
    ASSERT_EQ(network->rewarded.size(), 2u);
    EXPECT_EQ(network->rewarded[1]->unitId, "unit-spin");

    network->banner().Finish(false);
    network->interstitial().Finish(false);
    // Leaves the check three states to sort out: the banner and interstitial failed, "coins"
    // loaded, "spin" still loading.
    network->rewarded[0]->Finish(true);
    // The check comes every 5 s: nothing new at 4.9 s, one round by 5.1 s.
    Advance(4.9);
    EXPECT_EQ(network->banners.size(), 1u);
    Advance(0.2);
    // Failed ones again; the loaded reward stays, the one still loading is asked for anew.
    EXPECT_EQ(network->banners.size(), 2u);
    EXPECT_EQ(network->interstitials.size(), 2u);
    ASSERT_EQ(network->rewarded.size(), 3u);
    EXPECT_EQ(network->rewarded[2]->unitId, "unit-spin");
}

TEST_F(AdsTest, NoNetworkReachableSkipsTheCheck) {
    // Set before Start because the first requests go out during Init. Clearing it afterwards lets
    // the check at 5 s go ahead.
    ads().IsNetworkReachable = [] { return false; };
    Start();
    ads().IsNetworkReachable = nullptr;
    EXPECT_TRUE(network->banners.empty());
    EXPECT_TRUE(network->rewarded.empty());
    Advance(5.0);
    EXPECT_EQ(network->banners.size(), 1u);
}

TEST_F(AdsTest, AnyRewardWithNothingLoadedFailsAtOnceWithoutAnAnalyticsEvent) {
    Start();
    // Recorded events add to the pending bytes, so an unchanged size means that none was recorded.
    const std::size_t before = AnalyticsSink::Instance().PendingBytes();
    ads().ShowAnyVideoRewarded("endGame", complete, fail);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(AnalyticsSink::Instance().PendingBytes(), before);
    for (auto& r : network->rewarded) EXPECT_FALSE(r->shown);
}

// Start is not called, so the service has no adapters. Banner and interstitial calls must end in a
// log line, and reward calls must still answer through the fail callback.
TEST_F(AdsTest, WithoutAdaptersBannerCallsLogAndRewardsFail) {
    LogLines log;
    ads().ShowBanner();
    ads().HideBanner();
    ads().TryShowInterstitial();
    ads().ShowVideoRewarded("coins", "shop", complete, fail);
    ads().ShowAnyVideoRewarded("shop", complete, fail);
    EXPECT_EQ(log.Count("ServiceAds.ShowBanner: _bannerAdHelper is null"), 1u);
    EXPECT_EQ(log.Count("ServiceAds.HideBanner: _bannerAdHelper is null"), 1u);
    EXPECT_EQ(log.Count("ServiceAds.ShowInterstitial: _interstitialAdHelper is null"), 1u);
    // One from the named call and one from the call for any reward.
    EXPECT_EQ(fails, 2);
    EXPECT_FALSE(ads().IsAnyRewardAvailable());
    EXPECT_EQ(ads().GetBannerHeight(), 0.0f);
}

TEST_F(AdsTest, AnyRewardShowsTheFirstAvailableAndCountsIt) {
    Start();
    // Only the second slot is loaded, so the service has to pass over "coins" and pick "spin".
    LoadedReward(1);
    const std::size_t before = AnalyticsSink::Instance().PendingBytes();
    ads().ShowAnyVideoRewarded("endGame", complete, fail);
    EXPECT_TRUE(network->rewarded[1]->shown);
    EXPECT_GT(AnalyticsSink::Instance().PendingBytes(), before);  // "st_ad_reward"
    network->rewarded[1]->Earn();
    network->rewarded[1]->Close();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(fails, 0);
}

// The answer comes when the ad closes and depends on whether the reward was earned before that.
TEST_F(AdsTest, RewardedOutcomeFollowsWhetherTheRewardWasEarnedAndTheNextAdLoads) {
    struct Case {
        const char* name;
        bool earn;
        int completes, fails;
    } cases[] = {{"closed before the reward", false, 0, 1}, {"closed after the reward", true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        completes = fails = 0;
        // Starting again gives each case fresh adapters and a network without leftover ads.
        Start();
        FakeRewarded& ad = LoadedReward(0);
        std::vector<std::pair<std::string, bool>> events;
        engine::Event<std::string_view, bool>::Listener l = [&](std::string_view n, bool a) {
            // The name is copied because the view is only good during the call.
            events.emplace_back(std::string(n), a);
        };
        // Added after the load, whose own availability event would otherwise come first; events[0]
        // is then the one raised by the opening.
        ads().OnRefreshVideoReward.Add(l);
        ads().ShowVideoRewarded("coins", "shop", complete, fail);
        ASSERT_TRUE(ad.shown);
        if (c.earn) ad.Earn();
        // Taken just before closing, so growth beyond it comes from the close and not from the
        // start.
        const std::size_t made = network->rewarded.size();
        ad.Close();
        ad.Close();  // a network that reports twice still gets one answer
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(fails, c.fails);
        EXPECT_GT(network->rewarded.size(), made);  // the next one for "coins" is loading
        EXPECT_EQ(network->reward().unitId, "unit-coins");
        EXPECT_TRUE(network->reward().loading);
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[0], (std::pair<std::string, bool>{"coins", false}));  // opening
        // The listener captures variables of this pass, so it has to go before they do.
        ads().OnRefreshVideoReward.Remove(l);
    }
}

TEST_F(AdsTest, UnknownOrUnloadedNameFailsAtOnce) {
    Start();
    // A second wrapper on the same network is used directly, because the service's call does not
    // expose the result of Show. "nobody" is not configured, while "coins" is configured but its
    // load has not finished.
    auto reward = std::make_shared<fw::services::RewardWrapper>(network);
    reward->Init(data->Reward);
    for (const char* name : {"nobody", "coins"}) {
        SCOPED_TRACE(name);
        completes = fails = 0;
        EXPECT_FALSE(reward->Show(name, complete, fail));
        EXPECT_EQ(fails, 1);
        EXPECT_EQ(completes, 0);
    }
}

TEST_F(AdsTest, ASecondShowReplacesTheCallbacksOfTheFirst) {
    Start();
    FakeRewarded& first = LoadedReward(0);
    FakeRewarded& second = LoadedReward(1);
    int firstCalls = 0;
    // Both callbacks raise one counter, so either outcome reaching the first caller would be
    // noticed.
    ads().ShowVideoRewarded("coins", "", [&] { ++firstCalls; }, [&] { ++firstCalls; });
    ads().ShowVideoRewarded("spin", "", complete, fail);
    // Closing without a reward would normally count as a failure. The second show has taken over
    // the callbacks, so neither caller hears of it.
    first.Close();
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(fails, 0);
    second.Earn();
    second.Close();
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(firstCalls, 0);
}

TEST_F(AdsTest, AVideoOnScreenIsNotReplacedByTheCheckAndAFailedShowAnswersOnce) {
    Start();
    FakeRewarded& ad = LoadedReward(0);
    ads().ShowVideoRewarded("coins", "", complete, fail);
    const std::size_t made = network->rewarded.size();
    // One long step runs the checks due within it, including the one at exactly 30 s. With two ads
    // made at the start, the list ends at eight.
    Advance(30.0);  // six checks while the video plays: "coins" is not available, but it is on screen
    EXPECT_EQ(network->rewarded.size(), made + 6);  // only "spin", still loading, asked for again
    ad.Earn();
    ad.Close();
    EXPECT_EQ(completes, 1);

    // Closing the "coins" video has requested its successor, so the newest rewarded ad overall is
    // not the "spin" one and it has to be looked up by unit.
    FakeRewarded* spin = nullptr;
    for (auto& r : network->rewarded)
        if (r->unitId == "unit-spin") spin = r.get();  // the newest, the one the adapter holds
    ASSERT_NE(spin, nullptr);
    spin->Finish(true);
    ads().ShowVideoRewarded("spin", "", complete, fail);
    ASSERT_TRUE(spin->shown);
    // The ad opened and then reported that it could not be shown. That must reach the fail
    // callback once and leave the earlier completion alone.
    Fire(spin->OnAdFailedToShow, std::string("broken"));
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(AdsTest, InterstitialWaitsForTheStartDelayThenForTheDelayBetweenAds) {
    Start();
    // Loaded from the beginning, so the delay is the only thing that can refuse the show.
    network->interstitial().Finish(true);
    LogLines log;
    Advance(29.0);
    ads().TryShowInterstitial("endGame");
    EXPECT_EQ(log.Count("InterstitialAdHelper.Show: Fail -> delay not ended"), 1u);
    EXPECT_FALSE(network->interstitial().shown);
    Advance(2.0);  // 31 s
    // Taken before the show, because showing requests the next ad and interstitial() then returns
    // that one.
    FakeInterstitial& shown = network->interstitial();
    ads().TryShowInterstitial("endGame");
    EXPECT_TRUE(shown.shown);
    ASSERT_EQ(network->interstitials.size(), 2u);  // the next one loads at once
    FakeInterstitial& next = network->interstitial();
    next.Finish(true);
    // The delay between ads counts from the show at 31 s: at 90 s only 59 s have passed and the
    // loaded ad is refused, at 92 s it is 61 s and the show goes through.
    Advance(59.0);
    ads().TryShowInterstitial("endGame");
    EXPECT_FALSE(next.shown);
    // The log still holds the refusal from the start delay, so the second one brings the count to
    // two.
    EXPECT_EQ(log.Count("Fail -> delay not ended"), 2u);
    Advance(2.0);
    ads().TryShowInterstitial("endGame");
    EXPECT_TRUE(next.shown);
}

TEST_F(AdsTest, InterstitialRefusedWhenNotLoadedAndAvailableAtOnceWithNoStartDelay) {
    // Has to be set before Start. Without a start delay the first refusal can only come from the
    // ad not being loaded.
    data->Insterstitial.StartDelay = 0;
    Start();
    LogLines log;
    ads().TryShowInterstitial();
    EXPECT_EQ(log.Count("InterstitialAdHelper.Show: not loaded"), 1u);
    network->interstitial().Finish(true);
    ads().TryShowInterstitial();
    // The show may already have requested a successor, which would make interstitial() a different
    // ad; the first one is therefore checked too.
    EXPECT_TRUE(network->interstitial().shown || network->interstitials.front()->shown);
}

TEST_F(AdsTest, ARewardedVideoPushesTheNextInterstitial) {
    data->Insterstitial.StartDelay = 30;
    data->Insterstitial.DelayBetweenAds = 60;
    struct Case {
        const char* name;
        bool restarts;
        // Seconds since the start. A video shown at 20 s moves the next interstitial to 20 + 60 =
        // 80 when it restarts the delay; otherwise the start delay of 30 stands.
        double allowedAt;
    } cases[] = {{"restart on", true, 20.0 + 60.0}, {"restart off", false, 30.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->Insterstitial.RewardIsRestartDelay = c.restarts;
        Start();
        network->interstitial().Finish(true);
        Advance(20.0);  // ten seconds before the start delay ends
        LoadedReward(0);
        const std::size_t before = AnalyticsSink::Instance().PendingBytes();
        ads().ShowVideoRewarded("coins", "spin", complete, fail);
        // A named video is counted only when it restarts the delay.
        EXPECT_EQ(AnalyticsSink::Instance().PendingBytes() > before, c.restarts);
        // Stops one second early: with the restart the step is 59 s and the clock reads 79,
        // without it 9 s and 29. The 2 s step that follows reaches 81 and 31, past either limit.
        Advance(c.allowedAt - 20.0 - 1.0);
        ads().TryShowInterstitial();
        EXPECT_FALSE(network->interstitial().shown);
        Advance(2.0);
        ads().TryShowInterstitial();
        // Checks the first ad, because a successful show requests another that becomes the newest.
        EXPECT_TRUE(network->interstitials.front()->shown);
    }
}

TEST_F(AdsTest, BannerShowsOnLoadOnlyWithShowInStart) {
    for (bool showInStart : {true, false}) {
        SCOPED_TRACE(showInStart);
        // Set before Start, so the service starts with the flag of this pass.
        data->Banner.IsShowInStart = showInStart;
        Start();
        int refreshes = 0;
        engine::Event<>::Listener l = [&] { ++refreshes; };
        // Subscribed after Start, so the count covers only what the finished load raises.
        ads().OnRefreshBanner.Add(l);
        network->banner().Finish(true);
        EXPECT_EQ(network->banner().visible, showInStart);
        EXPECT_EQ(refreshes, 1);
        // The height is reported only while the banner is visible; a loaded but hidden one takes
        // no room.
        EXPECT_EQ(ads().GetBannerHeight(), showInStart ? 120.0f : 0.0f);
        ads().ShowBannerIfNeeded();  // loaded, but asked for only with the flag
        EXPECT_EQ(network->banner().visible, showInStart);
        // The listener refers to this pass's counter and must not outlive it.
        ads().OnRefreshBanner.Remove(l);
    }
}

TEST_F(AdsTest, BannerMovesAndEmulationTogglesBackToTheRealHeight) {
    Start();
    network->banner().Finish(true);
    // Shown explicitly, since a hidden banner would report a height of 0 and the later comparison
    // with 120 would fail.
    ads().ShowBanner();
    EXPECT_FALSE(ads().BannerIsTop());
    ads().BannerToTop();
    EXPECT_TRUE(ads().BannerIsTop());
    EXPECT_TRUE(network->banner().top);
    // Each call flips the emulation. While it is on, its fixed height replaces the network's; the
    // second call brings the real 120 back.
    ads().EmulateBanner();
    EXPECT_EQ(ads().GetBannerHeight(), ServiceAds::EMULATED_BANNER_HEIGHT);
    ads().EmulateBanner();
    EXPECT_EQ(ads().GetBannerHeight(), 120.0f);
    ads().HideBanner();
    EXPECT_EQ(ads().GetBannerHeight(), 0.0f);
    // A failed load drops the view: no height, and the next check asks for a new banner.
    network->banner().Finish(false);
    EXPECT_EQ(ads().GetBannerHeight(), 0.0f);
}

TEST_F(AdsTest, RewardButtonsFollowAvailabilityOfTheirNameOrOfAny) {
    Start();
    struct Case {
        const char* name;
        const char* event;
        bool available;
        // Rows run in order and build on each other. The named button ignores events for other
        // names, so it stays on in the third row, while the nameless one takes the flag of each
        // event whatever its name.
        bool named, nameless;  // the two buttons' states after the event
    } cases[] = {
        {"other name available", "spin", true, false, true},
        {"own name available", "coins", true, true, true},
        {"other name gone", "spin", false, true, false},
        {"own name gone", "coins", false, false, false},
    };
    // The button and the canvas group go on the object before the view; the test reads the view's
    // dimming from the group's alpha.
    auto make = [](const char* n) {
        auto* go = engine::GameObject::Create<engine::ui::RectTransform>(n);
        go->AddComponent<engine::ui::Button>();
        go->AddComponent<engine::ui::CanvasGroup>();
        return go->AddComponent<RewardButtonView>();
    };
    RewardButtonView* named = make("named");
    RewardButtonView* nameless = make("nameless");
    named->Init("coins", "shop", nullptr, nullptr);
    nameless->Init("", "spin", nullptr, nullptr);
    EXPECT_FALSE(named->isEnabled());
    EXPECT_FALSE(nameless->isEnabled());
    // A button without an available video is dimmed to half as well as disabled; the alpha returns
    // to 1 once it is enabled.
    EXPECT_EQ(nameless->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Raises the service's event by hand with no ad loaded, so this part tests only how the
        // views react to it.
        ads().OnRefreshVideoReward.Invoke(c.event, c.available);
        EXPECT_EQ(named->isEnabled(), c.named);
        EXPECT_EQ(nameless->isEnabled(), c.nameless);
    }
    // A real load enables both; a click shows the video and tells its outcome.
    FakeRewarded& ad = LoadedReward(0);
    EXPECT_TRUE(named->isEnabled());
    EXPECT_EQ(named->GetComponent<engine::ui::CanvasGroup>()->alpha, 1.0f);
    // A second Init replaces the null callbacks with counting ones. The video is still loaded, so
    // the button can be clicked.
    named->Init("coins", "shop", complete, fail);
    named->Click();
    // Opening the video raises an event that "coins" is gone, which switches the button off before
    // the click returns.
    EXPECT_FALSE(named->isEnabled());  // the video opened
    ad.Earn();
    ad.Close();
    EXPECT_EQ(completes, 1);
}

TEST_F(AdsTest, TheConsolePanelFillsItsButtonsOnceTheServiceHasItsSettings) {
    auto* go = engine::GameObject::Create<engine::ui::RectTransform>("ads panel");
    auto* panel = go->AddComponent<fw::TestPanelAds>();
    // Builds a button under the panel's object and sets its type by hand, as authored data would.
    auto item = [&](const char* n, fw::TestAdButtonItem::Type type) {
        auto* b = engine::GameObject::Create<engine::ui::RectTransform>(n, go->transform());
        b->AddComponent<engine::ui::Button>();
        auto* i = b->AddComponent<fw::TestAdButtonItem>();
        i->_type = type;
        return i;
    };
    // One more reward button than there are rewarded units, to see what becomes of the surplus.
    for (const char* n : {"r1", "r2", "r3"}) panel->_buttonsReward.push_back(item(n, fw::TestAdButtonItem::Type::REWARD));
    panel->_buttonsInterstitial.push_back(item("i1", fw::TestAdButtonItem::Type::INTERSTITIAL));
    engine::Engine::Get().Frame(1.0f / 60.0f);  // first frame before the service started: nothing to fill
    EXPECT_FALSE(panel->_buttonsReward[0]->_data.has_value());

    // Without a start delay the interstitial button can show its ad straight after the load.
    data->Insterstitial.StartDelay = 0;
    Start();
    // The panel picks up the settings during a frame, so one has to run after the service has
    // started.
    engine::Engine::Get().Frame(1.0f / 60.0f);
    ASSERT_TRUE(panel->_buttonsReward[1]->_data.has_value());
    EXPECT_EQ(panel->_buttonsReward[1]->_data->Name, "spin");
    EXPECT_TRUE(panel->_buttonsReward[1]->gameObject()->activeSelf());
    EXPECT_FALSE(panel->_buttonsReward[2]->gameObject()->activeSelf());  // two rewarded units only

    network->interstitial().Finish(true);
    panel->_buttonsInterstitial[0]->OnClick();
    // The show requests a successor, so the ad that was shown is the first in the list.
    EXPECT_TRUE(network->interstitials.front()->shown);
    FakeRewarded& spin = LoadedReward(1);
    panel->_buttonsReward[1]->OnClick();
    EXPECT_TRUE(spin.shown);

    // Hooked only now, so the count covers this click alone.
    LogLines log;
    // Emptied explicitly so that the click takes the branch without data. OnClick is called
    // directly, so the hidden object does not stand in the way.
    panel->_buttonsReward[2]->_data.reset();
    panel->_buttonsReward[2]->OnClick();
    EXPECT_EQ(log.Count("TestAdButtonItem.OnClick: data is null"), 1u);
}

}  // namespace
