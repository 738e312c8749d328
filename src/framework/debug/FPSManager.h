#pragma once
// Frame-time and memory overlay.
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "framework/core/Singleton.h"
#include "framework/updater/Updater.h"

namespace org::quorvel::framework {

class FPSManager : public engine::Component, public ITick, public PersistentSingleton<FPSManager> {
public:
    float deltaTime = 0.0f;
    bool showFPS = true;
    float koef = 1048576.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Tick() override;
    void OnGUI() override;

    // "{0:0.0} ms ({1:0.} fps)"
    std::string FrameText() const;
    // "{0:0.} / {1:0.} MB"
    std::string MemoryText() const;
    static inline FPSManager* instance = nullptr;

    // The platform's immediate-mode label drawing and screen size, set by the UI layer.
    // drawLabel(text, x, y, width, height, fontSize), in red, aligned top left.
    static inline std::function<void(const std::string&, float, float, float, float, int)> drawLabel;
    static inline std::function<std::pair<int, int>()> screenSize;

private:
    bool _registered = false;
};

}  // namespace org::quorvel::framework
