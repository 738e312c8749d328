#pragma once
// Joystick walking, shared by the games where players run around freely: the body slides by a
// fixed amount per physics step in the stick's direction and faces where it walks. Letting go
// stops it at once; this control adds no inertia.
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "party/controls/BaseUserControl.h"

namespace engine {
class Rigidbody;
}

class MoveUserControl : public BaseUserControl {
public:
    float _playerSpeed = 5.0f;
    engine::Vector3 _direction;  // (stick x, 0, stick y), turned by _viewYaw
    // The camera's turn about the vertical, in degrees: a scene viewed from a corner turns the
    // stick with it, so that up on the screen still walks away from the viewer.
    float _viewYaw = 0.0f;

    void SetSpeed(float speed) { _playerSpeed = speed; }
    void SetViewYaw(float degrees) { _viewYaw = degrees; }
    void OnChangeDirection(engine::Vector2 direction) override;

    void Start() override;
    void FixedUpdate() override;

    engine::Vector3 Direction() const { return _direction; }
    float Speed() const { return _playerSpeed; }

    // A fixed distance per step (not the step's real length), so walking speed is authored per step.
    static constexpr float STEP_SECONDS = 0.016f;

private:
    engine::Rigidbody* Body();
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _bodyLooked = false;
};
