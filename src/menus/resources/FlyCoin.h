#pragma once
// One flying resource icon: a short burst away from the start point, then an arc into the target.
// The arrival callback runs once; an icon destroyed on the way calls nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine::tween {
class Tween;
}
class ResourceIconView;

class FlyCoin : public engine::Component {
public:
    static constexpr float BURST_DISTANCE = 120.0f;
    static constexpr float BURST_SECONDS = 0.4f;
    static constexpr float FLY_SECONDS = 0.7f;

    void Awake() override;
    void OnDestroy() override;

    void Init(const std::string& resourceId, engine::Vector3 fromPos, engine::Vector3 toPos,
              std::function<void()> callbackComplete);
    // Runs on the arrival of every icon (the bar's sparkle), before the callback.
    std::function<void()> _onArrive;

private:
    void Arrive();

    std::function<void()> _callbackComplete;
    std::shared_ptr<engine::tween::Tween> _tweener;
    engine::Vector3 _toPos;
    ResourceIconView* _resourceIconView = nullptr;
};
