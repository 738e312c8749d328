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

class CornerBlocksLayout;

enum class FrameMode { Dolly, Zoom };

// The box a figure standing at feet takes up, as its eight corners.
void AddFigurePoints(std::vector<engine::Vector3>& out, engine::Vector3 feet);
// How tall a figure stands, its hair and hat included.
inline constexpr float FIGURE_HEIGHT = 2.2f;
// Rings at floor level and height above it round a round play space (by default, where a
// figure's head gets to).
std::vector<engine::Vector3> DiscOutline(engine::Vector3 centre, float radius, float height = FIGURE_HEIGHT, int segments = 24);
// The edges of a rectangular play space from min to max (x, z) at floor level and height above.
std::vector<engine::Vector3> BoxOutline(engine::Vector3 min, engine::Vector3 max, float height = FIGURE_HEIGHT, int perEdge = 4);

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
    // The four blocks, then the match's buttons: the play space must clear the blocks, the
    // seats' figures everything.
    std::vector<engine::Rect> covers;
    float clearance = 0.0f;  // pixels
};
// The free area of the current screen, with blocks of that kind.
FreeArea CurrentFreeArea(bool scoreOrLives = true);

// Where a camera with this pose and lens shift draws a world point, in pixels; false when the
// point is behind it.
bool ProjectPoint(const ViewPose& pose, engine::Vector2 lensShift, float screenWidth, float screenHeight, engine::Vector3 p,
                  engine::Vector2& out);

// The free area of a picture of this size with nothing drawn over it (a preview).
FreeArea OpenFreeArea(float width, float height);

// What a match camera must show: the outline of the play space and the seats' figures.
struct FramedPoints {
    std::vector<engine::Vector3> playSpace;
    std::vector<engine::Vector3> figures;
};

// The largest picture of the points that the free area holds, from this pose.
ViewFit FitView(const ViewPose& from, const FreeArea& free, const FramedPoints& points, FrameMode mode);

// On the camera: fits on its first frame and again whenever the screen, its safe area or the
// banner changes.
class MatchCamera : public engine::Component {
public:
    // Authored: what must be seen clear of the blocks.
    FramedPoints _points;
    FrameMode _mode = FrameMode::Dolly;
    engine::Ref<CornerBlocksLayout> _blocks;  // the match's blocks; unset: blocks with the strip

    void LateUpdate() override;
    void Fit();
    // Frames the same points for a picture of this size with nothing over it (a preview); the
    // next screen change fits the screen again.
    void FitPicture(float width, float height);
    bool fits() const { return _fits; }

private:
    void Apply(const FreeArea& free);
    bool _captured = false;
    ViewPose _authored;
    float _authoredShadowDistance = 0.0f;
    unsigned _screenVersion = ~0u;
    engine::Rect _area;
    bool _scoreOrLives = true;
    bool _fits = false;
};

}  // namespace content::party
