// Named countdowns on the frame loop, and local reminders scheduled on focus loss.
#include <fstream>
#include <vector>

#include "ServicesFixture.h"
#include "framework/services/notifications/ServicePushNotifications.h"
#include "framework/services/timers/ServiceTimers.h"

namespace services_test {

using org::quorvel::framework::LocalPushData;
using org::quorvel::framework::LocalPushesData;
using org::quorvel::framework::services::DesktopNotifier;
using org::quorvel::framework::services::ServicePushNotifications;
using org::quorvel::framework::services::ServiceTimers;

class TimersTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        timers = boot_->AddComponent<ServiceTimers>();
    }
    ServiceTimers* timers = nullptr;
};

TEST_F(TimersTest, UpdatesOnTheirPeriodAndCompleteOnceWhenTheTimeHasPassed) {
    struct Case {
        float delayUpdate;
        int updatesBy2s;  // including the one at creation
    };
    // A period of 0.5 s gives updates at 0.5, 1, 1.5 and 2 s, four besides the first. A period of
    // 0 gives one every frame, 120 in two seconds.
    for (const Case c : {Case{0.5f, 1 + 4}, Case{0.0f, 1 + 120}}) {
        SCOPED_TRACE(c.delayUpdate);
        int updates = 0, completes = 0, frame = 0, completedAt = -1;
        timers->AddedTimer("t", 2.0f, false, c.delayUpdate, [&] { ++updates; }, [&] {
            ++completes;
            completedAt = frame;
        });
        EXPECT_EQ(updates, 1) << "the first update comes at once";
        // The loop counts in the same variable that the completion callback reads by reference, so
        // completedAt holds the frame it ran in. The third second is there to expose a second
        // completion.
        for (frame = 1; frame <= 180; ++frame) Frame();
        EXPECT_EQ(completes, 1);
        // Frame time is summed in floats: the 120th frame of 1/60 s lands within a frame of 2 s.
        EXPECT_NEAR(completedAt, 120, 1);
        EXPECT_NEAR(updates, c.updatesBy2s, 1);
        EXPECT_EQ(timers->Count(), 0u) << "a completed timer leaves the list";
    }
}

TEST_F(TimersTest, SameIdsStopTogetherAndUnknownIdsChangeNothing) {
    int completesA = 0, completesB = 0;
    timers->AddedTimer("same", 0.5f, false, 0.0f, {}, [&] { ++completesA; });
    timers->AddedTimer("same", 5.0f, false, 0.0f, {}, [&] { ++completesB; });
    timers->AddedTimer("other", 5.0f, false);
    timers->StopTimer("nobody");
    EXPECT_EQ(timers->Count(), 3u);
    // One second lets the 0.5 s timer complete, and its completion takes the other timer of the
    // same id along, so only "other" is left.
    Frames(60);
    EXPECT_EQ(completesA, 1);
    EXPECT_EQ(completesB, 0) << "the twin is removed, not completed";
    EXPECT_EQ(timers->Count(), 1u);
    EXPECT_NE(timers->Find("other"), nullptr);
    // Ten more seconds go well past the twin's own 5 s, so a completion that was merely delayed
    // would show here.
    Frames(600);
    EXPECT_EQ(completesB, 0);
}

TEST_F(TimersTest, StandStillWhileTimeDoesAndCanBeStoppedFromTheirOwnCallback) {
    int completes = 0;
    timers->AddedTimer("held", 1.0f, false, 0.0f, {}, [&] { ++completes; });
    engine::Time::setTimeScale(0.0f);
    // These frames would add up to 2 s, twice the timer's length, if timers counted unscaled time.
    Frames(120);
    EXPECT_EQ(completes, 0);
    engine::Time::setTimeScale(1.0f);
    // A timer whose update stops it leaves at once, safely, in the middle of the pass.
    timers->AddedTimer("self", 10.0f, false, 0.0f, [&] { if (timers->Find("self")) timers->StopTimer("self"); });
    // About 1.17 s, enough for the whole second of "held", none of which passed while the scale
    // was 0.
    Frames(70);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(timers->Find("self"), nullptr);
    // Only a lower bound: a count of seconds since the program started would stay far below it.
    EXPECT_GT(ServiceTimers::Timestamp(), 1700000000);
}

// Records each notification as "title|text" instead of showing it. The vector belongs to the test
// and must outlive the service that owns this notifier.
struct FakeNotifier : DesktopNotifier {
    std::vector<std::string>* shown;
    explicit FakeNotifier(std::vector<std::string>* s) : shown(s) {}
    bool Show(const std::string& title, const std::string& text) override {
        shown->push_back(title + "|" + text);
        return true;
    }
};

class NotificationsTest : public ServicesFixture {
protected:
    // The clock is read through the pointer, so a test moves time by changing its own variable,
    // which must live as long as the component. The notifier and the clock are set before Init,
    // because Init itself can show entries that are already due.
    ServicePushNotifications* Start(std::int64_t* clock) {
        auto* n = boot_->AddComponent<ServicePushNotifications>();
        n->SetNotifier(std::make_unique<FakeNotifier>(&shown));
        n->Now = [clock] { return *clock; };
        LocalPushesData data;
        // Delays are in minutes: 60 becomes a due time of now + 3600 s.
        data.LocalPushes = {LocalPushData{"day", 60.0f, "Party time!", "Friends are waiting."},
                            LocalPushData{"empty", 5.0f, "Title only", ""},
                            LocalPushData{"week", 600.0f, "New spins", "Five spins wait."}};
        n->Init(data);
        return n;
    }
    std::vector<std::string> shown;
};

TEST_F(NotificationsTest, FocusLossSchedulesEntriesWithTextAndDueOnesAreShownOnce) {
    std::int64_t now = 1'000'000;
    ServicePushNotifications* n = Start(&now);
    n->OnApplicationFocus(false);
    ASSERT_EQ(n->Pending().size(), 2u) << "an entry without a text schedules nothing";
    // Losing focus again re-schedules from now instead of piling up.
    now += 30;
    n->OnApplicationFocus(false);
    ASSERT_EQ(n->Pending().size(), 2u);
    // The second loss comes at 1,000,030, so the entry is due at 1,003,630; one kept from the
    // first loss would say 1,003,600.
    EXPECT_EQ(n->Pending()[0].DueUnixSeconds, now + 3600);

    // Now the clock stands exactly on the due time of "day", while "week" is still nine hours
    // away.
    now += 3600;
    Frames(70);
    EXPECT_EQ(shown, (std::vector<std::string>{"Party time!|Friends are waiting."}));
    Frames(70);
    EXPECT_EQ(shown.size(), 1u) << "shown once";
}

TEST_F(NotificationsTest, WhatCameDueWhileClosedIsShownAtTheNextStart) {
    std::int64_t now = 2'000'000;
    Start(&now)->OnApplicationFocus(false);
    // The reset takes the service with it, so its entries can only come back from what it stored
    // in the data folder. The boot object has to be made anew because Start adds to it.
    engine::Engine::Get().Reset();  // the game closes
    boot_ = engine::GameObject::Create("AppStart");
    boot_->AddComponent<org::quorvel::framework::Updater>();
    // 601 minutes are 36,060 s, just past the longest delay of 36,000 s, so both entries are due.
    // No frame runs before the check.
    now += 601 * 60;
    ServicePushNotifications* n = Start(&now);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(n->Pending().empty());
}

TEST_F(NotificationsTest, ADamagedPendingFileIsKeptAsideAndNothingIsShown) {
    std::filesystem::create_directories(dir_ / "org.quorvel.cornerparty");
    // Three kinds of damage: text that is not JSON, a list entry with a number for its title, and
    // an object where a list belongs.
    for (const char* text : {"{not json", R"([{"title": 5, "text": "x", "due": 1}])", R"({"title": "x"})"}) {
        SCOPED_TRACE(text);
        std::ofstream(dir_ / "org.quorvel.cornerparty" / ServicePushNotifications::FILE_NAME) << text;
        std::int64_t now = 3'000'000;
        ServicePushNotifications* n = Start(&now);
        EXPECT_TRUE(n->Pending().empty());
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(std::filesystem::exists(dir_ / "org.quorvel.cornerparty" /
                                            (std::string(ServicePushNotifications::FILE_NAME) + ".damaged")));
        // Emptied between cases, or the ".damaged" file of one case would satisfy the check of the
        // next.
        std::filesystem::remove_all(dir_ / "org.quorvel.cornerparty");
        std::filesystem::create_directories(dir_ / "org.quorvel.cornerparty");
        // The component's clock points at this round's local variable, so it must go before the
        // round ends.
        engine::Object::DestroyImmediate(n);
    }
}

}  // namespace services_test
