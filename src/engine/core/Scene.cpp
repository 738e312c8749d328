/*
 * Keeps the build list, the loaded scenes and the queue of scene operations as file-wide state
 * behind static methods. Load and unload requests are checked at once but only queued;
 * ProcessOperations later unloads scenes, runs builders, fires the scene events and then marks
 * each operation done. New root objects go to the scene under construction, else to the active
 * one. The persistent scene is kept apart from the loaded list, so neither loads nor lookups by
 * name or index touch it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace engine {

Event<Scene*, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene*> SceneManager::sceneUnloaded;
Event<Scene*, Scene*> SceneManager::activeSceneChanged;

namespace {
struct BuildEntry {
    std::string name;
    SceneBuilder builder;
};
// For an unload only scene and op matter; buildIndex and mode are ignored.
struct PendingOp {
    bool load;
    int buildIndex;
    LoadSceneMode mode;
    Scene* scene;
    std::shared_ptr<AsyncOperation> op;
};

std::vector<BuildEntry> build;
std::vector<std::unique_ptr<Scene>> allScenes;  // kept until Reset so Scene* never dangles
std::vector<Scene*> loaded;                     // in load order
Scene* persistent = nullptr;
Scene* active = nullptr;
// Non-null only while a scene is being built.
Scene* buildTarget = nullptr;
std::vector<PendingOp> pending;
int nextHandle = 1;

int IndexOfName(const std::string& name) {
    for (std::size_t i = 0; i < build.size(); ++i)
        if (build[i].name == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

int SceneManager::AddToBuild(const std::string& name, SceneBuilder builder) {
    int i = IndexOfName(name);
    // A known name keeps its index and gets the new builder, so indices already handed out stay
    // right.
    if (i >= 0) {
        build[i].builder = std::move(builder);
        return i;
    }
    build.push_back({name, std::move(builder)});
    return static_cast<int>(build.size()) - 1;
}

void SceneManager::ClearBuild() { build.clear(); }
int SceneManager::buildCount() { return static_cast<int>(build.size()); }
std::string SceneManager::NameOfBuildIndex(int index) {
    return index >= 0 && index < buildCount() ? build[index].name : std::string();
}

Scene* SceneManager::NewScene(const std::string& name, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->buildIndex_ = buildIndex;
    s->handle_ = nextHandle++;
    Scene* raw = s.get();
    allScenes.push_back(std::move(s));
    return raw;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    Scene* s = NewScene(name, -1);
    s->loaded_ = true;
    loaded.push_back(s);
    // Becomes active only when no scene is; no event is fired here.
    if (!active) active = s;
    return s;
}

Scene* SceneManager::CreationTarget() {
    // During an additive load the active scene may be another one, so the build target has to come
    // first.
    if (buildTarget) return buildTarget;
    if (active) return active;
    return CreateScene("Untitled");
}

Scene* SceneManager::persistentScene() {
    if (!persistent) {
        persistent = NewScene("DontDestroyOnLoad", -1);
        persistent->loaded_ = true;
    }
    return persistent;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The whole tree moves, even if go is a child, since a scene lists only roots.
    Transform* root = go->transform()->root();
    GameObject* r = root->gameObject();
    Scene* target = persistentScene();
    if (r->scene_ == target) return;
    if (r->scene_) {
        // Taken off the old list, so unloading that scene no longer destroys it.
        auto& roots = r->scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), r), roots.end());
    }
    target->roots_.push_back(r);
    r->SetSceneRecursive(target);
}

static std::shared_ptr<AsyncOperation> QueueLoad(int index, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (index < 0 || index >= static_cast<int>(build.size())) {
        Debug::LogError("Scene with build index " + std::to_string(index) +
                        " couldn't be loaded because it has not been added to the build list");
        return nullptr;
    }
    pending.push_back({true, index, mode, nullptr, op});
    return op;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { LoadSceneAsync(buildIndex, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int i = IndexOfName(name);
    if (i < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build list");
        return nullptr;
    }
    return QueueLoad(i, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return QueueLoad(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene* s = GetSceneByName(name);
    if (!s) {
        Debug::LogError("Scene to unload is invalid: '" + name + "'");
        return nullptr;
    }
    return UnloadSceneAsync(s);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    // unloading_ blocks a second request for the same scene, which gets null rather than the first
    // operation.
    if (!scene || !scene->loaded_ || scene == persistent || scene->unloading_) return nullptr;
    scene->unloading_ = true;
    auto op = std::make_shared<AsyncOperation>();
    pending.push_back({false, -1, LoadSceneMode::Additive, scene, op});
    return op;
}

void SceneManager::UnloadNow(Scene* s) {
    // A copy, so destroying objects may change roots_ during the walk.
    std::vector<GameObject*> roots = s->roots_;
    for (GameObject* go : roots) Engine::Get().DestroyImmediately(go);
    s->roots_.clear();
    s->loaded_ = false;
    s->unloading_ = false;
    loaded.erase(std::remove(loaded.begin(), loaded.end(), s), loaded.end());
    if (active == s) {
        Scene* old = active;
        // The oldest loaded scene takes over. loaded was updated above, so s can't be picked
        // again.
        active = loaded.empty() ? nullptr : loaded.front();
        activeSceneChanged.Invoke(old, active);
    }
    sceneUnloaded.Invoke(s);
}

void SceneManager::ProcessOperations() {
    if (pending.empty()) return;
    auto Finish = [](const std::shared_ptr<AsyncOperation>& op) {
        if (!op) return;
        // Set before the event, so handlers see the operation as finished.
        op->progress_ = 1.0f;
        op->done_ = true;
        op->completed.Invoke(op.get());
    };
    std::vector<PendingOp> batch;
    batch.swap(pending);  // operations queued while these run wait for the next frame
    for (auto& p : batch) {
        if (!p.load) {
            // An earlier Single load in this batch may already have unloaded it; the operation
            // still completes.
            if (p.scene->loaded_) UnloadNow(p.scene);
            Finish(p.op);
            continue;
        }
        if (p.mode == LoadSceneMode::Single) {
            // Walks a copy because UnloadNow erases from loaded. With A active and B loaded after
            // it, handlers see A to B, B to none, and later none to the new scene.
            for (Scene* s : std::vector<Scene*>(loaded)) UnloadNow(s);
        }
        Scene* s = NewScene(build[p.buildIndex].name, p.buildIndex);
        s->loaded_ = true;
        loaded.push_back(s);
        Scene* previousTarget = buildTarget;
        buildTarget = s;
        {
            ConstructionScope scope;
            Engine::Guard(s->name_.c_str(), [&] {
                if (build[p.buildIndex].builder) build[p.buildIndex].builder(*s);
            });
        }
        // Restored only after the scope has closed, so root objects created by the Awake calls
        // held back until then also land in s.
        buildTarget = previousTarget;
        // An additive load leaves the active scene alone unless there is none.
        if (p.mode == LoadSceneMode::Single || !active) {
            Scene* old = active;
            active = s;
            activeSceneChanged.Invoke(old, s);
        }
        sceneLoaded.Invoke(s, p.mode);
        Finish(p.op);
    }
}

Scene* SceneManager::GetActiveScene() { return active; }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == persistent) return false;
    // Success without an event, as nothing changes.
    if (scene == active) return true;
    Scene* old = active;
    active = scene;
    activeSceneChanged.Invoke(old, scene);
    return true;
}

int SceneManager::sceneCount() { return static_cast<int>(loaded.size()); }
Scene* SceneManager::GetSceneAt(int index) {
    return index >= 0 && index < sceneCount() ? loaded[index] : nullptr;
}
Scene* SceneManager::GetSceneByName(const std::string& name) {
    // The same scene can be loaded twice additively; the earlier load wins.
    for (Scene* s : loaded)
        if (s->name_ == name) return s;
    return nullptr;
}
Scene* SceneManager::GetSceneByBuildIndex(int index) {
    for (Scene* s : loaded)
        if (s->buildIndex_ == index) return s;
    return nullptr;
}

// Fires no unload or active-scene events. The build list, the handle counter and event subscribers
// are kept.
void SceneManager::Reset() {
    pending.clear();
    for (Scene* s : std::vector<Scene*>(loaded)) {
        std::vector<GameObject*> roots = s->roots_;
        for (GameObject* go : roots) Engine::Get().DestroyImmediately(go);
    }
    if (persistent) {
        std::vector<GameObject*> roots = persistent->roots_;
        for (GameObject* go : roots) Engine::Get().DestroyImmediately(go);
    }
    loaded.clear();
    // Freed after the objects, which may still reach their scene while being destroyed; from here
    // on every earlier Scene pointer is invalid.
    allScenes.clear();
    persistent = nullptr;
    active = nullptr;
    buildTarget = nullptr;
}

}  // namespace engine
