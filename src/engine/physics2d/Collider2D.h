/*
 * Keeps the settings of box and circle shapes, while the simulated fixture sits behind data_,
 * which is null whenever the collider is not registered with the 2D world. OnEnable registers it
 * and OnDisable takes it out. Setters store their value first and then call Changed, which
 * rebuilds the fixture from the stored settings.
 */
#pragma once
// 2D shapes. A collider belongs to the nearest Rigidbody2D on its object or above it; without one
// it is static.
#include "engine/core/Component.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

struct Collider2DData;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool v) { isTrigger_ = v; Changed(); }
    Vector2 offset() const { return offset_; }
    void setOffset(Vector2 o) { offset_ = o; Changed(); }
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vector2 point) const;

    void OnEnable() override;
    void OnDisable() override;
    // A new parent can bring a different owning body, so the collider is attached afresh.
    void OnTransformParentChanged() override { Changed(); }

    enum class Kind { Box, Circle };
    Kind kind() const { return kind_; }

protected:
    explicit Collider2D(Kind k) : kind_(k) {}
    void Changed();

private:
    friend struct Physics2DWorld;
    Kind kind_;
    bool isTrigger_ = false;
    Vector2 offset_;
    Collider2DData* data_ = nullptr;
};

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Kind::Box) {}
    Vector2 size() const { return size_; }
    void setSize(Vector2 s) { size_ = s; Changed(); }

private:
    Vector2 size_{1.0f, 1.0f};
};

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Kind::Circle) {}
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; Changed(); }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
