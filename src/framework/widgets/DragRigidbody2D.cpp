/*
 * Lets the pointer pull a dynamic 2D body through a spring. Update turns the pointer into a world
 * point, and a press hands the first suitable body under it to Grab; while the button stays down
 * the dragger follows the pointer, and letting go calls Release. Grab saves the body's drag values
 * and Release puts them back, so the two must stay paired.
 */
#include "framework/widgets/DragRigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics2d/SpringJoint2D.h"
#include "engine/render/Camera.h"

namespace org::quorvel::framework::widgets {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

// A camera on this object wins over the main one.
engine::Camera* DragRigidbody2D::ViewCamera() const {
    if (auto* own = GetComponent<engine::Camera>()) return own;
    return engine::Camera::main();
}

void DragRigidbody2D::Update() {
    engine::Camera* cam = ViewCamera();
    if (!cam) return;
    const Vector3 m = Input::mousePosition();
    const Vector3 world = cam->ScreenToWorldPoint({m.x, m.y, 0.0f});
    const Vector2 point{world.x, world.y};
    if (Input::GetMouseButtonDown(0)) {
        for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(point)) {
            engine::Rigidbody2D* body = c ? c->attachedRigidbody() : nullptr;
            // Only bodies that move under forces: a spring on a static or kinematic body has nothing to pull.
            if (body && body->bodyType() == engine::RigidbodyType2D::Dynamic) {
                Grab(body, point);
                break;
            }
        }
    }
    if (!_held) return;
    // _held alone cannot tell that the body was destroyed; the Ref can. There is no drag left to
    // restore, so only the held state is cleared.
    if (!_heldRef.get()) {  // the body went away while held
        _held = nullptr;
        return;
    }
    if (Input::GetMouseButton(0)) {
        springJoint->transform()->setPosition({point.x, point.y, 0.0f});
    } else {
        Release();
    }
}

void DragRigidbody2D::Grab(engine::Rigidbody2D* body, Vector2 point) {
    // The dragger is built on the first grab and reused by later ones. It is kinematic, so the
    // spring pulls the body and not the dragger.
    if (!springJoint) {
        engine::GameObject* go = engine::GameObject::Create("Rigidbody2D dragger");
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->setBodyType(engine::RigidbodyType2D::Kinematic);
        springJoint = go->AddComponent<engine::SpringJoint2D>();
    }
    springJoint->transform()->setPosition({point.x, point.y, 0.0f});
    springJoint->setAnchor({0, 0});
    // The connected anchor is in the body's own space, so the spring holds the spot that was
    // pressed, even as the body turns.
    const Vector3 local = body->transform()->InverseTransformPoint({point.x, point.y, 0.0f});
    springJoint->setConnectedAnchor({local.x, local.y});
    springJoint->setDampingRatio(dampingRatio);
    springJoint->setFrequency(frequency);
    springJoint->setEnableCollision(false);
    springJoint->setAutoConfigureDistance(false);
    springJoint->setConnectedBody(body);
    _held = body;
    _heldRef = engine::Ref<engine::Rigidbody2D>(body);
    // Must be read before the held values are set below, or Release would restore those instead.
    _oldDrag = body->drag();
    _oldAngularDrag = body->angularDrag();
    body->setDrag(drag);
    body->setAngularDrag(angularDrag);
}

void DragRigidbody2D::Release() {
    if (engine::Rigidbody2D* body = _heldRef.get()) {
        body->setDrag(_oldDrag);
        body->setAngularDrag(_oldAngularDrag);
    }
    if (springJoint) springJoint->setConnectedBody(nullptr);
    _held = nullptr;
}

// Destroyed in mid-drag, this component still gives the body its own drag back.
void DragRigidbody2D::OnDestroy() {
    if (_held) Release();
}

}  // namespace org::quorvel::framework::widgets
