/*
 * Keeps a body's settings as plain fields beside a pointer to its simulation data. The inline
 * getters read only those fields, so they answer even while body_ is null. Both public ways to
 * change the type end in setBodyType, and Physics2DWorld, as a friend, can reach the private state
 * directly.
 */
#pragma once
// A 2D body in the x-y plane; it moves its transform's x, y and rotation about z.
#include "engine/core/Component.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

struct Body2DData;

class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    // False asks for Dynamic whatever the type was, so passing false for a Static body requests
    // Dynamic instead of leaving it alone.
    void setIsKinematic(bool v) { setBodyType(v ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    float mass() const { return mass_; }
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float g);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool v);

    Vector2 velocity() const;
    void setVelocity(Vector2 v);
    // Degrees per second.
    float angularVelocity() const;
    void setAngularVelocity(float w);
    Vector2 position() const;
    // Degrees.
    float rotation() const;
    void MovePosition(Vector2 p);
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // A world point in the body's local space, and back.
    Vector2 GetPoint(Vector2 worldPoint) const;
    Vector2 GetRelativePoint(Vector2 localPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct Physics2DWorld;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f, drag_ = 0.0f, angularDrag_ = 0.05f, gravityScale_ = 1.0f;
    bool freezeRotation_ = false;
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;
    // Null at construction. Body2DData is only declared here, so code that looks inside it needs
    // the full definition.
    Body2DData* body_ = nullptr;
};

}  // namespace engine
