/*
 * Keeps its own running z angle and writes it over the transform's each frame, leaving x and y as
 * found.
 */
#include "menus/shop/RotationView.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RotationView::Start() { _startAngle = transform()->localEulerAngles().z; }

void RotationView::Update() {
    _startAngle += _rotationSpeed * engine::Time::deltaTime();
    const engine::Vector3 e = transform()->localEulerAngles();
    transform()->setLocalEulerAngles({e.x, e.y, _startAngle});
}
