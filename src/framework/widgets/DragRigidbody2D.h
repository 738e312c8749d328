#pragma once
// Drag a 2D body with the mouse or the first finger: a kinematic dragger on a spring pulls the
// grabbed body towards the pointer, with extra drag while held so it does not swing wildly.
#include "engine/core/Component.h"

namespace engine {
class Rigidbody2D;
class SpringJoint2D;
class Camera;
}  // namespace engine

namespace org::quorvel::framework::widgets {

class DragRigidbody2D : public engine::Component {
public:
    float dampingRatio = 5.0f;
    float frequency = 2.5f;
    float drag = 10.0f;
    float angularDrag = 5.0f;
    engine::SpringJoint2D* springJoint = nullptr;

    bool IsDragging() const { return _held != nullptr; }

    void Update() override;
    void OnDestroy() override;

private:
    engine::Camera* ViewCamera() const;
    void Grab(engine::Rigidbody2D* body, engine::Vector2 point);
    void Release();

    engine::Rigidbody2D* _held = nullptr;
    engine::Ref<engine::Rigidbody2D> _heldRef;
    float _oldDrag = 0.0f, _oldAngularDrag = 0.0f;
};

}  // namespace org::quorvel::framework::widgets
