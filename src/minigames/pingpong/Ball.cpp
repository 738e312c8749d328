#include "minigames/pingpong/Ball.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace MiniGame::PingPong {

void Ball::Awake() { _rigidbody = GetComponent<Rigidbody>(); }

void Ball::SetDirection(Vector3 direction, float speed) {
    _direction = direction;
    _speed = speed;
    ApplyVelocity();
}

void Ball::ApplyVelocity() {
    if (Rigidbody* rb = _rigidbody.get()) rb->setVelocity(_direction * _speed);
}

void Ball::Update() { ApplyVelocity(); }

// Also before every physics step: a contact's push-back must never carry into the next step.
void Ball::FixedUpdate() {
    LeaveTouchingWalls();
    ApplyVelocity();
}

// A ball squeezed between a player and a wall bounces off one, then the other, while still
// touching the first: that contact never begins again, so without this the ball would keep
// pressing into it and crawl. It turns away from anything it still touches and heads into.
void Ball::LeaveTouchingWalls() {
    std::erase_if(_touching, [](const Touch& t) { return !t.collider; });
    const Touch* worst = nullptr;
    float most = -1e-3f;
    for (const Touch& t : _touching) {
        const float into = Vector3::Dot(_direction, t.normal);
        if (into < most) {
            most = into;
            worst = &t;
        }
    }
    if (!worst) return;
    const Vector3 turned = Reflect(_direction, worst->normal);
    if (turned != Vector3::zero()) _direction = turned;
}

Vector3 Ball::Reflect(Vector3 d, Vector3 n) {
    const Vector3 r = d - n * (2.0f * Vector3::Dot(d, n));
    const Vector3 flat(r.x, 0.0f, r.z);
    const float length = flat.magnitude();
    return length > 1e-5f ? flat / length : Vector3::zero();
}

void Ball::OnCollisionEnter(const Collision& collision) {
    if (collision.collider && !collision.contacts.empty()) {
        std::erase_if(_touching, [&](const Touch& t) { return t.collider.get() == collision.collider; });
        _touching.push_back({collision.collider, collision.contacts.front().normal});
    }
    if (collision.collider && collision.collider == _prevCollider.get()) return;
    _prevCollider = collision.collider;
    if (collision.contacts.empty()) return;
    _direction = Reflect(_direction, collision.contacts.front().normal);
    ApplyVelocity();
}

void Ball::OnCollisionExit(const Collision& collision) {
    std::erase_if(_touching, [&](const Touch& t) { return !t.collider || t.collider.get() == collision.collider; });
}

}  // namespace MiniGame::PingPong
