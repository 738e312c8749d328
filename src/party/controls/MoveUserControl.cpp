/*
 * Turns the last reported stick direction into a displacement and a facing on each physics step.
 * OnChangeDirection stores the direction and picks the ragdoll's animation; FixedUpdate keeps
 * applying it until another one arrives, so a held stick needs no repeated events.
 */
#include "party/controls/MoveUserControl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "party/Ragdoll.h"

using namespace engine;

namespace {
// Compares the squared length, so a vector shorter than 0.00001 counts as zero.
bool IsZero(Vector3 v) { return v.sqrMagnitude() < 1e-10f; }
}  // namespace

void MoveUserControl::Start() { Body(); }

Rigidbody* MoveUserControl::Body() {
    // The body may step before its first frame; look it up then.
    if (!_bodyLooked) {
        _bodyLooked = true;
        _rigidbody = GetComponent<Rigidbody>();
    }
    return _rigidbody.get();
}

void MoveUserControl::OnChangeDirection(Vector2 direction) {
    _direction = Vector3(direction.x, 0.0f, direction.y);
    if (_viewYaw != 0.0f) _direction = Quaternion::Euler(0.0f, _viewYaw, 0.0f) * _direction;
    if (_ragdoll) _ragdoll->SetAnimation(IsZero(_direction) ? RagdollAnimation::stay : RagdollAnimation::run);
}

void MoveUserControl::FixedUpdate() {
    if (IsZero(_direction)) return;
    // A full push at the default speed of 5 moves the body 0.016 * 5 = 0.08 units per step; a half
    // push moves it 0.04.
    const Vector3 step = _direction * (STEP_SECONDS * _playerSpeed);
    const Quaternion facing = Quaternion::LookRotation(Vector3(_direction.x, 0.0f, _direction.z));
    if (Rigidbody* rb = Body()) {
        rb->setPosition(rb->position() + step);
        rb->setRotation(facing);
    } else {
        transform()->setPosition(transform()->position() + step);
        transform()->setRotation(facing);
    }
}
