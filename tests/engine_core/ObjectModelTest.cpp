/*
 * Checks the life cycle of objects and components: when each phase is called, how activation and
 * destruction delay or stop it, and how lookups treat inactive objects. Recorder components append
 * their phases to a shared journal, and the tests step the engine by hand and compare that journal
 * with the expected sequence. The fixture resets the engine and empties the journal first, so no
 * test sees the objects or entries of another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

// Shared by all recorders, so its order is the order of calls across objects. Tests clear it
// midway to look at one stretch of frames.
std::vector<std::string> journal;

// Writes one entry per phase, prefixed with id. It overrides all seven phases, so an unexpected
// call shows up as an extra entry.
struct Recorder : Component {
    std::string id = "r";
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

struct EngineTest : ::testing::Test {
    void SetUp() override {
        Engine::Get().Reset();
        journal.clear();
    }
    // Destroys what a test left behind while the journal and the local types still exist.
    void TearDown() override { Engine::Get().Reset(); }
};

// Awake and OnEnable run inside AddComponent, before it returns; Start waits for the first frame
// and comes ahead of Update.
TEST_F(EngineTest, PhasesRunInOrderAndDestroyWaitsForFrameEnd) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Engine::Get().Frame(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
    journal.clear();
    // Ref notices destruction, while the raw pointer does not: go may be used until the frame ends
    // and must not be touched after it.
    Ref<GameObject> ref(go);
    Object::Destroy(go);
    EXPECT_FALSE(ref);  // handles read null at once
    EXPECT_EQ(go->name(), "a");  // the object itself lives until the frame ends
    Engine::Get().Frame(1.0f / 60);
    // No Update appears, so a component marked for destruction is skipped in its last frame. It
    // still gets OnDisable before OnDestroy.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(Engine::Get().objectCount(), 0u);
}

TEST_F(EngineTest, InactiveObjectsWakeWhenActivated) {
    GameObject* parent = GameObject::Create("p");
    // Deactivated before the child exists, so the component is added under an inactive parent and
    // even its Awake is held back.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
    // The child's own flag stays true; activity in the hierarchy also needs the parent. Activating
    // the parent is therefore enough to wake it.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "r.OnDisable");
}

// Added directly to an active object, the component would run Awake inside AddComponent and see 0.
// A prefab holds Awake back until its builder returns, so the value set afterwards, 7, is seen. A
// result of -1 would mean that Awake never ran.
TEST_F(EngineTest, ConstructionScopeDefersAwakeUntilBuilt) {
    struct Configured : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Prefab prefab("p", [](Transform* parent) {
        GameObject* go = GameObject::Create("root", parent);
        go->AddComponent<Configured>()->value = 7;
        return go;
    });
    GameObject* go = prefab.Instantiate();
    EXPECT_EQ(go->GetComponent<Configured>()->seenInAwake, 7);
}

TEST_F(EngineTest, FindByClassInChildrenAndParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    auto* r = leaf->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    // The upward search begins at the object itself, so leaf finds its own component, while mid
    // does not see the one below it.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), r);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), nullptr);
    // Switching off the middle object hides the leaf from default searches; passing true includes
    // inactive objects. Find by path still gets through.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
}

// The recorder is switched off before its first frame, so Start is still owed when it comes back
// on.
TEST_F(EngineTest, StartWaitsUntilEnabledAndComesOnce) {
    struct Case { const char* what; void (*off)(Recorder*); void (*on)(Recorder*); };
    const Case cases[] = {
        {"component disabled", [](Recorder* r) { r->setEnabled(false); }, [](Recorder* r) { r->setEnabled(true); }},
        {"object deactivated", [](Recorder* r) { r->gameObject()->SetActive(false); },
         [](Recorder* r) { r->gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Get().Reset();
        auto* r = GameObject::Create("a")->AddComponent<Recorder>();
        c.off(r);
        Engine::Get().RunFrames(2);
        // Drops the entries from creation and switching off. What remains must be one OnEnable,
        // one Start and two pairs of updates for the two frames.
        journal.clear();
        c.on(r);
        Engine::Get().RunFrames(2);
        EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.Update",
                                                     "r.LateUpdate"}));
    }
}

// Components with nothing for a phase are passed over; the ones that have something keep being
// called, also after the dispatch list closes the holes of many destroyed components.
TEST_F(EngineTest, EmptyPhasesArePassedOverAndTheRestStillRun) {
    // Overrides LateUpdate alone, so it has nothing to run in the other phases.
    struct LateOnly : Component {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    std::vector<GameObject*> doomed;
    // The hundred doomed components are added before the two survivors, so their removal leaves
    // holes ahead of entries that must keep working.
    for (int i = 0; i < 100; ++i) doomed.push_back(GameObject::Create("x"));
    for (GameObject* go : doomed) go->AddComponent<LateOnly>();
    auto* late = GameObject::Create("late")->AddComponent<LateOnly>();
    GameObject::Create("r")->AddComponent<Recorder>();
    Engine::Get().Frame(1.0f / 60);
    for (GameObject* go : doomed) Object::Destroy(go);
    Engine::Get().Frame(1.0f / 60);
    journal.clear();
    Engine::Get().RunFrames(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Update"), 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.LateUpdate"), 3);
    // One frame before the destruction, one during it and three after make 5; a skipped or doubled
    // call would change the sum.
    EXPECT_EQ(late->late, 5);
}

// The thrower is added before the recorder. The frame must carry on after the exception and report
// its text once through the log event.
TEST_F(EngineTest, ExceptionInUpdateIsReportedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> kinds;
    // Kept in a variable so the same callback can be removed. It refers to the local list, so it
    // must be gone before the test returns.
    auto hook = Callback<void(std::string_view, std::string_view, LogKind)>(
        [&](std::string_view t, std::string_view, LogKind k) {
            if (k == LogKind::Exception) kinds.emplace_back(t);
        });
    Application::logMessageReceived += hook;
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    Engine::Get().Frame(0.016f);
    Application::logMessageReceived -= hook;
    EXPECT_EQ(kinds, std::vector<std::string>{"boom"});
    EXPECT_NE(std::find(journal.begin(), journal.end(), "r.Update"), journal.end());
}

}  // namespace
