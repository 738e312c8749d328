#pragma once
// The one way between scenes. A request stores the scene names and the parameter table and brings
// up the overlay scene "Loader", whose SceneLoader fades to black, unloads every other scene,
// loads the requested ones, hands the table to the first one's SceneParams and fades back in.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "framework/scenes/SceneParams.h"

namespace engine::ui {
class Graphic;
}
namespace engine::tween {
class Tween;
}

namespace org::quorvel::framework::scenes {

enum class ThreadPriority { Low, BelowNormal, Normal, High };

class SceneLoader : public engine::Component {
public:
    static constexpr const char* SCENE_LOADER_NAME = "Loader";
    static constexpr engine::Color FadeColor{0.0f, 0.0f, 0.0f, 1.0f};

    // The pending request.
    static inline std::string sceneToLoad1;
    static inline std::string sceneToLoad2;
    static inline std::shared_ptr<SceneTable> _data;
    // How eagerly the background loader works (high from the request until the load starts).
    static inline ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;

    static void LoadScenes(const std::string& loadScene1, const std::string& loadScene2,
                           std::shared_ptr<SceneTable> data = nullptr);
    static void LoadScenes(const std::string& loadScene1, const std::string& loadScene2, const SceneTable& data);
    static void LoadScene(const std::string& name, std::shared_ptr<SceneTable> data = nullptr);
    static void LoadScene(const std::string& name, const SceneTable& data);
    // The scene at build position index.
    static void LoadScene(int index, std::shared_ptr<SceneTable> data = nullptr);

    // True from a request until the loader has unloaded its own scene.
    static bool IsLoading();
    // Forgets the pending request (tests start clean).
    static void ResetRequest();

    // Authored.
    engine::ui::Graphic* _fadeCanvasGroup = nullptr;  // the full-screen fade image
    float _waitOnLoadEnd = 0.2f;
    float _fadeDuration = 0.2f;
    ThreadPriority _loadThreadPriority = ThreadPriority::Normal;

    // Run time.
    float lastProgress = 0.0f;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine LoadRoutine();
    void Fade(float toAlpha);
    void SetFadeAlpha(float alpha);
    void SwitchOffOwnCamera();
    void HandOverParams();

    std::shared_ptr<engine::tween::Tween> _fade;
    bool _running = false;
    static inline int _requestVersion = 0;
    static inline bool _loaderRunning = false;
};

}  // namespace org::quorvel::framework::scenes
