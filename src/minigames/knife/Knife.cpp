/*
 * Takes a thrown knife from release to its end. Throw turns the held, kinematic body into a moving
 * one, and the first Target or other Knife it meets while _isEnabled is set leads to Connect or
 * Drop. Both clear that flag before they run the callback, so later contacts are ignored. The
 * callback may destroy the knife or the target, which is why both methods test validity again
 * before touching them.
 */
#include "minigames/knife/Knife.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "framework/log/Log.h"
#include "framework/sound/SoundsController.h"
#include "minigames/knife/Target.h"

using namespace engine;
using Sounds = org::quorvel::framework::services::SoundsController;
using org::quorvel::framework::services::SoundId;

namespace MiniGame::KnifesHit {

void Knife::Awake() { _rigidbody = GetComponent<Rigidbody>(); }

void Knife::SetColor(Color color) {
    if (!_mesh) {
        Log::E("Knife.SetColor", "no mesh in " + gameObject()->name());
        return;
    }
    if (auto m = _mesh->material()) m->setColor(color);
}

void Knife::Throw(Vector3 direction, std::function<void(bool)> callback) {
    _successCallback = std::move(callback);
    gameObject()->setLayer(LayerMask::NameToLayer("Default"));
    // Dropping y before normalizing keeps the flight level and its speed independent of the
    // input's length: (3, 5, 4) becomes (0.6, 0, 0.8).
    _direction = Vector3(direction.x, 0.0f, direction.z).normalized();
    if (!_rigidbody) {
        Log::E("Knife.Throw", "no rigid body in " + gameObject()->name());
        return;
    }
    // Velocity moves only a dynamic body, so this comes before setVelocity. The yaw below is 0 for
    // a flight along +z and 90 along +x, because the mesh's blade runs along its own +z; the roll
    // of 90 lays the blade flat.
    _rigidbody->setIsKinematic(false);
    // The blade points along the flight.
    transform()->setEulerAngles({0.0f, 90.0f - std::atan2(_direction.z, _direction.x) * 57.29578f, 90.0f});
    _rigidbody->setVelocity(_direction * _moveSpeed);
    Sounds::Play3D(SoundId::KNIFE_THROW, transform());
}

void Knife::OnCollisionEnter(const Collision& collision) {
    if (!_isEnabled) return;
    GameObject* other = collision.gameObject;
    if (!other) return;
    if (auto* target = other->GetComponent<Target>()) {
        // Where the blade met the target's side.
        const Vector3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
        // The contact point is read before this call because Connect moves the knife onto the
        // sticking circle.
        Connect(target);
        ShowEffect(_stickEffect, at);
        if (Object::IsValid(this)) Sounds::Play3D(SoundId::KNIFE_HIT, transform());
    } else if (other->GetComponent<Knife>()) {
        Drop(collision);
    } else {
        Log::E("other = " + other->name());
    }
}

void Knife::Connect(Target* target) {
    _isEnabled = false;
    if (_successCallback) _successCallback(true);
    if (!Object::IsValid(this) || !Object::IsValid(target)) return;
    Transform* tr = transform();
    tr->SetParent(target->transform());
    if (_rigidbody) _rigidbody->setIsKinematic(true);
    // LookAt may also pitch the knife when the two origins differ in height, so the next line
    // keeps just its yaw.
    tr->LookAt(target->transform());
    tr->setLocalEulerAngles({0.0f, tr->localEulerAngles().y, 90.0f});
    Vector3 local = tr->localPosition();
    // With y cleared, the scaled vector lies on a level circle: (3, 2, 4) becomes (3.3, 0, 4.4),
    // which is 5.5 long.
    local.y = 0.0f;
    const Vector3 onCircle = local.normalized() * STUCK_RADIUS;
    tr->setLocalPosition(onCircle);
    Vector3 world = tr->position();
    world.y = WORLD_Y;
    tr->setPosition(world);
}

void Knife::ShowEffect(const Prefab& effect, Vector3 at) const {
    if (effect) effect.Instantiate(at, Quaternion::identity());
}

Vector3 Knife::VelocityAfter(const Collision& collision) const {
    const Vector3 v = _rigidbody->velocity();
    // Contacts are reported before the solver pushes the bodies apart, so the knife still has its
    // flight velocity here; and flat blades meet along their thin side, so the contact normal says
    // little. Rebound away from the other knife, in the horizontal plane.
    if (!collision.transform) return v;
    // Worked case: v is (0, 0, 20) and the other knife lies straight ahead, so n is (0, 0, -1) and
    // approach is -20. With _rebound at 0.4 the result is (0, 0, -8). Motion across n is kept.
    Vector3 away = transform()->position() - collision.transform->position();
    away.y = 0.0f;
    const Vector3 n = away.normalized();
    const float approach = Vector3::Dot(v, n);
    if (n == Vector3::zero() || approach >= 0.0f) return v;
    return v - n * ((1.0f + _rebound) * approach);
}

void Knife::Drop(const Collision& collision) {
    _isEnabled = false;
    if (_successCallback) _successCallback(false);
    if (!Object::IsValid(this)) return;
    ShowEffect(_bounceEffect, collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position());
    Sounds::Play3D(SoundId::KNIFE_BOUNCE, transform());
    gameObject()->setLayer(LayerMask::NameToLayer("OnlyGround"));
    if (_rigidbody) {
        _rigidbody->setUseGravity(true);
        // The random part is subtracted, so each axis loses 0 to 8 and the knife is also pushed
        // downwards.
        _rigidbody->setVelocity(VelocityAfter(collision) -
                                Vector3(8.0f * Random::Range(0.0f, 1.0f), 8.0f * Random::Range(0.0f, 1.0f),
                                        8.0f * Random::Range(0.0f, 1.0f)));
        _rigidbody->setAngularVelocity({40.0f * Random::Range(-1.0f, 1.0f), 40.0f * Random::Range(-1.0f, 1.0f),
                                        40.0f * Random::Range(-1.0f, 1.0f)});
    }
    Object::Destroy(gameObject(), DROP_LIFETIME);
}

}  // namespace MiniGame::KnifesHit
