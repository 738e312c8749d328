#pragma once
// Two 2D camera controllers: one keeps two ragdolls in view, zooming out as they part; one keeps
// a fixed world width on any screen shape and follows a target inside four borders.
#include "engine/core/Component.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace org::quorvel::framework::widgets {

class CameraBetween2Ragdolls : public engine::Component {
public:
    engine::Transform* ragdoll1 = nullptr;
    engine::Transform* ragdoll2 = nullptr;
    float _minOrthographicSize = 7.0f;
    float _maxOrthographicSize = 21.0f;
    engine::Camera* _camera = nullptr;

    // The orthographic size for two x positions on a screen of that aspect (width / height).
    static float SizeFor(float x1, float x2, float aspect, float minSize, float maxSize);

    void Start() override;
    void Update() override;
};

class CameraFixedWidth : public engine::Component {
public:
    engine::Transform* anchorTr = nullptr;
    engine::Transform* target = nullptr;
    engine::Transform* borderLeft = nullptr;
    engine::Transform* borderRight = nullptr;
    engine::Transform* borderTop = nullptr;
    engine::Transform* borderBottom = nullptr;
    float koef = 1.0f;  // screen width / height
    engine::Camera* cam = nullptr;

    void Start() override;
    void Update() override;
};

}  // namespace org::quorvel::framework::widgets
