#pragma once
// Scenes: named sets of root objects, loaded from registered builders by name or build position.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<GameObject*> roots_;
};

// Progress of a scene load or unload; done in a later frame.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    Event<AsyncOperation*> completed;

private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0.0f;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    // The build list: position = build index. A builder fills the scene with its objects.
    static int AddToBuild(const std::string& name, SceneBuilder builder);
    static void ClearBuild();
    static int buildCount();
    static std::string NameOfBuildIndex(int index);

    // Loads in the next frame. Single mode unloads every loaded scene first (not the persistent set).
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByBuildIndex(int index);

    // Objects that survive scene loads live in this scene (never counted by sceneCount).
    static void DontDestroyOnLoad(GameObject* go);
    static Scene* persistentScene();

    // Creates an empty loaded scene at once (tests, tools).
    static Scene* CreateScene(const std::string& name);

    static Event<Scene*, LoadSceneMode> sceneLoaded;
    static Event<Scene*> sceneUnloaded;
    static Event<Scene*, Scene*> activeSceneChanged;

    // Engine side: runs queued loads and unloads. Called once per frame.
    static void ProcessOperations();
    static void Reset();
    // The scene new root objects go to.
    static Scene* CreationTarget();

private:
    static Scene* NewScene(const std::string& name, int buildIndex);
    static void UnloadNow(Scene* s);
};

}  // namespace engine
