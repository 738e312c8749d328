// Rigidbody, collider and joint components: settings kept on the component, mirrored into the world.
#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Keeps every setting on the component itself and mirrors it into the physics world, so a
// component can be set up while it has no simulated body. Enabling and disabling hand bodies,
// colliders and joints to the world or take them back. Most setters store the value and then tell
// the world, while velocity, force and pose calls work on the Bullet body directly and fall back
// to the stored value or the Transform without one. The Bullet body's origin is the centre of
// mass, so pose code converts by the com offset in both directions.
PhysicsWorld& W() { return PhysicsWorld::Get(); }
bool Live(const BodyData* b) { return b && b->body && b->inWorld; }
// True implies that b->body exists, so callers dereference it without another check. Forces and
// velocities go only to bodies that pass this test.
bool Dynamic(const Rigidbody* rb, const BodyData* b) { return Live(b) && !rb->isKinematic(); }
}  // namespace

// ---- Rigidbody ----

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (body_) W().RemoveBody(this);
}

void Rigidbody::OnEnable() { W().AddBody(this); }
void Rigidbody::OnDisable() { W().RemoveBody(this); }
void Rigidbody::OnTransformParentChanged() { W().orderDirty = true; }

void Rigidbody::setMass(float m) {
    // Written as a negated comparison so that NaN is rejected too; m <= 0.0f would let it through.
    if (!(m > 0.0f)) {
        Debug::LogError("Rigidbody.mass must be positive on '" + name() + "'");
        return;
    }
    mass_ = m;
    W().BodySettingsChanged(body_);
}

void Rigidbody::setDrag(float d) {
    drag_ = std::max(d, 0.0f);
    W().BodySettingsChanged(body_);
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    W().BodySettingsChanged(body_);
}

void Rigidbody::setSleepThreshold(float e) {
    sleepThreshold_ = std::max(e, 0.0f);
    W().BodySettingsChanged(body_);
}

void Rigidbody::setUseGravity(bool value) {
    if (useGravity_ == value) return;
    useGravity_ = value;
    W().BodySettingsChanged(body_);
    // A sleeping body is not integrated, so without the wake-up it would hang where it is after
    // gravity is switched on.
    if (Live(body_)) body_->body->activate(true);
}

void Rigidbody::setIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    // The flag changes before the world is told, so isKinematic() already gives the new answer
    // during that call.
    isKinematic_ = value;
    W().KinematicChanged(body_);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    W().BodySettingsChanged(body_);
}

void Rigidbody::setFreezeRotation(bool value) {
    int c = static_cast<int>(constraints_);
    int rot = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    // FreezeRotation is 112 (16 + 32 + 64), so clearing it also drops single frozen axes: 18
    // (position X and rotation X) becomes 2, and setting it on 2 gives 114.
    setConstraints(static_cast<RigidbodyConstraints>(value ? c | rot : c & ~rot));
}

void Rigidbody::setInterpolation(RigidbodyInterpolation i) {
    interpolation_ = i;
    // Makes both poses equal so that blending does not start from an outdated previous pose.
    if (body_ && body_->body) body_->prevPose = body_->curPose;
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode m) {
    detection_ = m;
    W().BodySettingsChanged(body_);
}

void Rigidbody::setDetectCollisions(bool value) {
    if (detectCollisions_ == value) return;
    detectCollisions_ = value;
    // Only raises a flag, so several changes in a row can share one later filtering pass.
    W().refilter = true;
}

Vector3 Rigidbody::velocity() const {
    if (Dynamic(this, body_)) return FromBt(body_->body->getLinearVelocity());
    // Without a dynamic body this is the last value given to setVelocity, not a measured speed.
    return velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    velocity_ = v;
    if (!Dynamic(this, body_)) return;
    // The linear factor scales each axis: with (1, 0, 1), a velocity of (3, 4, 0) reaches the body
    // as (3, 0, 0), while velocity_ keeps the 4.
    body_->body->setLinearVelocity(ToBt(v) * body_->body->getLinearFactor());
    // A zero velocity does not wake a sleeping body.
    if (v.sqrMagnitude() > 0.0f) body_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (Dynamic(this, body_)) return FromBt(body_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    float m = w.magnitude();
    // Shortens the vector but keeps its axis: with a limit of 7, a speed of 14 is scaled by 0.5.
    if (m > maxAngularVelocity_ && m > 0.0f) w = w * (maxAngularVelocity_ / m);
    angularVelocity_ = w;
    if (!Dynamic(this, body_)) return;
    body_->body->setAngularVelocity(ToBt(w) * body_->body->getAngularFactor());
    if (w.sqrMagnitude() > 0.0f) body_->body->activate(true);
}

Vector3 Rigidbody::position() const {
    if (!body_ || !body_->body) return transform()->position();
    const btTransform& w = isKinematic_ ? body_->motion.target : body_->body->getWorldTransform();
    // Undoes the centre of mass offset. With com (0, 1, 0) and the body origin at (0, 3, 0), an
    // unrotated body gives (0, 2, 0); turned half round about Z it gives (0, 4, 0).
    return FromBt(w.getOrigin() - w.getBasis() * body_->com);
}

Quaternion Rigidbody::rotation() const {
    if (!body_ || !body_->body) return transform()->rotation();
    const btTransform& w = isKinematic_ ? body_->motion.target : body_->body->getWorldTransform();
    return FromBt(w.getRotation());
}

void Rigidbody::setPosition(Vector3 p) {
    // The Transform has to move first, because PoseOf reads the new pose back from it.
    transform()->setPosition(p);
    if (!body_ || !body_->body) return;
    btTransform pose = PoseOf(transform());
    btTransform bodyPose = pose * btTransform(btQuaternion::getIdentity(), body_->com);
    body_->body->setWorldTransform(bodyPose);
    if (isKinematic_) body_->motion.target = bodyPose;
    else body_->body->setInterpolationWorldTransform(bodyPose);
    // Equal poses make this a jump; otherwise the move would be drawn as a glide from the old
    // place.
    body_->prevPose = body_->curPose = pose;
    // Taken after the write above, so the recorded version already includes this change.
    body_->version = transform()->version();
    // The true argument forces activation, which Bullet otherwise skips for kinematic objects.
    body_->body->activate(true);
}

void Rigidbody::setRotation(Quaternion q) {
    transform()->setRotation(q);
    if (!body_ || !body_->body) return;
    btTransform pose = PoseOf(transform());
    // The turn is about the Transform's origin, so an off-centre centre of mass swings to a new
    // world position.
    btTransform bodyPose = pose * btTransform(btQuaternion::getIdentity(), body_->com);
    body_->body->setWorldTransform(bodyPose);
    if (isKinematic_) body_->motion.target = bodyPose;
    else body_->body->setInterpolationWorldTransform(bodyPose);
    body_->prevPose = body_->curPose = pose;
    body_->version = transform()->version();
    body_->body->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!body_ || !body_->body) return transform()->position();
    const btTransform& w = isKinematic_ ? body_->motion.target : body_->body->getWorldTransform();
    return FromBt(w.getOrigin());
}

// With a body this only records a request, and a second call before it is used replaces the first.
// Without one the Transform moves at once.
void Rigidbody::MovePosition(Vector3 p) {
    if (!body_ || !body_->body) {
        transform()->setPosition(p);
        return;
    }
    body_->moveP = ToBt(p);
    body_->hasMoveP = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!body_ || !body_->body) {
        transform()->setRotation(q);
        return;
    }
    body_->moveR = ToBt(q.normalized());
    body_->hasMoveR = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Dynamic(this, body_)) return;
    btRigidBody* b = body_->body.get();
    btVector3 f = ToBt(force);
    // Bullet divides by mass, so the two mass-independent modes multiply by it first: an
    // acceleration of 10 on mass 2 becomes a force of 20. Forces act over the coming step,
    // impulses change the velocity immediately.
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        case ForceMode::Acceleration: b->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(f * mass_); break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!Dynamic(this, body_)) return;
    btRigidBody* b = body_->body.get();
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Scale by the inertia so the change does not depend on the body's shape.
        btMatrix3x3 r = b->getWorldTransform().getBasis();
        btVector3 inertia = body_->unitInertia * mass_;
        // Read from the right: world axes to body axes, scale by inertia, then back. Unrotated,
        // with unitInertia (1, 2, 3) and mass 2, a torque of (0, 1, 0) becomes (0, 4, 0), which
        // the body's inertia of 4 turns back into a change of 1.
        t = r * (inertia * (r.transpose() * t));
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) b->applyTorque(t);
    else b->applyTorqueImpulse(t);
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (!Dynamic(this, body_)) return;
    btRigidBody* b = body_->body.get();
    btVector3 f = ToBt(force);
    // Only mass is cancelled here, not inertia, so the spin this causes still depends on the
    // body's shape.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    // Bullet wants the lever arm from the centre of mass; a force applied exactly there causes no
    // spin.
    btVector3 rel = ToBt(position) - b->getWorldTransform().getOrigin();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) b->applyForce(f, rel);
    else b->applyImpulse(f, rel);
    b->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (!Live(body_)) return velocity_;
    btRigidBody* b = body_->body.get();
    // Adds the spin's share to the linear velocity: at rest but turning at (0, 0, 2), a point
    // offset by (1, 0, 0) moves at (0, 2, 0).
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getWorldTransform().getOrigin()));
}

void Rigidbody::Sleep() {
    if (!Dynamic(this, body_)) {
        // With no dynamic body the wish is remembered for IsSleeping; a kinematic body clears it
        // instead.
        sleepRequested_ = !isKinematic_;
        return;
    }
    btRigidBody* b = body_->body.get();
    // Both velocities are cleared so that a later wake-up does not resume the old motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    if (Live(body_)) body_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (!Dynamic(this, body_)) return sleepRequested_;
    return body_->body->getActivationState() == ISLAND_SLEEPING;
}

// ---- Collider ----

Collider::~Collider() {
    if (data_) W().RemoveCollider(this);
}

void Collider::OnEnable() { W().AddCollider(this); }
void Collider::OnDisable() { W().RemoveCollider(this); }
void Collider::OnTransformParentChanged() { W().ReHome(this); }

void Collider::setIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    if (!data_) {
        isTrigger_ = value;
        return;
    }
    // A trigger that turns solid (or back) starts its contacts afresh.
    W().RemoveCollider(this);
    // The flag flips between removal and adding, so the world removes the collider under its old
    // kind and registers it under the new one.
    isTrigger_ = value;
    W().AddCollider(this);
}

void Collider::setMaterial(const PhysicMaterial& m) {
    material_ = m;
    ShapeChanged();
}

// Depends on the world's record, so a collider that is not registered reports null even when a
// Rigidbody sits on its object.
Rigidbody* Collider::attachedRigidbody() const { return data_ && data_->owner ? data_->owner->rb : nullptr; }

void Collider::ShapeChanged() { W().ColliderChanged(this); }

// ---- Joint ----

Joint::~Joint() {
    if (data_) W().RemoveJoint(this);
}

Rigidbody* Joint::connectedBody() const { return connected_.get(); }

void Joint::setConnectedBody(Rigidbody* body) {
    connected_ = body;
    // Stored apart from the reference, so a joint that lost its body can be told from one that
    // never had any.
    hasConnected_ = body != nullptr;
    Changed();
}

bool Joint::isHolding() const { return data_ && data_->constraint; }

void Joint::OnEnable() {
    // Only reports the problem; the joint is still registered with the world.
    if (!GetComponent<Rigidbody>()) Debug::LogError("Joint on '" + name() + "' needs a Rigidbody on the same object");
    W().AddJoint(this);
}

void Joint::OnDisable() { W().RemoveJoint(this); }

void Joint::Changed() { W().JointChanged(this); }

}  // namespace engine
