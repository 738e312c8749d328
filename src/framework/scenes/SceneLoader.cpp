#include "framework/scenes/SceneLoader.h"

#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/extensions/StringExtensions.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::scenes {

using engine::SceneManager;

namespace {
bool InBuild(const std::string& name) {
    for (int i = 0; i < SceneManager::buildCount(); ++i)
        if (SceneManager::NameOfBuildIndex(i) == name) return true;
    return false;
}
}  // namespace

void SceneLoader::LoadScenes(const std::string& loadScene1, const std::string& loadScene2,
                             std::shared_ptr<SceneTable> data) {
    // Refused before anything fades or unloads: a missing scene would leave a black screen with no
    // way back.
    for (const std::string* name : {&loadScene1, &loadScene2}) {
        if (!name->empty() && !InBuild(*name)) {
            Log::E("SceneLoader.LoadScenes", "scene '" + *name + "' is not in the build list");
            return;
        }
    }
    backgroundLoadingPriority = ThreadPriority::High;
    sceneToLoad1 = loadScene1;
    sceneToLoad2 = loadScene2;
    _data = std::move(data);
    ++_requestVersion;
    // One overlay at a time: a running loader picks the new request up.
    if (_loaderRunning) return;
    if (!SceneManager::LoadSceneAsync(SCENE_LOADER_NAME, engine::LoadSceneMode::Additive)) return;
    _loaderRunning = true;
}

void SceneLoader::LoadScenes(const std::string& loadScene1, const std::string& loadScene2, const SceneTable& data) {
    LoadScenes(loadScene1, loadScene2, std::make_shared<SceneTable>(data));
}

void SceneLoader::LoadScene(const std::string& name, std::shared_ptr<SceneTable> data) {
    LoadScenes(name, std::string(), std::move(data));
}

void SceneLoader::LoadScene(const std::string& name, const SceneTable& data) {
    LoadScenes(name, std::string(), std::make_shared<SceneTable>(data));
}

void SceneLoader::LoadScene(int index, std::shared_ptr<SceneTable> data) {
    LoadScene(extensions::StringExtensions::GetSceneName(index), std::move(data));
}

bool SceneLoader::IsLoading() { return _loaderRunning; }

void SceneLoader::ResetRequest() {
    sceneToLoad1.clear();
    sceneToLoad2.clear();
    _data.reset();
    _loaderRunning = false;
    backgroundLoadingPriority = ThreadPriority::Normal;
}

void SceneLoader::Start() {
    SetFadeAlpha(0.0f);
    if (sceneToLoad1.empty()) {
        Log::E("SceneLoader.Start", "no scene to load");
        _loaderRunning = false;
        SceneManager::UnloadSceneAsync(gameObject()->scene());
        return;
    }
    _loaderRunning = true;
    _running = true;
    StartCoroutine(LoadRoutine());
}

void SceneLoader::OnDestroy() {
    if (_fade) _fade->Kill();
    // Torn down mid-load (its scene went away): let the next request bring up a new overlay.
    if (_running) _loaderRunning = false;
}

engine::Routine SceneLoader::LoadRoutine() {
    co_await engine::NextFrame{};
    for (;;) {
        Fade(1.0f);
        co_await engine::WaitForSeconds{_fadeDuration};

        engine::Scene* own = gameObject()->scene();
        std::vector<engine::Scene*> others;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) {
            engine::Scene* s = SceneManager::GetSceneAt(i);
            if (s && s != own && s->name() != SCENE_LOADER_NAME) others.push_back(s);
        }
        for (engine::Scene* s : others) SceneManager::UnloadSceneAsync(s);

        const float loadStart = engine::Time::realtimeSinceStartup();
        backgroundLoadingPriority = _loadThreadPriority;
        const int version = _requestVersion;
        const std::string scene1 = sceneToLoad1;
        const std::string scene2 = sceneToLoad2;
        auto operation = SceneManager::LoadSceneAsync(scene1, engine::LoadSceneMode::Additive);
        if (!scene2.empty()) SceneManager::LoadSceneAsync(scene2, engine::LoadSceneMode::Additive);
        lastProgress = 0.0f;
        while (operation && !operation->isDone()) {
            lastProgress = operation->progress();
            co_await engine::NextFrame{};
        }
        if (operation) lastProgress = operation->progress();

        char seconds[32];
        std::snprintf(seconds, sizeof(seconds), "%g", engine::Time::realtimeSinceStartup() - loadStart);
        Log::S("time to load scene '" + scene1 + "' = " + seconds);
        SwitchOffOwnCamera();
        if (engine::Scene* loaded = SceneManager::GetSceneByName(scene1)) SceneManager::SetActiveScene(loaded);
        // A request made while this one loaded carries its own table; the next pass delivers it.
        if (version == _requestVersion) HandOverParams();
        co_await engine::WaitForSeconds{_waitOnLoadEnd};
        if (version != _requestVersion) continue;

        Fade(0.0f);
        co_await engine::WaitForSeconds{_fadeDuration};
        if (version != _requestVersion) continue;
        break;
    }
    _running = false;
    _loaderRunning = false;
    SceneManager::UnloadSceneAsync(gameObject()->scene());
}

void SceneLoader::Fade(float toAlpha) {
    if (_fade) _fade->Kill();
    if (!_fadeCanvasGroup) return;
    // Taps are held only while the screen goes dark or stays dark; once it clears, the new scene's
    // menu is already up and answers at once.
    _fadeCanvasGroup->raycastTarget = toAlpha > 0.0f;
    engine::ui::Graphic* g = _fadeCanvasGroup;
    auto t = engine::tween::ToFloat([g] { return g->color().a; },
                                    [g](float a) {
                                        engine::Color c = g->color();
                                        c.a = a;
                                        g->setColor(c);
                                    },
                                    toAlpha, _fadeDuration);
    t.SetEase(engine::tween::Ease::Linear).SetUpdate(true).SetTarget(g);
    _fade = std::make_shared<engine::tween::Tween>(t);
}

void SceneLoader::SetFadeAlpha(float alpha) {
    if (!_fadeCanvasGroup) return;
    engine::Color c = FadeColor;
    c.a = alpha;
    _fadeCanvasGroup->setColor(c);
}

void SceneLoader::SwitchOffOwnCamera() {
    // The loader's camera kept the screen drawn while no other scene was there; the new scene
    // brings its own. Only the loader's cameras go, even if a new camera claims to be the main one.
    engine::Scene* own = gameObject()->scene();
    if (!own) return;
    engine::Camera* main = engine::Camera::main();
    if (main && main->gameObject()->scene() == own) {
        main->setEnabled(false);
        return;
    }
    for (engine::GameObject* root : own->GetRootGameObjects())
        for (engine::Camera* cam : root->GetComponentsInChildren<engine::Camera>(true)) cam->setEnabled(false);
}

void SceneLoader::HandOverParams() {
    if (!_data) return;
    // Cleared before anyone hears it, so a listener may already make the next request.
    std::shared_ptr<SceneTable> table = std::move(_data);
    _data.reset();
    engine::Scene* active = SceneManager::GetActiveScene();
    if (!active) return;
    const std::vector<engine::GameObject*> roots = active->GetRootGameObjects();
    for (engine::GameObject* root : roots) {
        for (SceneParams* p : root->GetComponentsInChildren<SceneParams>(false))
            if (p->isActiveAndEnabled()) p->SetData(table.get());
    }
}

}  // namespace org::quorvel::framework::scenes
