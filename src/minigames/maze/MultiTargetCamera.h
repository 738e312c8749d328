#pragma once
// Keeps every player in view: the camera looks from fixed angles and glides to the point from
// which its view just holds all its targets plus margins on each side.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace MiniGame::Maze {

struct PositionAndRotation {
    PositionAndRotation(engine::Vector3 position, engine::Quaternion rotation) : Position(position), Rotation(rotation) {}
    const engine::Vector3 Position;
    const engine::Quaternion Rotation;
};

struct ProjectionHits {
    ProjectionHits(float max, float min) : Max(max), Min(min) {}
    ProjectionHits AddPadding(float paddingToMax, float paddingToMin) const {
        return {Max + paddingToMax, Min - paddingToMin};
    }
    const float Max;
    const float Min;
};

class MultiTargetCamera : public engine::Component {
public:
    enum class ProjectionEdgeHits { TOP_BOTTOM = 0, LEFT_RIGHT = 1 };

    // Authored: angles in degrees, margins in world units.
    float Pitch = 0.0f, Yaw = 0.0f, Roll = 0.0f;
    float PaddingLeft = 0.0f, PaddingRight = 0.0f, PaddingUp = 0.0f, PaddingDown = 0.0f;
    float MoveSmoothTime = 0.19f;
    // Shares of the picture kept clear on each side beyond the paddings (0 to under 0.5 a side):
    // world-unit paddings alone shrink to nothing on the screen when the targets spread out.
    float ShareLeft = 0.0f, ShareRight = 0.0f, ShareUp = 0.0f, ShareDown = 0.0f;

    void AddedTarget(engine::GameObject* target);
    const std::vector<engine::Ref<engine::GameObject>>& Targets() const { return _targets; }

    // Where the camera would stand to frame these points with this view (vertical field of view
    // in degrees, width over height). A lens shift (normalized device units) slides the picture
    // off the view axis; the camera then stands off centre by as much, so the frame still fills it.
    PositionAndRotation TargetPositionAndRotation(const std::vector<engine::Vector3>& positions, float fieldOfView,
                                                  float aspect, engine::Vector2 lensShift = {0.0f, 0.0f}) const;
    // One frame of critically damped smoothing from rest: the share of the way still left
    // shrinks by the same factor every frame of length dt.
    static engine::Vector3 SmoothStep(engine::Vector3 current, engine::Vector3 target, float smoothTime, float dt);

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Camera* _camera = nullptr;
    std::vector<engine::Ref<engine::GameObject>> _targets;
};

}  // namespace MiniGame::Maze
