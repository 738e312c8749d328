/*
 * Holds the settings of a spring between two bodies and passes on each edit made through the
 * inline setters. Those setters store the value first and then call Changed(), so it already sees
 * the new setting. Physics2DWorld is a friend and can read the fields and data_ directly.
 */
#pragma once
// Pulls a point of the connected body towards a point of this object's body like a damped spring.
// Without a connected body the joint holds nothing.
#include "engine/core/Component.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

struct Joint2DData;

class SpringJoint2D final : public Component {
public:
    ~SpringJoint2D() override;

    Rigidbody2D* connectedBody() const;
    void setConnectedBody(Rigidbody2D* b);
    Vector2 anchor() const { return anchor_; }
    void setAnchor(Vector2 a) { anchor_ = a; Changed(); }
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vector2 a) { connectedAnchor_ = a; Changed(); }
    float distance() const { return distance_; }
    // Lengths below 0.005 are raised to it, so 0 or -1 is stored as 0.005 while 2 stays 2.
    // autoDistance_ is not touched and starts out true.
    void setDistance(float d) { distance_ = d < 0.005f ? 0.005f : d; Changed(); }
    bool autoConfigureDistance() const { return autoDistance_; }
    void setAutoConfigureDistance(bool v) { autoDistance_ = v; Changed(); }
    float dampingRatio() const { return dampingRatio_; }
    void setDampingRatio(float d) { dampingRatio_ = d; Changed(); }
    float frequency() const { return frequency_; }
    void setFrequency(float f) { frequency_ = f; Changed(); }
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool v) { enableCollision_ = v; Changed(); }
    bool isHolding() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct Physics2DWorld;
    void Changed();
    Ref<Rigidbody2D> connected_;
    Vector2 anchor_, connectedAnchor_;
    // The starting distance_ equals the lower limit in setDistance, so the two should change
    // together.
    float distance_ = 0.005f, dampingRatio_ = 0.0f, frequency_ = 1.0f;
    bool autoDistance_ = true, enableCollision_ = false;
    Joint2DData* data_ = nullptr;
};

}  // namespace engine
