#pragma once
// A simulated body. Colliders on its object and on child objects without a body of their own
// make up its shape. Kinematic bodies follow their transform; dynamic ones drive it.
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace engine {

struct BodyData;

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
    void setFreezeRotation(bool value);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation i);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode m);
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool value);
    // Mass-normalised kinetic energy below which the body may fall asleep.
    float sleepThreshold() const { return sleepThreshold_; }
    void setSleepThreshold(float e);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float v) { maxAngularVelocity_ = v < 0.0f ? 0.0f : v; }

    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    // Radians per second.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w);

    // The body's pose, which may be ahead of an interpolated transform.
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 worldCenterOfMass() const;

    // Applied in the next physics step: kinematic bodies sweep there, dynamic ones are placed there.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend struct PhysicsWorld;
    float mass_ = 1.0f, drag_ = 0.0f, angularDrag_ = 0.05f, maxAngularVelocity_ = 7.0f, sleepThreshold_ = 0.005f;
    bool useGravity_ = true, isKinematic_ = false, detectCollisions_ = true, sleepRequested_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    // Kept while the body is out of the world, handed over when it enters.
    Vector3 velocity_, angularVelocity_;
    BodyData* body_ = nullptr;
};

}  // namespace engine
