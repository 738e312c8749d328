/*
 * Turns finger or device input into the events of a stick and a button. For the stick, both
 * sources meet in ReportAxis, which sends the amplified direction and places the knob. Touch
 * angles start in the block's orientation and are turned to the screen's, while device directions
 * go the other way for the knob. A finger has priority over device input.
 */
#include "party/controls/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void Joystick::Init(Color color) {
    for (auto* g : _images)
        if (g) g->setColor(color);
}

void TapButton::Init(Color color) {
    for (auto* g : _images)
        if (g) g->setColor(color);
}

void Joystick::Start() {
    if (auto* rt = dynamic_cast<ui::RectTransform*>(transform())) _radius = rt->rect().width * 0.5f;
}

void Joystick::OnTouchedBegan(PointerEventData& e) {
    OnDown.Invoke();
    OnTouchedMoved(e);
}

void Joystick::OnTouchedMoved(PointerEventData& e) {
    const Vector2 p = ConvertPosToTransform(e.position);
    const float theta = std::atan2(p.y, p.x);
    const float phi = theta + transform()->eulerAngles().z * 0.017453292f;
    // With radius 100, a block turned 90 degrees and a finger at local (50, 0), d is 0.5 and the
    // axis (0, 0.5). The gain makes that (0, 1.5), clamped to (0, 1), while the knob sits at (50,
    // 0). A zero radius gives no deflection.
    const float d = _radius > 0.0f ? std::min(p.magnitude(), _radius) / _radius : 0.0f;
    ReportAxis({d * std::cos(phi), d * std::sin(phi)}, theta, d);
}

void Joystick::OnTouchedEnded(PointerEventData&) {
    // Listeners get the zero direction before the up event, and the knob returns to the centre.
    ReportAxis({0.0f, 0.0f}, 0.0f, 0.0f);
    OnUp.Invoke();
}

void Joystick::ReportAxis(Vector2 axis, float knobAngle, float d) {
    if (!OnChangeDirection.Empty()) {
        // Clamped per component, so a diagonal reaches (1, 1).
        OnChangeDirection.Invoke({std::clamp(axis.x * DIRECTION_GAIN, -1.0f, 1.0f), std::clamp(axis.y * DIRECTION_GAIN, -1.0f, 1.0f)});
    }
    if (_centerRt) {
        const Vector3 z = _centerRt->localPosition();
        _centerRt->setLocalPosition({std::cos(knobAngle) * d * _radius, std::sin(knobAngle) * d * _radius, z.z});
    }
}

void Joystick::SetDeviceDirection(Vector2 direction) {
    if (_touchPointerId != INVALID_POINTER_ID) return;
    const bool wasOn = _deviceDirection != Vector2(0, 0);
    const bool isOn = direction != Vector2(0, 0);
    // Staying at rest raises nothing, so zero can be fed repeatedly.
    if (!wasOn && !isOn) return;
    if (isOn && !wasOn) OnDown.Invoke();
    if (direction != _deviceDirection) {
        _deviceDirection = direction;
        // The knob shows the push in the block's own orientation, at most on the rim.
        const float turn = transform()->eulerAngles().z * 0.017453292f;
        const float screenAngle = std::atan2(direction.y, direction.x);
        // Dividing by the gain cancels the multiplication in ReportAxis, so a device push of (0.5,
        // 0) is reported as (0.5, 0), not (1, 0).
        ReportAxis(direction / DIRECTION_GAIN, screenAngle - turn, std::min(direction.magnitude(), 1.0f));
    }
    if (!isOn) OnUp.Invoke();
}

void TapButton::SetDevicePressed(bool pressed) {
    // Only a change of state raises an event, so a held key gives a single down.
    if (_touchPointerId != INVALID_POINTER_ID || pressed == _devicePressed) return;
    _devicePressed = pressed;
    if (pressed) OnDown.Invoke();
    else OnUp.Invoke();
}
