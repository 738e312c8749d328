#pragma once
// Collision shapes. A collider belongs to the nearest Rigidbody on its object or above it;
// without one it is a static body. Triggers report overlaps and never push.
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace engine {

struct ColliderData;

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    // Resistance to rolling and to turning about the contact normal, as a lever arm in units. Round
    // shapes (spheres, capsules) otherwise roll and spin on a floor for nothing.
    float rollingFriction = 0.0f;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool value);
    const PhysicMaterial& material() const { return material_; }
    void setMaterial(const PhysicMaterial& m);
    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    enum class Kind { Box, Sphere, Capsule };
    Kind kind() const { return kind_; }

protected:
    explicit Collider(Kind k) : kind_(k) {}
    // Shape fields changed: rebuild the shape.
    void ShapeChanged();

private:
    friend struct PhysicsWorld;
    Kind kind_;
    bool isTrigger_ = false;
    PhysicMaterial material_;
    ColliderData* data_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) { center_ = c; ShapeChanged(); }
    Vector3 size() const { return size_; }
    void setSize(Vector3 s) { size_ = s; ShapeChanged(); }

private:
    Vector3 center_, size_ = Vector3::one();
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; ShapeChanged(); }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; ShapeChanged(); }
    // End to end, caps included.
    float height() const { return height_; }
    void setHeight(float h) { height_ = h; ShapeChanged(); }
    // Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int d) { direction_ = d < 0 || d > 2 ? 1 : d; ShapeChanged(); }

private:
    Vector3 center_;
    float radius_ = 0.5f, height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
