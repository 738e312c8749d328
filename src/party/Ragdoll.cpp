/*
 * Turns an animated figure into a physical one that keeps its motion. Awake gives the child
 * colliders' objects a PartRagdoll, and while a limb is kinematic its LateUpdate samples how fast
 * the animation turns and moves it. Detach stops the animator, unparents the figure and releases
 * the limbs with either a given force or the last sampled rates.
 */
#include "party/Ragdoll.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "framework/log/Log.h"
#include "party/Player.h"

using namespace engine;

void PartRagdoll::Init() {
    _rigidbody = GetComponent<Rigidbody>();
    if (auto* rb = _rigidbody.get()) {
        rb->setInterpolation(RigidbodyInterpolation::Interpolate);
        rb->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
    }
    _player = GetComponentInParent<Player>();
    const int layer = LayerMask::NameToLayer("OnlyGround");
    if (layer >= 0) gameObject()->setLayer(layer);
    prevRotationBody = transform()->eulerAngles();
    prevPositionBody = transform()->position();
    _hasPrev = true;
}

void PartRagdoll::LateUpdate() {
    // Once physics moves the limb, sampling stops, so the rates stay those of its animated motion.
    if (_isEnabledPhysic) return;
    const float dt = Time::deltaTime();
    const Vector3 rot = transform()->eulerAngles();
    const Vector3 pos = transform()->position();
    // While paused no time passes: keep the last rates instead of dividing by zero.
    if (dt > 0.0f && _hasPrev) {
        // Angles wrap at 360; a step across 0 is a small turn, not a spin of the whole circle.
        subRotationBody = Vector3(Mathf::DeltaAngle(prevRotationBody.x, rot.x), Mathf::DeltaAngle(prevRotationBody.y, rot.y),
                                  Mathf::DeltaAngle(prevRotationBody.z, rot.z)) / dt;
        subPositionBody = (pos - prevPositionBody) / dt;
    }
    prevRotationBody = rot;
    prevPositionBody = pos;
    _hasPrev = true;
}

void PartRagdoll::EnabledPhysic(bool value, Vector3 force) {
    _isEnabledPhysic = value;
    Rigidbody* rb = _rigidbody.get();
    if (!rb) {
        Log::E("error rigBody = " + gameObject()->name());
        return;
    }
    rb->setIsKinematic(!value);
    if (!value) return;
    // A given force replaces the sampled motion, is not capped and sets no spin: a length of 10
    // gives a speed of 10 * 15 * 0.12 = 18.
    if (force.sqrMagnitude() >= 1e-10f) {
        rb->setVelocity(force * SPEED_FACTOR * LINEAR_FACTOR);
        return;
    }
    Vector3 linear = subPositionBody;
    // The cap keeps the direction: a limb sampled at 10 units per second is cut to 8 and leaves at
    // 8 * 15 * 0.12 = 14.4.
    if (linear.magnitude() > MAX_SPEED) linear = linear.normalized() * MAX_SPEED;
    rb->setAngularVelocity(subRotationBody * SPEED_FACTOR);
    rb->setVelocity(linear * SPEED_FACTOR * LINEAR_FACTOR);
}

void Ragdoll::Awake() {
    _animator = GetComponent<Animator>();
    // Starting on the hash of none makes a first request for none do nothing, unless the caller
    // ignores the previous animation.
    _currentAnimation = Animator::StringToHash(ToString(RagdollAnimation::none));
    for (Collider* c : GetComponentsInChildren<Collider>(true)) {
        if (c->gameObject() == gameObject()) continue;
        auto* part = c->gameObject()->GetComponent<PartRagdoll>();
        if (part) continue;  // one limb may carry several colliders
        part = c->gameObject()->AddComponent<PartRagdoll>();
        // Init comes first because EnabledPhysic needs the Rigidbody it looks up.
        part->Init();
        part->EnabledPhysic(false, Vector3::zero());
        _parts.push_back(part);
    }
    // Runs last because Detach walks _parts, which the loop has just filled.
    if (_enabledPhysicOnStart) Detach(Vector3::zero());
}

void Ragdoll::SetAnimation(RagdollAnimation anim, bool ignorePreviousAnimation) {
    SetAnimation(Animator::StringToHash(ToString(anim)), ignorePreviousAnimation);
}

void Ragdoll::SetAnimation(int animHash, bool ignorePreviousAnimation) {
    if (animHash == _currentAnimation && !ignorePreviousAnimation) return;
    _currentAnimation = animHash;
    if (_animator) _animator->SetTrigger(animHash);
}

void Ragdoll::Detach(Vector3 force) {
    _detached = true;
    // An animator left running would go on posing the limbs against the physics.
    if (_animator) _animator->setEnabled(false);
    transform()->SetParent(nullptr, true);
    for (PartRagdoll* p : _parts)
        if (Object::IsValid(p)) p->EnabledPhysic(true, force);
}

void Ragdoll::AddedInHand(Transform* tr) {
    if (!tr) return;
    if (!_handContainerTr) {
        Log::E("Ragdoll.AddedInHand", "no hand attach point in " + gameObject()->name());
        return;
    }
    tr->SetParent(_handContainerTr, false);
    tr->setLocalPosition(Vector3::zero());
    tr->setLocalRotation(Quaternion::identity());
}
