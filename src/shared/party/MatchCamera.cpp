/*
 * Finds the camera placement that shows a set of world points inside the free part of the screen.
 * The points are reduced to slopes, x and y over depth, which a field of view and a lens shift
 * turn into pixels that are tested against the free area. FitDolly and FitZoom each run a halving
 * search over that one test, varying distance or field of view, and FitView picks between them.
 * MatchCamera captures the authored pose on its first fit, starts each later fit from it, and
 * refits when the screen version, the match area or the score-or-lives state differs from what it
 * last recorded.
 */
#include "shared/party/MatchCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "shared/party/CornerBlocks.h"
#include "shared/party/SeatControls.h"

using namespace engine;

namespace content::party {
namespace {

// A figure with its hair, ears or hat and the seat-coloured pad it stands on.
constexpr float kFigureHalfWidth = 0.7f;
constexpr float kNear = 0.3f;
constexpr int kSteps = 40;

// Camera-space x over depth and y over depth of each point, or false when one is behind.
bool Slopes(const ViewPose& pose, const std::vector<Vector3>& points, std::vector<Vector2>& out) {
    // The inverse rotation takes world offsets into camera space, where z is the depth along the
    // view.
    const Quaternion inv = Quaternion::Inverse(pose.rotation);
    out.clear();
    for (const Vector3& p : points) {
        const Vector3 v = inv * (p - pose.position);
        // One point nearer than kNear fails the whole set, which also keeps the divisions below
        // away from zero depth. The slopes gathered so far stay in out, so callers use them only
        // on true.
        if (v.z < kNear) return false;
        out.push_back({v.x / v.z, v.y / v.z});
    }
    return true;
}

// Normalized device point of slope s for a view whose half-height tangent is t.
Vector2 Ndc(Vector2 s, float t, float aspect) { return {s.x / (t * aspect), s.y / t}; }

// Maps -1..1 onto 0..size: an x of 0.5 on a 1920 wide screen gives 1.5 * 0.5 * 1920 = 1440.
Vector2 ToPixels(Vector2 ndc, float w, float h) { return {(ndc.x + 1.0f) * 0.5f * w, (ndc.y + 1.0f) * 0.5f * h}; }

// With the picture's box centred on the free area's centre: does every point land in it? The
// first `ground` slopes are the play space's, which only the blocks must not cover.
bool Holds(const std::vector<Vector2>& slopes, std::size_t ground, float t, const FreeArea& free, Vector2& shift) {
    // Divides by the height, which FitView has already checked to be above zero.
    const float aspect = free.screenWidth / free.screenHeight;
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Vector2& s : slopes) {
        const Vector2 n = Ndc(s, t, aspect);
        lo = {std::min(lo.x, n.x), std::min(lo.y, n.y)};
        hi = {std::max(hi.x, n.x), std::max(hi.y, n.y)};
    }
    const Vector2 c = free.area.center();
    // The free area's centre goes from pixels to device units, the reverse of ToPixels: x 1152 of
    // 1920 becomes 0.2.
    const Vector2 target{c.x / free.screenWidth * 2.0f - 1.0f, c.y / free.screenHeight * 2.0f - 1.0f};
    // Written before the point tests, so the caller gets the centring shift even when the result
    // is false.
    shift = {target.x - (lo.x + hi.x) * 0.5f, target.y - (lo.y + hi.y) * 0.5f};
    const std::span<const Rect> all(free.covers);
    // Clamped because an area from OpenFreeArea has no covers, and first(4) on an empty span would
    // be out of range.
    const std::span<const Rect> blocks = all.first(std::min<std::size_t>(all.size(), 4));
    for (std::size_t i = 0; i < slopes.size(); ++i) {
        const Vector2 n = Ndc(slopes[i], t, aspect);
        if (!InFreeArea(ToPixels({n.x + shift.x, n.y + shift.y}, free.screenWidth, free.screenHeight), free.area,
                        i < ground ? blocks : all, free.clearance))
            return false;
    }
    return true;
}

// Half the picture's height at depth 1; 90 degrees gives tan 45 = 1.
float HalfTangent(float fovDegrees) { return std::tan(fovDegrees * 0.5f * Mathf::Deg2Rad); }

// Slides the camera along its own view axis, a positive back being away from the points, and
// halves the range down to the closest distance that holds. The halving relies on a distance that
// holds still holding further back.
ViewFit FitDolly(const ViewPose& from, const FreeArea& free, const std::vector<Vector3>& points, std::size_t ground) {
    const Vector3 forward = from.rotation * Vector3::forward();
    Vector3 centre = Vector3::zero();
    for (const Vector3& p : points) centre = centre + p;
    centre = centre * (1.0f / static_cast<float>(points.size()));
    // The search range scales with this depth: points centred 10 units ahead are tried from 4
    // units closer to 80 units back. The floor of 1 keeps the range open when the centre is beside
    // or behind the camera.
    const float depth = std::max(1.0f, Vector3::Dot(centre - from.position, forward));
    const float t = HalfTangent(from.fieldOfView);
    std::vector<Vector2> slopes;
    Vector2 shift;
    auto holdsAt = [&](float back, Vector2& s) {
        ViewPose p = from;
        p.position = from.position - forward * back;
        return Slopes(p, points, slopes) && Holds(slopes, ground, t, free, s);
    };
    // Closing in is bounded so a wide screen keeps the authored angle's depth.
    float lo = -0.4f * depth, hi = 8.0f * depth;
    ViewFit fit;
    fit.pose = from;
    // If the closest allowed position already holds, hi equals lo and the loop below is skipped.
    if (holdsAt(lo, shift)) {
        hi = lo;
    } else if (!holdsAt(hi, shift)) {
        // Even the furthest position fails, so the camera goes there anyway and fits stays false.
        fit.pose.position = from.position - forward * hi;
        fit.lensShift = shift;
        return fit;
    }
    for (int i = 0; i < kSteps && hi > lo; ++i) {
        const float mid = (lo + hi) * 0.5f;
        // hi stays a distance that passed and lo one that failed, so the result is taken from hi.
        if (holdsAt(mid, shift)) hi = mid;
        else lo = mid;
    }
    // Run again for its shift alone: the last mid tried may have failed and left its own shift
    // behind.
    holdsAt(hi, shift);
    fit.pose.position = from.position - forward * hi;
    fit.lensShift = shift;
    fit.fits = true;
    return fit;
}

// Same search over the field of view, with the camera standing still.
ViewFit FitZoom(const ViewPose& from, const FreeArea& free, const std::vector<Vector3>& points, std::size_t ground) {
    ViewFit fit;
    fit.pose = from;
    std::vector<Vector2> slopes;
    // Slopes don't depend on the field of view, so one pass serves the whole search, and no zoom
    // can rescue a point that is too close or behind.
    if (!Slopes(from, points, slopes)) return fit;
    Vector2 shift;
    // Narrowest field of view that holds every point, between a long lens and a very wide one.
    float lo = 10.0f, hi = 120.0f;
    if (!Holds(slopes, ground, HalfTangent(hi), free, shift)) {
        fit.pose.fieldOfView = hi;
        fit.lensShift = shift;
        return fit;
    }
    for (int i = 0; i < kSteps; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (Holds(slopes, ground, HalfTangent(mid), free, shift)) hi = mid;
        else lo = mid;
    }
    // Brings shift back in line with hi, as the last mid may have been a rejected one.
    Holds(slopes, ground, HalfTangent(hi), free, shift);
    fit.pose.fieldOfView = hi;
    fit.lensShift = shift;
    fit.fits = true;
    return fit;
}

}  // namespace

// Appends to out without clearing it, so calls for several figures add up. Feet at the origin give
// a box 1.4 wide and deep and 2.2 tall.
void AddFigurePoints(std::vector<Vector3>& out, Vector3 feet) {
    for (const float y : {0.0f, FIGURE_HEIGHT})
        for (const float x : {-kFigureHalfWidth, kFigureHalfWidth})
            for (const float z : {-kFigureHalfWidth, kFigureHalfWidth}) out.push_back(feet + Vector3(x, y, z));
}

// Each step adds a floor point and one above it, so 24 segments give 48 points, 15 degrees apart.
std::vector<Vector3> DiscOutline(Vector3 centre, float radius, float height, int segments) {
    std::vector<Vector3> out;
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 p = centre + Vector3(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
        out.push_back(p);
        out.push_back(p + Vector3(0.0f, height, 0.0f));
    }
    return out;
}

std::vector<Vector3> BoxOutline(Vector3 min, Vector3 max, float height, int perEdge) {
    std::vector<Vector3> out;
    const float xs[4] = {min.x, max.x, max.x, min.x}, zs[4] = {min.z, min.z, max.z, max.z};
    for (int e = 0; e < 4; ++e) {
        const int n = (e + 1) % 4;
        // k stops short of perEdge because the end corner is the next edge's first point. With 4
        // per edge, f runs 0, 0.25, 0.5, 0.75, giving 32 points in all without repeating a corner.
        for (int k = 0; k < perEdge; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(perEdge);
            const Vector3 p(xs[e] + (xs[n] - xs[e]) * f, min.y, zs[e] + (zs[n] - zs[e]) * f);
            out.push_back(p);
            out.push_back(p + Vector3(0.0f, height, 0.0f));
        }
    }
    return out;
}

FreeArea CurrentFreeArea(bool scoreOrLives) {
    FreeArea free;
    free.screenWidth = static_cast<float>(Screen::width());
    free.screenHeight = static_cast<float>(Screen::height());
    const float scale = CornerUnitScale(free.screenWidth, free.screenHeight);
    free.area = MatchArea();
    free.covers = MatchCoverRects(free.area, free.screenWidth, free.screenHeight, scoreOrLives);
    // The clearance is given in corner units, and the scale turns it into pixels like the rest of
    // the area.
    free.clearance = CORNER_CLEARANCE * scale;
    return free;
}

bool ProjectPoint(const ViewPose& pose, Vector2 lensShift, float w, float h, Vector3 p, Vector2& out) {
    std::vector<Vector2> slopes;
    // out is left untouched on failure.
    if (!Slopes(pose, {p}, slopes) || h <= 0.0f) return false;
    const Vector2 n = Ndc(slopes[0], HalfTangent(pose.fieldOfView), w / h);
    out = ToPixels({n.x + lensShift.x, n.y + lensShift.y}, w, h);
    return true;
}

FreeArea OpenFreeArea(float width, float height) {
    FreeArea free;
    free.screenWidth = width;
    free.screenHeight = height;
    free.area = Rect(0, 0, width, height);
    free.clearance = CORNER_CLEARANCE * CornerUnitScale(width, height);
    return free;
}

// The play space goes in first because its size is the index where Holds switches from testing the
// blocks to testing all covers. With no points or an empty screen the pose comes back unchanged,
// marked as not fitting.
ViewFit FitView(const ViewPose& from, const FreeArea& free, const FramedPoints& framed, FrameMode mode) {
    std::vector<Vector3> points = framed.playSpace;
    points.insert(points.end(), framed.figures.begin(), framed.figures.end());
    if (points.empty() || free.screenWidth <= 0.0f || free.screenHeight <= 0.0f) return {from, {0.0f, 0.0f}, false};
    const std::size_t ground = framed.playSpace.size();
    return mode == FrameMode::Dolly ? FitDolly(from, free, points, ground) : FitZoom(from, free, points, ground);
}

// Compares against what Fit last recorded, so a settled screen costs no search. Without a blocks
// reference the score strip is assumed, the same default Fit uses.
void MatchCamera::LateUpdate() {
    const CornerBlocksLayout* blocks = _blocks.get();
    if (_captured && Screen::version() == _screenVersion && MatchArea() == _area &&
        (blocks ? blocks->scoreOrLives() : true) == _scoreOrLives)
        return;
    Fit();
}

void MatchCamera::Fit() {
    auto* camera = GetComponent<Camera>();
    // Leaves before anything is captured, so LateUpdate tries again each frame until a camera is
    // there.
    if (!camera) return;
    Transform* t = transform();
    // Every fit starts from the pose the scene was built with: a camera that follows its
    // figures keeps the same view of them, so its field of view holds wherever it goes.
    if (!_captured) {
        // Read once, since Apply writes a lengthened value to this shared setting and a second
        // reading would stack the extensions.
        _authoredShadowDistance = RenderSettings::shadowDistance;
        _authored = {t->position(), t->rotation(), camera->fieldOfView};
        _captured = true;
    }
    _screenVersion = Screen::version();
    _area = MatchArea();
    const CornerBlocksLayout* blocks = _blocks.get();
    _scoreOrLives = blocks ? blocks->scoreOrLives() : true;
    Apply(CurrentFreeArea(_scoreOrLives));
}

void MatchCamera::FitPicture(float width, float height) {
    // Captures the authored pose if needed and records the current screen state, so the next
    // LateUpdate doesn't at once replace the preview framing.
    Fit();
    Apply(OpenFreeArea(width, height));
}

void MatchCamera::Apply(const FreeArea& free) {
    auto* camera = GetComponent<Camera>();
    if (!camera || !_captured) return;
    Transform* t = transform();
    const ViewFit fit = FitView(_authored, free, _points, _mode);
    _fits = fit.fits;
    camera->lensShift = fit.lensShift;
    if (_mode == FrameMode::Dolly) {
        t->setPosition(fit.pose.position);
        // Backing off must not pull the far side of the arena out of the shadows.
        const float back = Vector3::Dot(_authored.position - fit.pose.position, t->forward());
        RenderSettings::shadowDistance = _authoredShadowDistance + std::max(0.0f, back);
    } else {
        // Position is left alone here, as other code moves the camera in this mode.
        camera->fieldOfView = fit.pose.fieldOfView;
    }
}

}  // namespace content::party
