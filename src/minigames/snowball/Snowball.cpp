/*
 * Carries a ball through a single flight. Throw stores the callback and releases the body; after
 * that either a trigger touch or the expiry timer leads to End, which reports the outcome once and
 * destroys the ball. A ball that was not thrown has no callback, and its touches are ignored.
 */
#include "minigames/snowball/Snowball.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/log/Log.h"
#include "party/Player.h"

using namespace engine;

namespace MiniGame::ThrowSnowball {

void Snowball::Awake() { _rigidbody = GetComponent<Rigidbody>(); }

void Snowball::SetColor(Color color) {
    if (!_mesh) {
        Log::E("Snowball.SetColor", "no mesh in " + gameObject()->name());
        return;
    }
    if (auto m = _mesh->material()) m->setColor(color);
}

void Snowball::Throw(Vector3 direction, Player* thrower, std::function<void(Player*)> callback) {
    _successCallback = std::move(callback);
    _thrower = thrower;
    gameObject()->setLayer(LayerMask::NameToLayer("Default"));
    _direction = Vector3(direction.x, 0.0f, direction.z);
    // A direction with almost no horizontal part becomes zero instead of being divided by a tiny
    // length; such a ball gets no speed and waits for the timer.
    _direction = _direction.magnitude() > 1e-5f ? _direction.normalized() : Vector3::zero();
    if (!_rigidbody) {
        Log::E("Snowball.Throw", "no rigid body in " + gameObject()->name());
        return;
    }
    _rigidbody->setIsKinematic(false);
    // Yaw counts from +z: flight along +x gives 90 - 0 = 90 degrees, along +z gives 90 - 90 = 0.
    transform()->setEulerAngles({0.0f, 90.0f - std::atan2(_direction.z, _direction.x) * 57.29578f, 90.0f});
    _rigidbody->setVelocity(_direction * _moveSpeed);
    Invoke("Expire", LIFETIME, [this] { End(nullptr); });
}

void Snowball::OnTriggerEnter(Collider& other) {
    if (!_isEnabled || !_successCallback) return;  // the hand's ball and spent balls hit nothing
    Player* player = other.GetComponentInParent<Player>();
    if (player && player == _thrower.get()) return;
    // Something that is neither a figure nor on the Ground layer is passed through; ground ends
    // the flight as a miss.
    if (!player && other.gameObject()->layer() != LayerMask::NameToLayer("Ground")) return;
    End(player);
}

void Snowball::End(Player* hit) {
    if (!_isEnabled) return;
    // Cleared before the callback runs, so a second touch or a nested call can't report again.
    _isEnabled = false;
    CancelInvoke("Expire");
    auto callback = std::move(_successCallback);
    _successCallback = nullptr;
    if (_burstPrefab) _burstPrefab.Instantiate(transform()->position(), Quaternion::identity());
    Object::Destroy(gameObject());
    if (callback) callback(hit);
}

}  // namespace MiniGame::ThrowSnowball
