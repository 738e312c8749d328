/*
 * Drives two orthographic cameras, whose size is half the view's height, so half the width is size
 * times aspect. The ragdoll camera recomputes its size and midpoint every frame. The fixed-width
 * one takes size and aspect once in Start, and its Update relies on both to keep the view's edges
 * inside the borders.
 */
#include "framework/widgets/Cameras2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::widgets {

namespace {
// A screen without height counts as square, which keeps the divisions by aspect finite.
float Aspect() {
    const float h = static_cast<float>(engine::Screen::height());
    return h > 0.0f ? static_cast<float>(engine::Screen::width()) / h : 1.0f;
}
}  // namespace

float CameraBetween2Ragdolls::SizeFor(float x1, float x2, float aspect, float minSize, float maxSize) {
    // The 7 is spare width, 3.5 units on each side. Ragdolls 14 apart at aspect 0.75 need (14 + 7)
    // * 0.5 / 0.75 = 14.
    return std::clamp((std::fabs(x1 - x2) + 7.0f) * 0.5f / aspect, minSize, maxSize);
}

void CameraBetween2Ragdolls::Start() {
    _minOrthographicSize = 7.0f;
    _maxOrthographicSize = 21.0f;
    if (!_camera) _camera = GetComponent<engine::Camera>();
}

void CameraBetween2Ragdolls::Update() {
    if (!_camera || !ragdoll1 || !ragdoll2) return;
    const float x1 = ragdoll1->position().x, x2 = ragdoll2->position().x;
    _camera->orthographicSize = SizeFor(x1, x2, Aspect(), _minOrthographicSize, _maxOrthographicSize);
    const engine::Vector3 p = transform()->position();
    transform()->setPosition({(x1 + x2) * 0.5f, 0.0f, p.z});
}

void CameraFixedWidth::Start() {
    if (!cam) cam = GetComponent<engine::Camera>();
    if (!cam || !anchorTr) return;
    koef = Aspect();
    // Half the view's width becomes the anchor's distance from x = 0: an anchor at x = -5 with
    // aspect 0.5 gives size 10.
    cam->orthographicSize = std::fabs(anchorTr->position().x) / koef;
    Log::D("cam.orthographicSize = " + std::to_string(cam->orthographicSize));
    const engine::Vector3 p = transform()->position();
    // Raising the centre by one size puts the bottom edge of the view at the anchor's y.
    transform()->setPosition({0.0f, cam->orthographicSize + anchorTr->position().y, p.z});
}

void CameraFixedWidth::Update() {
    if (!cam || !target || !borderLeft || !borderRight || !borderTop || !borderBottom) return;
    const float size = cam->orthographicSize;
    const engine::Vector3 t = target->position();
    // Lower bound first, then the upper: a view wider than the borders sits at the upper one.
    float x = std::max(t.x, borderLeft->position().x + koef * size);
    // The centre stays half a view away from each side: with koef 0.5 and size 10, a right border
    // at 20 stops it at 15.
    x = std::min(x, borderRight->position().x - koef * size);
    float y = std::max(t.y, borderBottom->position().y + size);
    y = std::min(y, borderTop->position().y - size);
    transform()->setPosition({x, y, transform()->position().z});
}

}  // namespace org::quorvel::framework::widgets
