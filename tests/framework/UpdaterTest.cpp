/*
 * Drives an Updater frame by frame and checks when it calls its tick listeners and its delayed
 * calls. The fixture resets the engine and puts an Updater on a new object. A test then registers
 * listeners or callbacks, advances time with Frame, and compares what ran and in which order.
 * Ticks are logged in the shared calls vector, while delayed calls mostly report through local
 * counters captured by reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "framework/updater/Updater.h"

using namespace engine;
using org::quorvel::framework::ITick;
using org::quorvel::framework::Updater;

namespace {

// At namespace scope, so a lambda without captures can append to it as well. SetUp empties it,
// which keeps one test's log out of the next.
std::vector<std::string> calls;

struct Ticker : ITick {
    std::string id;
    std::function<void(Ticker&)> onTick;
    explicit Ticker(std::string i) : id(std::move(i)) {}
    // The id is logged before onTick runs, so a tick in which the listener removes itself still
    // shows up in calls.
    void Tick() override {
        calls.push_back(id);
        if (onTick) onTick(*this);
    }
};

struct Receiver {
    int hits = 0;
    void Hit() { ++hits; }
};

struct UpdaterTest : ::testing::Test {
    Updater* updater = nullptr;
    // Also called by the table-driven tests at the top of each case. It replaces updater, so a
    // pointer to the previous one must not be kept across the call.
    void SetUp() override {
        Engine::Get().Reset();
        calls.clear();
        updater = GameObject::Create("updater")->AddComponent<Updater>();
    }
    void TearDown() override { Engine::Get().Reset(); }
    void Frame(float dt = 1.0f / 60) { Engine::Get().Frame(dt); }
};

TEST_F(UpdaterTest, ListenerRegistrationWithinOneFrame) {
    struct Case {
        const char* name;
        std::function<void(Updater&, Ticker&)> act;  // runs between frames, after one frame of being active or not
        bool startsActive;
        int ticksInNextTwoFrames;
    } cases[] = {
        {"added then removed: never called", [](Updater& u, Ticker& t) { u.Add(&t); u.Remove(&t); }, false, 0},
        {"removed then added: stays, once per frame", [](Updater& u, Ticker& t) { u.Remove(&t); u.Add(&t); }, true, 2},
        {"added twice: ticks once", [](Updater& u, Ticker& t) { u.Add(&t); u.Add(&t); }, false, 2},
        {"active added again: ticks once", [](Updater& u, Ticker& t) { u.Add(&t); }, true, 2},
        {"absent listener ignored", [](Updater& u, Ticker&) { u.Add(static_cast<ITick*>(nullptr)); }, false, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        Ticker t("t");
        // An active listener has already been through one frame when act runs. The tick from that
        // frame is cleared below, so only the next two frames count.
        if (c.startsActive) {
            updater->Add(&t);
            Frame();
        }
        calls.clear();
        c.act(*updater, t);
        Frame();
        Frame();
        EXPECT_EQ(static_cast<int>(calls.size()), c.ticksInNextTwoFrames) << c.name;
        // The updater was given the address of a local, so t is taken out and one more frame run
        // before it goes out of scope.
        updater->Remove(&t);
        Frame();
    }
}

TEST_F(UpdaterTest, SelfRemovalFinishesTheDispatchAndStops) {
    Ticker a("a"), b("b");
    // Frame 1 logs a and b, because removing a in mid-dispatch must not skip the listener after
    // it. Frame 2 logs only b.
    a.onTick = [this](Ticker& self) { updater->Remove(&self); };
    updater->Add(&a);
    updater->Add(&b);
    Frame();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(UpdaterTest, ListenerAddedDuringDispatchStartsNextFrame) {
    Ticker late("late"), first("first");
    // This adds late again in frame 2, when it is already active, and the expected log still has
    // it only once.
    first.onTick = [this, &late](Ticker&) { updater->Add(&late); };
    updater->Add(&first);
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(UpdaterTest, DelayedCallTiming) {
    struct Case {
        const char* name;
        float delay;
        bool unscaled;
        float timeScale;
        float frame;
        int expectedFrame;  // 1-based frame in which it fires; 0 = not within 10 frames
    } cases[] = {
        {"1 s in 0.4 s frames fires in the third frame", 1.0f, false, 1.0f, 0.4f, 3},
        {"scaled delay stands still at time scale 0", 0.1f, false, 0.0f, 0.05f, 0},
        {"unscaled delay fires on time at time scale 0", 0.1f, true, 0.0f, 0.05f, 2},
        {"half speed doubles a scaled delay", 0.5f, false, 0.5f, 0.25f, 4},
    };
    for (const auto& c : cases) {
        SetUp();
        Time::setTimeScale(c.timeScale);
        int firedIn = 0, frame = 0;
        // The callback captures the loop counter by reference, so it stores the number of the
        // frame that is running when it fires.
        updater->AddDelayedCall(c.delay, [&] { firedIn = frame; }, c.unscaled);
        for (frame = 1; frame <= 10 && !firedIn; ++frame) Frame(c.frame);
        EXPECT_EQ(firedIn, c.expectedFrame) << c.name;
    }
}

TEST_F(UpdaterTest, ZeroDelayCallsAtOnceAndNegativeAbsentDoesNothing) {
    int n = 0;
    updater->AddDelayedCall(0.0f, [&] { ++n; });
    // No frame has run yet, so the callback was called inside AddDelayedCall itself.
    EXPECT_EQ(n, 1);
    updater->AddDelayedCall(-1.0f, nullptr);
    EXPECT_EQ(updater->delayedCallCount(), 0u);
}

TEST_F(UpdaterTest, DelayedCallsRunAfterTheTicksOfTheirFrame) {
    Ticker t("tick");
    updater->Add(&t);
    // A 0.01 s delay is shorter than one 1/60 s frame, so the call is due in frame 1, between the
    // two ticks.
    updater->AddDelayedCall(0.01f, [] { calls.push_back("delayed"); });
    Frame();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"tick", "delayed", "tick"}));
}

TEST_F(UpdaterTest, RemoveDelayedCallMatchesReceiverAndOperation) {
    Receiver r;
    // The same callback is queued twice on purpose: one removal must take away one entry and leave
    // the other to fire.
    updater->AddDelayedCall(0.1f, Action(&r, &Receiver::Hit));
    updater->AddDelayedCall(0.1f, Action(&r, &Receiver::Hit));
    updater->RemoveDelayedCall(Action(&r, &Receiver::Hit));  // a fresh callback, equal by receiver and operation
    EXPECT_EQ(updater->delayedCallCount(), 1u);
    updater->RemoveDelayedCall(Action([] {}));  // nothing matches: nothing happens
    Frame(0.2f);
    EXPECT_EQ(r.hits, 1);
}

TEST_F(UpdaterTest, DueCallStillRunsWhenAnEarlierDueCallCancelsIt) {
    Receiver r;
    Action hit(&r, &Receiver::Hit);
    // Both calls fall due in the same 0.2 s frame. The first cancels the second while the due
    // calls are being run, which is too late to stop it.
    updater->AddDelayedCall(0.1f, [&] { updater->RemoveDelayedCall(hit); });
    updater->AddDelayedCall(0.1f, hit);
    Frame(0.2f);
    EXPECT_EQ(r.hits, 1);
}

TEST_F(UpdaterTest, CallScheduledByDelayedCallCountsFromNextFrame) {
    int frame = 0, firedIn = 0;
    // The outer call fires in frame 1 with 0.05 s of that frame to spare. The inner delay must not
    // use up that remainder, so it fires in frame 2.
    updater->AddDelayedCall(0.05f, [&] { updater->AddDelayedCall(0.05f, [&] { firedIn = frame; }); });
    for (frame = 1; frame <= 5 && !firedIn; ++frame) Frame(0.1f);
    EXPECT_EQ(firedIn, 2);
}

TEST_F(UpdaterTest, SecondDispatcherDestroysItsOwnObject) {
    GameObject* other = GameObject::Create("other");
    other->AddComponent<Updater>();
    Frame();
    EXPECT_EQ(Updater::Instance(), updater);
    EXPECT_EQ(GameObject::Find("other"), nullptr);
}

}  // namespace
