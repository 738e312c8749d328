#pragma once
// The splash logo. Its animation calls AnimationComplete at its last frame.
#include <functional>

#include "engine/core/Component.h"

namespace org::quorvel::framework::scenes {

class LogoViewNew : public engine::Component {
public:
    std::function<void()> _animationCompleteCallback;

    void Awake() override { BindOperation("AnimationComplete", [this] { AnimationComplete(); }); }
    void Init(std::function<void()> callback) { _animationCompleteCallback = std::move(callback); }
    // Once only: the callback is forgotten before it runs.
    void AnimationComplete() {
        if (!_animationCompleteCallback) return;
        auto callback = std::move(_animationCompleteCallback);
        _animationCompleteCallback = nullptr;
        callback();
    }
};

}  // namespace org::quorvel::framework::scenes
