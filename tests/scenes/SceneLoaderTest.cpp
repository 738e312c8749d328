/*
 * Runs whole scene changes through SceneLoader at a fixed step and checks what a player would see
 * and what the new scene receives. The Loading fixture registers a small build list, RunLoad steps
 * the engine and takes a snapshot of each frame, and FirstTime turns those snapshots into moments
 * that can be compared. TableListener notes which scene heard which data table. The loader's
 * request, the build list and the listener's notes are static, so they are wiped around the tests.
 * The last two tests begin a step earlier, with a splash logo whose end, or a tap or key, starts
 * the same kind of load.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "app/scenes/BuildScenes.h"
#include "app/scenes/SplashLogoAnimation.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputServer.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/scenes/LogoViewNew.h"
#include "framework/scenes/Preloader.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/scenes/SceneParams.h"

using engine::Engine;
using engine::GameObject;
using engine::SceneManager;
using org::quorvel::framework::scenes::LogoViewNew;
using org::quorvel::framework::scenes::Preloader;
using org::quorvel::framework::scenes::SceneLoader;
using org::quorvel::framework::scenes::SceneParams;
using org::quorvel::framework::scenes::SceneTable;

namespace {

// At this step the 0.2 s fade takes 12 frames, which is what the frame counts and limits in the
// tests below are based on.
constexpr float kDt = 1.0f / 60.0f;

struct Heard {
    std::string scene;
    std::vector<std::string> keys;
};

// Subscribes on creation, as the game's components do.
struct TableListener : engine::Component {
    // Static, so the notes outlive the scenes whose listeners wrote them and can be read after
    // those scenes are unloaded.
    static inline std::vector<Heard> heard;
    void Awake() override {
        if (auto* p = GetComponent<SceneParams>())
            p->OnSetData.Add([this](const SceneTable* t) {
                Heard h{gameObject()->scene()->name(), {}};
                // A null table is still noted, with no keys. An empty heard list therefore means
                // that the event was not raised at all, not merely that it carried nothing.
                if (t)
                    for (const auto& kv : *t) h.keys.push_back(kv.first);
                heard.push_back(h);
            });
    }
};

void SceneWithParams(engine::Scene&) {
    // SceneParams has to be there before the listener, which looks for it in Awake and stays
    // unsubscribed when it finds none.
    auto* go = GameObject::Create("Controller");
    go->AddComponent<SceneParams>();
    go->AddComponent<TableListener>();
    auto* cam = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->gameObject()->setTag("MainCamera");
}

struct Frame {
    float t;
    // Conditions on a visible overlay must also ask for alpha >= 0, or the -1 of a frame without a
    // loader would pass for a transparent one.
    float alpha;  // -1 without a loader
    int loaders;
    bool has(const std::string& name) const {
        for (const auto& s : scenes)
            if (s == name) return true;
        return false;
    }
    std::vector<std::string> scenes;
    std::string active;
    bool catchesTaps = false;  // the fade image takes taps
};

class Loading : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        engine::tween::KillAll();
        SceneLoader::ResetRequest();
        TableListener::heard.clear();
        SceneManager::ClearBuild();
        // The order matters: positions count from 0, so Start is 0, Loader 1 and Main 2, and the
        // splash test relies on position two being Main. New scenes belong at the end.
        SceneManager::AddToBuild("Start", [](engine::Scene&) { GameObject::Create("Boot"); });
        SceneManager::AddToBuild("Loader", BuildLoaderScene);
        SceneManager::AddToBuild("Main", SceneWithParams);
        SceneManager::AddToBuild("MenuInGame", SceneWithParams);
        SceneManager::AddToBuild("KnifeHit", SceneWithParams);
        SceneManager::AddToBuild("Plain", [](engine::Scene&) { GameObject::Create("Nothing to hear"); });
        SceneManager::LoadScene("Start");
        // Start must be up before a test begins, since the tests watch it disappear or stay.
        Engine::Get().RunFrames(1, kDt);
        // The callback is kept in a member so that TearDown can remove the same one. It captures
        // the fixture and must not stay registered after the fixture is gone. It is added after
        // Start has loaded, so log holds only messages from then on.
        logHook = engine::Callback<void(std::string_view, std::string_view, engine::LogKind)>(
            [this](std::string_view line, std::string_view, engine::LogKind) { log.emplace_back(line); });
        engine::Application::logMessageReceived.Add(logHook);
    }
    void TearDown() override {
        engine::Application::logMessageReceived.Remove(logHook);
        SceneLoader::ResetRequest();
        Engine::Get().Reset();
        SceneManager::ClearBuild();
    }

    static SceneLoader* Loader() {
        // Looks only inside the scene named "Loader", so null means either that this scene isn't
        // loaded or that it holds no SceneLoader.
        engine::Scene* s = SceneManager::GetSceneByName("Loader");
        if (!s) return nullptr;
        for (GameObject* root : s->GetRootGameObjects())
            if (auto* l = root->GetComponentInChildren<SceneLoader>(true)) return l;
        return nullptr;
    }
    // Frames until the loader is gone (or limit), one record per frame.
    std::vector<Frame> RunLoad(int limit = 200) {
        std::vector<Frame> frames;
        float t = 0.0f;
        for (int i = 0; i < limit; ++i) {
            Engine::Get().Frame(kDt);
            t += kDt;
            Frame f{t, -1.0f, 0, {}, {}};
            if (SceneLoader* l = Loader()) {
                f.alpha = l->_fadeCanvasGroup->color().a;
                f.catchesTaps = l->_fadeCanvasGroup->raycastTarget;
            }
            for (int k = 0; k < SceneManager::sceneCount(); ++k) {
                f.scenes.push_back(SceneManager::GetSceneAt(k)->name());
                // Scenes are counted by name rather than through Loader(), which stops at the
                // first match, so a second overlay would show up as 2.
                if (f.scenes.back() == "Loader") ++f.loaders;
            }
            if (SceneManager::GetActiveScene()) f.active = SceneManager::GetActiveScene()->name();
            frames.push_back(f);
            // Both conditions are needed: a request may be pending before the loader scene exists,
            // and the loader scene may still be listed after the request is done. The frame is
            // stored before the break, so the last record shows the final state.
            if (!SceneLoader::IsLoading() && f.loaders == 0) break;
        }
        return frames;
    }
    // The search begins strictly later than after, and -1 means no frame matched. Recorded times
    // start at one step, so any real result is above 0.
    static float FirstTime(const std::vector<Frame>& frames, const std::function<bool(const Frame&)>& pred,
                           float after = -1.0f) {
        for (const auto& f : frames)
            if (f.t > after && pred(f)) return f.t;
        return -1.0f;
    }

    std::vector<std::string> log;
    engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> logHook;
};

}  // namespace

TEST_F(Loading, FadesOutHoldsAndFadesInAroundTheLoad) {
    SceneLoader::LoadScenes("KnifeHit", "MenuInGame", SceneTable{{"MiniGameData", std::any(42)}});
    // The request counts as loading at once, before a frame has run.
    EXPECT_TRUE(SceneLoader::IsLoading());
    const auto frames = RunLoad();
    ASSERT_FALSE(frames.empty());

    const float fadeOutStart = FirstTime(frames, [](const Frame& f) { return f.alpha > 0.0f; });
    const float opaque = FirstTime(frames, [](const Frame& f) { return f.alpha >= 1.0f; });
    const float oldGone = FirstTime(frames, [](const Frame& f) { return !f.has("Start"); });
    const float newThere = FirstTime(frames, [](const Frame& f) { return f.has("KnifeHit"); });
    // Searched only after the new scene has arrived, because an alpha between 0 and 1 also occurs
    // during the fade-out.
    const float fadeInStart = FirstTime(frames, [](const Frame& f) { return f.alpha >= 0.0f && f.alpha < 1.0f; }, newThere);
    const float clear = FirstTime(frames, [](const Frame& f) { return f.alpha == 0.0f; }, fadeInStart);
    // The first frames may not have a loader yet either, so the search has to start after the new
    // scene is in.
    const float loaderGone = FirstTime(frames, [](const Frame& f) { return f.loaders == 0; }, newThere);
    // Rejects the -1 of a moment that never came; the differences below would mean nothing with
    // it.
    for (float t : {fadeOutStart, opaque, oldGone, newThere, fadeInStart, clear, loaderGone}) ASSERT_GT(t, 0.0f);

    // Half a step absorbs the rounding that builds up when t is summed frame by frame.
    const float slack = kDt * 0.5f;
    // The first frame with alpha above 0 is already one step into the blend. If it shows 1/12,
    // full black follows 11 frames later, after 0.183 s rather than 0.2 s, hence the subtracted
    // step.
    EXPECT_GE(opaque - fadeOutStart, 0.2f - kDt - slack);  // the blend itself spans the fade time
    EXPECT_GE(oldGone - fadeOutStart, 0.2f - slack);       // nothing vanishes before the screen is black
    EXPECT_GE(oldGone, opaque);
    EXPECT_GE(fadeInStart - newThere, 0.2f - slack);        // the hold
    EXPECT_GE(clear - fadeInStart, 0.2f - kDt - slack);
    EXPECT_GE(loaderGone, clear);
    for (const auto& f : frames) EXPECT_LE(f.loaders, 1);
    // Taps are held while the screen darkens and while the new scene comes in, and reach it as soon as it clears.
    for (const auto& f : frames) {
        // Frames between the arrival of the new scene and the start of the fade-in are left
        // unchecked, as the overlay may let go of the taps anywhere in there.
        if (f.t >= fadeOutStart && f.t <= newThere) {
            EXPECT_TRUE(f.catchesTaps) << f.t;
        }
        if (f.t >= fadeInStart) {
            EXPECT_FALSE(f.catchesTaps) << f.t;
        }
    }

    // Both scenes are there, the first one active, and only it heard the table.
    const Frame& last = frames.back();
    EXPECT_TRUE(last.has("KnifeHit"));
    EXPECT_TRUE(last.has("MenuInGame"));
    EXPECT_FALSE(last.has("Start"));
    EXPECT_EQ(last.active, "KnifeHit");
    // MenuInGame is built by the same function and has a listener too, so a size of 1 shows that
    // the second scene was not handed the table.
    ASSERT_EQ(TableListener::heard.size(), 1u);
    EXPECT_EQ(TableListener::heard[0].scene, "KnifeHit");
    EXPECT_EQ(TableListener::heard[0].keys, std::vector<std::string>{"MiniGameData"});
    EXPECT_EQ(SceneLoader::_data, nullptr);

    bool timed = false;
    // Only the fixed start of the message is compared, since the measured time after it differs
    // from run to run.
    for (const auto& line : log) timed |= line.find("time to load scene 'KnifeHit' = ") != std::string::npos;
    EXPECT_TRUE(timed);
}

TEST_F(Loading, TheLoaderSwitchesOffItsOwnCameraOnly) {
    SceneLoader::LoadScene("KnifeHit");
    std::vector<engine::Camera*> loaderCams;
    for (int i = 0; i < 200 && SceneLoader::IsLoading(); ++i) {
        Engine::Get().Frame(kDt);
        // Stops in the short span where the new scene is active and the loader still exists; a few
        // frames later the loader's cameras would be gone and there would be nothing to compare.
        if (SceneManager::GetActiveScene() && SceneManager::GetActiveScene()->name() == "KnifeHit" && Loader()) break;
    }
    SceneLoader* loader = Loader();
    ASSERT_NE(loader, nullptr);
    for (GameObject* root : loader->gameObject()->scene()->GetRootGameObjects())
        for (auto* cam : root->GetComponentsInChildren<engine::Camera>(true)) EXPECT_FALSE(cam->enabled());
    for (GameObject* root : SceneManager::GetSceneByName("KnifeHit")->GetRootGameObjects())
        for (auto* cam : root->GetComponentsInChildren<engine::Camera>(true)) EXPECT_TRUE(cam->enabled());
}

TEST_F(Loading, BackToTheMenuFromAMiniGameUnloadsItAndTheInGameMenus) {
    SceneLoader::LoadScenes("KnifeHit", "MenuInGame", SceneTable{{"MiniGameData", std::any(1)}});
    RunLoad();
    // The first load has just delivered its table to KnifeHit; without clearing, that note would
    // hide whether Main heard anything.
    TableListener::heard.clear();
    SceneLoader::LoadScene("Main");
    const auto frames = RunLoad();
    const Frame& last = frames.back();
    // An exact list, so KnifeHit, MenuInGame and the loader must all be gone, even though the
    // request named none of them.
    EXPECT_EQ(last.scenes, std::vector<std::string>{"Main"});
    EXPECT_EQ(last.active, "Main");
    EXPECT_TRUE(TableListener::heard.empty());  // no table was sent
}

// Plain has no SceneParams to receive the table. The loader must still let go of it, or the next
// scene that does have one, Main, would get data meant for another.
TEST_F(Loading, ATableForASceneWithoutParamsIsDropped) {
    SceneLoader::LoadScene("Plain", SceneTable{{"MiniGameData", std::any(7)}});
    RunLoad();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Plain");
    EXPECT_EQ(SceneLoader::_data, nullptr);
    SceneLoader::LoadScene("Main");
    RunLoad();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
    EXPECT_TRUE(TableListener::heard.empty());  // not delivered to a later scene
}

TEST_F(Loading, ASceneMissingFromTheBuildIsRefusedBeforeAnythingFades) {
    // MenuInGame is in the build, but one unknown name is enough to refuse the whole request.
    SceneLoader::LoadScenes("NotBuilt", "MenuInGame", SceneTable{{"MiniGameData", std::any(3)}});
    EXPECT_FALSE(SceneLoader::IsLoading());
    // When the request is refused, nothing is loading and no loader exists, so this returns after
    // a single frame; the 30 only matter if a load starts after all.
    const auto frames = RunLoad(30);
    for (const auto& f : frames) {
        EXPECT_TRUE(f.has("Start"));  // the screen the player was on stays
        EXPECT_EQ(f.loaders, 0);
    }
    bool refused = false;
    for (const auto& line : log) refused |= line.find("scene 'NotBuilt' is not in the build list") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST_F(Loading, ARequestDuringALoadReplacesItWithoutASecondOverlay) {
    struct Case {
        int framesBeforeSecond;  // during the fade-out, or once the first scene is in
        bool firstDelivered;
    } cases[] = {{5, false}, {20, true}};
    // Both cases share one fixture, so the second begins with Main on screen instead of Start and
    // replaces it with a fresh Main.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.framesBeforeSecond);
        TableListener::heard.clear();
        SceneLoader::LoadScene("KnifeHit", SceneTable{{"first", std::any(1)}});
        // 5 frames are 0.08 s, well inside the 0.2 s fade-out, so KnifeHit must never get its
        // table. 20 frames are 0.33 s, past the fade-out: KnifeHit is in and has heard its table
        // before the second request arrives.
        Engine::Get().RunFrames(c.framesBeforeSecond, kDt);
        SceneLoader::LoadScene("Main", SceneTable{{"second", std::any(2)}});
        // The limit is doubled because two requests share this run.
        const auto frames = RunLoad(400);
        // Asserted rather than expected, so a second overlay ends the test at once instead of
        // failing again for every frame.
        for (const auto& f : frames) ASSERT_LE(f.loaders, 1);
        EXPECT_EQ(frames.back().scenes, std::vector<std::string>{"Main"});
        EXPECT_EQ(frames.back().active, "Main");
        ASSERT_EQ(TableListener::heard.size(), c.firstDelivered ? 2u : 1u);
        if (c.firstDelivered) {
            EXPECT_EQ(TableListener::heard[0].scene, "KnifeHit");
            EXPECT_EQ(TableListener::heard[0].keys, std::vector<std::string>{"first"});
        }
        EXPECT_EQ(TableListener::heard.back().scene, "Main");
        EXPECT_EQ(TableListener::heard.back().keys, std::vector<std::string>{"second"});
    }
}

namespace {

// A splash logo of three letters without figures, with its preloader; a template, so the
// preloader wakes with its logo view set.
engine::Prefab SplashLogo() {
    // The letters are children of the logo and are created in order, so index 2 used by the tests
    // is the last one.
    return engine::Prefab("Splash", [](engine::Transform*) {
        auto* root = GameObject::Create("Logo");
        auto* logo = root->AddComponent<LogoViewNew>();
        auto* anim = root->AddComponent<SplashLogoAnimation>();
        anim->_logoView = logo;
        for (int i = 0; i < 3; ++i) anim->_letters.push_back(GameObject::Create("Letter", root->transform())->transform());
        root->AddComponent<Preloader>()->_logoView = logo;
        return root;
    });
}

}  // namespace

TEST_F(Loading, SplashCompletesOnceAndAsksForBuildPositionTwo) {
    auto* go = GameObject::Create("Splash");
    auto* view = go->AddComponent<LogoViewNew>();
    // AnimationComplete is called twice below, yet the callback may run only once; a second run
    // would ask for the menu scene again.
    int calls = 0;
    view->Init([&] { ++calls; });
    view->AnimationComplete();
    view->AnimationComplete();
    EXPECT_EQ(calls, 1);

    // The real logo animation drives the preloader to the menu scene.
    GameObject* logo = SplashLogo().Instantiate();
    auto* anim = logo->GetComponent<SplashLogoAnimation>();
    Engine::Get().RunFrames(2, kDt);
    EXPECT_LT(anim->_letters[2]->localScale().x, 0.5f);  // letters start hidden and pop in
    // The cast drops a part of a frame, and the two extra frames make up for that and for the last
    // update. Keep the margin well under the 12 frames of the fade-out: the logo is read again
    // below, and the old scene is unloaded once the screen is black.
    const int framesToEnd = static_cast<int>(anim->Duration() / kDt) + 2;
    Engine::Get().RunFrames(framesToEnd, kDt);
    EXPECT_EQ(anim->_letters[2]->localScale(), engine::Vector3::one());
    EXPECT_EQ(SceneLoader::sceneToLoad1, "Main");
    // The flag on the preloader shows that the request came through the logo view's completion and
    // not from elsewhere.
    EXPECT_TRUE(logo->GetComponent<Preloader>()->_logoComplete);
    RunLoad();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
}

TEST_F(Loading, ATapOrAKeySkipsTheSplashToTheFinishedLogo) {
    struct Case {
        const char* name;
        bool key;
    } cases[] = {{"tap", false}, {"key", true}};
    // Input reaches the game through the input server's frame start, as in the game.
    struct WithInputServer {
        WithInputServer() { engine::InputServer::Install(); }
        ~WithInputServer() { engine::InputServer::Shutdown(); }
    } input;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the scene name left by the previous case; otherwise "Main" from the tap would
        // satisfy the check for the key.
        SceneLoader::ResetRequest();
        auto* anim = SplashLogo().Instantiate()->GetComponent<SplashLogoAnimation>();
        Engine::Get().RunFrames(2, kDt);
        // Makes sure the last letter is still small before the input, so its full size one frame
        // later can only come from the skip.
        ASSERT_LT(anim->_letters[2]->localScale().x, 0.5f);
        if (c.key) engine::Input::InjectKeyDown(engine::Key::Space);
        else engine::Input::InjectPointerDown(3, {10, 10});
        Engine::Get().RunFrames(1, kDt);
        EXPECT_TRUE(anim->skipped());
        EXPECT_EQ(anim->_letters[2]->localScale(), engine::Vector3::one());
        EXPECT_EQ(SceneLoader::sceneToLoad1, "Main");
        // The press is released before the next case, with the same pointer number as on the way
        // down, so no held input carries over.
        if (c.key) engine::Input::InjectKeyUp(engine::Key::Space);
        else engine::Input::InjectPointerUp(3);
        RunLoad();
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main");
    }
}
