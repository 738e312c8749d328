#pragma once
// Frames a match's play space in the part of the screen the corner blocks leave free, at any
// screen shape: the camera keeps its authored angle and either backs off or closes in along its
// view (Dolly) or, for cameras other code moves, widens or narrows its view (Zoom); a lens shift
// then centres the picture on the free area.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace content::party {

enum class FrameMode { Dolly, Zoom };

// The box a figure standing at feet takes up, as its eight corners.
void AddFigurePoints(std::vector<engine::Vector3>& out, engine::Vector3 feet);
// Rings at floor and figure height round a round play space.
std::vector<engine::Vector3> DiscOutline(engine::Vector3 centre, float radius, int segments = 24);
// The edges of a rectangular play space from min to max (x, z) at floor and figure height.
std::vector<engine::Vector3> BoxOutline(engine::Vector3 min, engine::Vector3 max, int perEdge = 4);

struct ViewPose {
    engine::Vector3 position;
    engine::Quaternion rotation;
    float fieldOfView = 40.0f;  // vertical, degrees
};

struct ViewFit {
    ViewPose pose;
    engine::Vector2 lensShift{0.0f, 0.0f};
    bool fits = false;  // every point in the free area
};

struct FreeArea {
    float screenWidth = 0.0f, screenHeight = 0.0f;
    engine::Rect area;
    std::vector<engine::Rect> covers;  // the blocks and the match's buttons
    float clearance = 0.0f;  // pixels
};
// The free area of the current screen.
FreeArea CurrentFreeArea();

// Where a camera with this pose and lens shift draws a world point, in pixels; false when the
// point is behind it.
bool ProjectPoint(const ViewPose& pose, engine::Vector2 lensShift, float screenWidth, float screenHeight, engine::Vector3 p,
                  engine::Vector2& out);

// The largest picture of the points that the free area holds, from this pose.
ViewFit FitView(const ViewPose& from, const FreeArea& free, const std::vector<engine::Vector3>& points, FrameMode mode);

// On the camera: fits on its first frame and again whenever the screen, its safe area or the
// banner changes.
class MatchCamera : public engine::Component {
public:
    // Authored: every point that must be seen clear of the blocks (play space and figures).
    std::vector<engine::Vector3> _points;
    FrameMode _mode = FrameMode::Dolly;

    void LateUpdate() override;
    void Fit();
    bool fits() const { return _fits; }

private:
    bool _captured = false;
    ViewPose _authored;
    float _authoredShadowDistance = 0.0f;
    unsigned _screenVersion = ~0u;
    engine::Rect _area;
    bool _fits = false;
};

}  // namespace content::party
