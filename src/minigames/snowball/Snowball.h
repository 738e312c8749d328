#pragma once
// A snowball: carried in the hand, thrown flat at chest height. Its first touch of another
// figure is a hit (reported once); anything else it meets, or a long flight, ends it as a miss.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine
class Player;

namespace MiniGame::ThrowSnowball {

class Snowball : public engine::Component {
public:
    static constexpr float WORLD_Y = 2.17f;
    static constexpr float LIFETIME = 2.5f;

    // Authored.
    engine::MeshRenderer* _mesh = nullptr;
    float _moveSpeed = 20.0f;
    engine::Prefab _burstPrefab;  // optional: shown where it bursts
    // The template this ball was made from, so that the hand's ball can be copied; set by whoever
    // made the ball.
    engine::Prefab _template;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void SetColor(engine::Color color);
    // Flies along the horizontal part of direction; `callback` learns the figure it hit, or
    // nothing for a miss. The thrower's own body is never hit.
    void Throw(engine::Vector3 direction, Player* thrower, std::function<void(Player*)> callback);

    bool IsEnabled() const { return _isEnabled; }
    engine::Vector3 Direction() const { return _direction; }

private:
    void End(Player* hit);
    engine::Rigidbody* _rigidbody = nullptr;
    engine::Vector3 _direction;
    bool _isEnabled = true;
    engine::Ref<Player> _thrower;
    std::function<void(Player*)> _successCallback;
};

}  // namespace MiniGame::ThrowSnowball
