#pragma once
// A cannon's slow ball: slides a fixed distance per physics step and vanishes at its first touch.
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace MiniGame::Cannons {

class Bullet : public engine::Component {
public:
    static constexpr float DEFAULT_SPEED = 5.0f;
    float _speed = DEFAULT_SPEED;
    engine::Vector3 _direction;
    // Authored, may be empty: shown where the ball bursts.
    engine::Prefab _burstPrefab;

    void Init(engine::Vector3 direction);
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    engine::Vector3 Direction() const { return _direction; }

    static constexpr float STEP_SECONDS = 0.016f;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
};

}  // namespace MiniGame::Cannons
