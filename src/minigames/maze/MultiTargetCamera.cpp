#include "minigames/maze/MultiTargetCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace MiniGame::Maze {
namespace {

constexpr float kDeg2Rad = 0.017453292f;
constexpr float kPlaneAhead = 3.0f;

// The spread of every target's two hits on the plane, one axis of the camera's frame at a time.
ProjectionHits Hits(const std::vector<Vector3>& local, float z0, float halfAngle, bool horizontal) {
    float max = -std::numeric_limits<float>::infinity(), min = std::numeric_limits<float>::infinity();
    const float t = std::tan(halfAngle);
    for (const Vector3& p : local) {
        const float d = (z0 - p.z) * t;
        const float v = horizontal ? p.x : p.y;
        max = std::max(max, v + d);
        min = std::min(min, v - d);
    }
    return {max, min};
}

float Distance(const ProjectionHits& hits, float halfAngle) { return (hits.Max - hits.Min) * 0.5f / std::tan(halfAngle); }

}  // namespace

void MultiTargetCamera::Awake() { _camera = GetComponent<Camera>(); }

void MultiTargetCamera::AddedTarget(GameObject* target) { _targets.emplace_back(target); }

PositionAndRotation MultiTargetCamera::TargetPositionAndRotation(const std::vector<Vector3>& positions, float fieldOfView,
                                                                 float aspect) const {
    const float v = fieldOfView * kDeg2Rad * 0.5f;
    const float h = std::atan(std::tan(v) * aspect);
    const Quaternion r = Quaternion::Euler(Pitch, Yaw, Roll);
    const Quaternion inverse = Quaternion::Inverse(r);
    std::vector<Vector3> local;
    local.reserve(positions.size());
    float farthest = -std::numeric_limits<float>::infinity();
    for (const Vector3& p : positions) {
        local.push_back(inverse * p);
        farthest = std::max(farthest, local.back().z);
    }
    const float z0 = farthest + kPlaneAhead;
    const ProjectionHits leftRight = Hits(local, z0, h, true).AddPadding(PaddingRight, PaddingLeft);
    const ProjectionHits topBottom = Hits(local, z0, v, false).AddPadding(PaddingUp, PaddingDown);
    const float distance = std::max(Distance(topBottom, v), Distance(leftRight, h));
    const Vector3 inFrame((leftRight.Min + leftRight.Max) * 0.5f, (topBottom.Max + topBottom.Min) * 0.5f, z0 - distance);
    return {r * inFrame, r};
}

Vector3 MultiTargetCamera::SmoothStep(Vector3 current, Vector3 target, float smoothTime, float dt) {
    const float omega = 2.0f / std::max(smoothTime, 1e-4f);
    const float x = omega * dt;
    const float keep = (1.0f + x) / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    return target + (current - target) * keep;
}

void MultiTargetCamera::LateUpdate() {
    std::vector<Vector3> positions;
    for (const auto& t : _targets)
        if (GameObject* go = t.getEvenIfDying()) positions.push_back(go->transform()->position());
    if (positions.empty() || !_camera) return;
    const PositionAndRotation goal = TargetPositionAndRotation(positions, _camera->fieldOfView, _camera->aspect());
    transform()->setPosition(SmoothStep(transform()->position(), goal.Position, MoveSmoothTime, Time::deltaTime()));
    transform()->setRotation(goal.Rotation);
}

}  // namespace MiniGame::Maze
