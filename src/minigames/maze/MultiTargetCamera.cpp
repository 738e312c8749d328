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

// The spread of every target's two hits on the plane, one axis of the camera's frame at a time:
// each hit runs parallel to that side of the view, whose slope is the tangent given.
ProjectionHits Hits(const std::vector<Vector3>& local, float z0, float slopeToMax, float slopeToMin, bool horizontal) {
    float max = -std::numeric_limits<float>::infinity(), min = std::numeric_limits<float>::infinity();
    for (const Vector3& p : local) {
        const float v = horizontal ? p.x : p.y;
        max = std::max(max, v + (z0 - p.z) * slopeToMax);
        min = std::min(min, v - (z0 - p.z) * slopeToMin);
    }
    return {max, min};
}

float Distance(const ProjectionHits& hits, float slopeToMax, float slopeToMin) {
    return (hits.Max - hits.Min) / (slopeToMax + slopeToMin);
}

// Where along one axis the camera stands at this distance: the hits centred in what it sees.
float Centre(const ProjectionHits& hits, float distance, float slopeToMax, float slopeToMin) {
    return (hits.Max + hits.Min) * 0.5f + distance * (slopeToMin - slopeToMax) * 0.5f;
}

// Widens the padded hits so that the two shares of the whole are left over on their sides.
ProjectionHits AddShares(const ProjectionHits& hits, float toMax, float toMin) {
    toMax = std::clamp(toMax, 0.0f, 0.45f);
    toMin = std::clamp(toMin, 0.0f, 0.45f);
    if (toMax == 0.0f && toMin == 0.0f) return hits;
    const float whole = (hits.Max - hits.Min) / (1.0f - toMax - toMin);
    return hits.AddPadding(toMax * whole, toMin * whole);
}

}  // namespace

void MultiTargetCamera::Awake() { _camera = GetComponent<Camera>(); }

void MultiTargetCamera::AddedTarget(GameObject* target) { _targets.emplace_back(target); }

PositionAndRotation MultiTargetCamera::TargetPositionAndRotation(const std::vector<Vector3>& positions, float fieldOfView,
                                                                 float aspect, Vector2 lensShift) const {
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
    // A lens shift slides the picture: the view's sides no longer slope alike (with none, this is
    // the symmetric view and the centre falls midway between the hits).
    const float th = std::tan(h), tv = std::tan(v);
    const float right = th * (1.0f - lensShift.x), left = th * (1.0f + lensShift.x);
    const float up = tv * (1.0f - lensShift.y), down = tv * (1.0f + lensShift.y);
    const ProjectionHits leftRight =
        AddShares(Hits(local, z0, right, left, true).AddPadding(PaddingRight, PaddingLeft), ShareRight, ShareLeft);
    const ProjectionHits topBottom =
        AddShares(Hits(local, z0, up, down, false).AddPadding(PaddingUp, PaddingDown), ShareUp, ShareDown);
    const float distance = std::max(Distance(topBottom, up, down), Distance(leftRight, right, left));
    const Vector3 inFrame(Centre(leftRight, distance, right, left), Centre(topBottom, distance, up, down), z0 - distance);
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
    const PositionAndRotation goal = TargetPositionAndRotation(positions, _camera->fieldOfView, _camera->aspect(), _camera->lensShift);
    transform()->setPosition(SmoothStep(transform()->position(), goal.Position, MoveSmoothTime, Time::deltaTime()));
    transform()->setRotation(goal.Rotation);
}

}  // namespace MiniGame::Maze
