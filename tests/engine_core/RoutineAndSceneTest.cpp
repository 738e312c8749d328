/*
 * Checks work spread over frames: coroutines, delayed calls by name and scene loading. The tests
 * start something, advance the engine by frames of chosen length and look at what has happened by
 * then. Time is simulated, so waits depend on the frame lengths and the time scale, not on the
 * clock. Both fixtures reset the engine around each test, and the scene tests also refill the list
 * of scenes that can be loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Its routines write to log before and after each wait, so the log shows how far they have got.
struct Host : Component {
    std::vector<std::string> log;
    Routine Waits(float seconds) {
        log.push_back("start");
        co_await WaitForSeconds{seconds};
        log.push_back("after " + std::to_string(Time::frameCount()));
    }
    Routine Outer() {
        log.push_back("outer");
        co_await Inner();
        log.push_back("outer done");
    }
    Routine Inner() {
        log.push_back("inner");
        co_await NextFrame{};
        log.push_back("inner done");
    }
    // Has no end of its own, so it can be done only by being stopped from outside.
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
};

struct RoutineTest : ::testing::Test {
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }
};

// StartCoroutine runs the body up to its first wait before returning. Two frames of 0.02 s are
// short of 0.05 s; the third brings 0.06 s and resumes it. The frame count reads 2 there because
// it starts at 0.
TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenWaitsGameTime) {
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(h->Waits(0.05f));
    EXPECT_EQ(h->log, std::vector<std::string>{"start"});
    Engine::Get().RunFrames(2, 0.02f);  // 0.04 s of the 0.05 s
    EXPECT_EQ(h->log.size(), 1u);
    Engine::Get().Frame(0.02f);
    EXPECT_EQ(h->log.back(), "after 2");
}

TEST_F(RoutineTest, GameTimeWaitStandsStillAtTimeScaleZero) {
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(h->Waits(0.01f));
    // Ten frames would bring 0.2 s, far more than the 0.01 s wait, but at scale zero none of it
    // counts.
    Time::setTimeScale(0.0f);
    Engine::Get().RunFrames(10, 0.02f);
    EXPECT_EQ(h->log.size(), 1u);
    Time::setTimeScale(1.0f);
    Engine::Get().RunFrames(1, 0.02f);
    EXPECT_EQ(h->log.size(), 2u);
}

// Awaiting Inner starts it on the spot, so both first entries exist before any frame. When Inner
// ends, Outer goes on in the same frame instead of waiting for another.
TEST_F(RoutineTest, NestedRoutineResumesItsParent) {
    Host* h = GameObject::Create("h")->AddComponent<Host>();
    Coroutine c = h->StartCoroutine(h->Outer());
    EXPECT_EQ(h->log, (std::vector<std::string>{"outer", "inner"}));
    Engine::Get().Frame(0.016f);
    EXPECT_EQ(h->log, (std::vector<std::string>{"outer", "inner", "inner done", "outer done"}));
    EXPECT_TRUE(c.done());
}

TEST_F(RoutineTest, StopsWithItsOwnerDeactivationOrDestruction) {
    struct Case { const char* what; std::function<void(GameObject*)> end; } cases[] = {
        {"deactivated", [](GameObject* g) { g->SetActive(false); }},
        {"destroyed", [](GameObject* g) { Object::Destroy(g); }},
        {"stopped", [](GameObject* g) { g->GetComponent<Host>()->StopAllCoroutines(); }},
    };
    for (const auto& c : cases) {
        // Each way of stopping gets a fresh engine, so the count of routines below covers this
        // pass alone.
        SetUp();
        GameObject* g = GameObject::Create("h");
        Host* h = g->AddComponent<Host>();
        // The handle is asked after the host may be gone; in the destroyed case h must not be used
        // any more.
        Coroutine co = h->StartCoroutine(h->Forever());
        Engine::Get().Frame(0.016f);
        c.end(g);
        Engine::Get().RunFrames(3, 0.016f);
        EXPECT_TRUE(co.done()) << c.what;
        // The scheduler must let go of a stopped routine as well, not just mark it done.
        EXPECT_EQ(Engine::Get().routines().Count(), 0u) << c.what;
    }
}

TEST_F(RoutineTest, InvokeByNameOnceRepeatingAndCancelled) {
    struct Caller : Component {
        int fired = 0, repeated = 0;
        void Awake() override {
            // Names are tied to code here, in Awake, which AddComponent runs before it returns.
            // The Invoke calls that follow can therefore find them.
            BindOperation("Fire", [this] { ++fired; });
            BindOperation("Again", [this] { ++repeated; });
        }
    };
    Caller* c = GameObject::Create("c")->AddComponent<Caller>();
    c->Invoke("Fire", 0.05f);
    c->InvokeRepeating("Again", 0.0f, 0.125f);
    c->Invoke("Missing", 0.01f);  // logged, nothing scheduled
    EXPECT_TRUE(c->IsInvoking("Fire"));
    EXPECT_FALSE(c->IsInvoking("Missing"));
    Time::setTimeScale(0.0f);
    Engine::Get().RunFrames(10, 0.05f);
    EXPECT_EQ(c->fired, 0);
    Time::setTimeScale(1.0f);
    // Steps of 0.0625 s have exact binary values, so the sums meet the due times without rounding,
    // including the last one at 0.375 s.
    Engine::Get().RunFrames(6, 0.0625f);  // 0.375 s: due at 0, 0.125, 0.25 and 0.375
    EXPECT_EQ(c->fired, 1);
    EXPECT_EQ(c->repeated, 4);
    c->CancelInvoke("Again");
    Engine::Get().RunFrames(4, 0.0625f);
    EXPECT_EQ(c->repeated, 4);
}

// Each scene holds one named object, so finding it tells whether the scene is loaded. The order of
// adding sets the build index: A is 0 and B is 1.
struct SceneTest : ::testing::Test {
    void SetUp() override {
        Engine::Get().Reset();
        SceneManager::ClearBuild();
        SceneManager::AddToBuild("A", [](Scene&) { GameObject::Create("inA"); });
        SceneManager::AddToBuild("B", [](Scene&) { GameObject::Create("inB"); });
    }
    void TearDown() override {
        Engine::Get().Reset();
        SceneManager::ClearBuild();
    }
};

// A load is only queued by the call, so nothing changes until a frame runs. Adding a scene keeps
// the active one, and an unknown name yields an empty operation.
TEST_F(SceneTest, LoadsInTheNextFrameSingleOrAdditive) {
    auto op = SceneManager::LoadSceneAsync("A");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    Engine::Get().Frame(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    Engine::Get().Frame(0.016f);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    SceneManager::LoadScene("A");  // single: both go, A comes back fresh
    Engine::Get().Frame(0.016f);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("inB"), nullptr);
    EXPECT_FALSE(SceneManager::LoadSceneAsync("Missing"));
}

TEST_F(SceneTest, PersistentObjectsSurviveAndUnloadRemovesObjects) {
    SceneManager::LoadScene("A");
    Engine::Get().Frame(0.016f);
    GameObject* keep = GameObject::Create("keep");
    // Takes the object out of scene A; left there, it would be removed along with A.
    SceneManager::DontDestroyOnLoad(keep);
    // B is loaded beside A first, so a scene is left to become active when A is unloaded.
    SceneManager::LoadScene("B", LoadSceneMode::Additive);
    Engine::Get().Frame(0.016f);
    SceneManager::UnloadSceneAsync("A");
    Engine::Get().Frame(0.016f);
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_EQ(GameObject::Find("keep"), keep);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    // The kept object does not add to the scene count.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

}  // namespace
