#pragma once
// Joints hold the body on their object to another body (or to the world when none is connected).
// The anchor and axes are in the object's local space; the connected anchor is placed where the
// anchor lies when the joint first takes hold, unless set by hand.
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace engine {

struct JointData;

struct SoftJointLimit {
    float limit = 0.0f;  // degrees
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
};

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody() const;
    void setConnectedBody(Rigidbody* body);
    Vector3 anchor() const { return anchor_; }
    void setAnchor(Vector3 a) { anchor_ = a; Changed(); }
    Vector3 axis() const { return axis_; }
    void setAxis(Vector3 a) { axis_ = a; Changed(); }
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void setAutoConfigureConnectedAnchor(bool v) { autoConfigure_ = v; Changed(); }
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vector3 a) { connectedAnchor_ = a; autoConfigure_ = false; Changed(); }
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool v) { enableCollision_ = v; Changed(); }
    // True while the joint holds in the simulation.
    bool isHolding() const;

    void OnEnable() override;
    void OnDisable() override;

    enum class Kind { Character, Fixed };
    Kind kind() const { return kind_; }

protected:
    explicit Joint(Kind k) : kind_(k) {}
    void Changed();

private:
    friend struct PhysicsWorld;
    Kind kind_;
    Ref<Rigidbody> connected_;
    Vector3 anchor_, axis_ = Vector3::right(), connectedAnchor_;
    bool autoConfigure_ = true, enableCollision_ = false, hasConnected_ = false;
    JointData* data_ = nullptr;
};

// A ball joint with a twist limit about axis and swing limits about swingAxis and the third axis.
class CharacterJoint final : public Joint {
public:
    CharacterJoint() : Joint(Kind::Character) {}
    Vector3 swingAxis() const { return swingAxis_; }
    void setSwingAxis(Vector3 a) { swingAxis_ = a; Changed(); }
    SoftJointLimit lowTwistLimit() const { return lowTwist_; }
    void setLowTwistLimit(SoftJointLimit l) { lowTwist_ = l; Changed(); }
    SoftJointLimit highTwistLimit() const { return highTwist_; }
    void setHighTwistLimit(SoftJointLimit l) { highTwist_ = l; Changed(); }
    SoftJointLimit swing1Limit() const { return swing1_; }
    void setSwing1Limit(SoftJointLimit l) { swing1_ = l; Changed(); }
    SoftJointLimit swing2Limit() const { return swing2_; }
    void setSwing2Limit(SoftJointLimit l) { swing2_ = l; Changed(); }

private:
    friend struct PhysicsWorld;
    Vector3 swingAxis_ = Vector3::up();
    SoftJointLimit lowTwist_{-20.0f}, highTwist_{70.0f}, swing1_{40.0f}, swing2_{40.0f};
};

// Holds the two bodies in their relative placement.
class FixedJoint final : public Joint {
public:
    FixedJoint() : Joint(Kind::Fixed) {}
};

}  // namespace engine
