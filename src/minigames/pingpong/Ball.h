#pragma once
// The ping-pong ball: flies flat at a constant speed and mirrors its direction off whatever it
// hits, never twice in a row off the same collider.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace MiniGame::PingPong {

class Ball : public engine::Component {
public:
    engine::Vector3 _direction;  // horizontal, unit length
    float _speed = 0.0f;

    void SetDirection(engine::Vector3 direction, float speed);

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    engine::Vector3 Direction() const { return _direction; }
    float Speed() const { return _speed; }

    // d mirrored about the plane of normal n, flattened to the floor and made unit (zero when
    // nothing horizontal is left).
    static engine::Vector3 Reflect(engine::Vector3 d, engine::Vector3 n);

private:
    void ApplyVelocity();
    void LeaveTouchingWalls();

    // Colliders the ball still touches, with the normal of the first contact.
    struct Touch {
        engine::Ref<engine::Collider> collider;
        engine::Vector3 normal;
    };
    std::vector<Touch> _touching;

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Collider> _prevCollider;
};

}  // namespace MiniGame::PingPong
