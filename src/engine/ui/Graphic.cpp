/*
 * Builds and caches the meshes of UI elements: plain quads, images drawn whole, sliced or partly
 * filled, and raw textures. GetMesh rebuilds only when something the mesh depends on has changed,
 * by letting OnPopulateMesh append vertices for the current rectangle. Image first fits its
 * drawing rectangle, then hands it to Simple, Sliced or Filled by type. Images without a sprite
 * can have rounded corners, described by the local and shape values on each vertex. The tint is
 * worked out from the clock whenever it is asked for and leaves the mesh alone.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

UIVertex MakeVertex(Vector2 pos, Vector2 uv, Color32 c) {
    UIVertex v;
    v.position = pos;
    v.uv = uv;
    v.color = c;
    return v;
}

// The corners must go round the outline in order, as the two triangles share the diagonal from
// q[0] to q[2].
void VertexHelper::AddQuad(const UIVertex q[4]) {
    std::uint32_t a = AddVert(q[0]), b = AddVert(q[1]), c = AddVert(q[2]), d = AddVert(q[3]);
    AddTriangle(a, b, c);
    AddTriangle(c, d, a);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Starting from the tint of this moment lets a new fade take over from a running one without a
    // jump. It must be read before the fields below are overwritten.
    Color from = tint();
    if (!useAlpha) target.a = from.a;
    tintFrom_ = from;
    tintTo_ = target;
    tintStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    // Zero makes tint() return the target at once and avoids a division by zero.
    tintDuration_ = duration > 0.0f ? duration : 0.0f;
}

Color Graphic::tint() const {
    if (tintDuration_ <= 0.0f) return tintTo_;
    float t = (Time::unscaledTime() - tintStart_) / tintDuration_;
    return Color::Lerp(tintFrom_, tintTo_, t);
}

std::shared_ptr<Texture> Graphic::mainTexture() const { return Texture2D::white(); }

const VertexHelper& Graphic::GetMesh() {
    RectTransform* rt = rectTransform();
    unsigned lv = rt ? rt->layoutVersion() : 0;
    // Besides an explicit request, a new layout version, another RectTransform or the subclass's
    // own MeshStale forces a rebuild.
    if (meshDirty_ || lv != meshLayoutVersion_ || meshRect_ != rt || MeshStale()) {
        mesh_.Clear();
        mesh_.textureRanges.clear();
        // Without a RectTransform the mesh stays empty, so overrides may use rectTransform()
        // unchecked.
        if (rt) OnPopulateMesh(mesh_);
        meshDirty_ = false;
        // Read again, so that a layout change made while populating does not cause another
        // rebuild.
        meshLayoutVersion_ = rt ? rt->layoutVersion() : 0;
        meshRect_ = rt;
    }
    return mesh_;
}

bool Graphic::RaycastLocal(Vector2 p) {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Rect r = rt->rect();
    // The full rectangle counts, edges included, whatever is drawn inside it.
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = rectTransform()->rect();
    UIVertex q[4] = {MakeVertex({r.xMin(), r.yMin()}, {0, 0}), MakeVertex({r.xMin(), r.yMax()}, {0, 1}),
                     MakeVertex({r.xMax(), r.yMax()}, {1, 1}), MakeVertex({r.xMax(), r.yMin()}, {1, 0})};
    vh.AddQuad(q);
}

// ---- Image ----

void Image::setFillAmount(float v) {
    // Clamped before comparing, so setting 1.2 on a full image does not rebuild the mesh.
    v = Mathf::Clamp01(v);
    if (v == fillAmount_) return;
    fillAmount_ = v;
    SetVerticesDirty();
}

std::shared_ptr<Texture> Image::mainTexture() const {
    if (sprite_ && sprite_->texture()) return sprite_->texture();
    return Texture2D::white();
}

Vector2 Image::NativeSize() const {
    if (sprite_) return sprite_->rect().size();
    RectTransform* rt = rectTransform();
    return rt ? rt->rect().size() : Vector2{};
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = rectTransform()) {
        Vector2 s = NativeSize();
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.x);
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.y);
    }
}

// Fits the sprite's proportions inside the rectangle and centres it. A 2:1 sprite in a 100 x 100
// rectangle is wider than its space, so it gets height 50 and starts 25 up; a narrower one keeps
// the height and is centred sideways.
Rect Image::DrawingRect() const {
    Rect r = rectTransform()->rect();
    if (!preserveAspect_ || !sprite_ || sprite_->rect().height <= 0 || r.height <= 0) return r;
    float spriteAspect = sprite_->rect().width / sprite_->rect().height;
    float rectAspect = r.width / r.height;
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
    float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
}

namespace {

// A vertex at p inside r, with uv and distance-field coordinates interpolated from r.
UIVertex At(Vector2 p, const Rect& r, const Rect& uv, const Vector4& shape) {
    float u = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
    float v = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
    UIVertex out = MakeVertex(p, {uv.x + u * uv.width, uv.y + v * uv.height});
    // Measured from the centre of r, not of the quad being drawn; Filled has to correct this for
    // its rounded bars.
    out.local = p - r.center();
    out.shape = shape;
    return out;
}

// quad is the part to draw and full the whole image, so a partial quad shows a cut-off texture,
// not a squeezed one.
void AddRect(VertexHelper& vh, Rect quad, const Rect& full, const Rect& uv, const Vector4& shape) {
    UIVertex q[4] = {At({quad.xMin(), quad.yMin()}, full, uv, shape), At({quad.xMin(), quad.yMax()}, full, uv, shape),
                     At({quad.xMax(), quad.yMax()}, full, uv, shape), At({quad.xMax(), quad.yMin()}, full, uv, shape)};
    vh.AddQuad(q);
}

// Where a ray from c at angle a (radians) leaves r.
Vector2 ExitPoint(Vector2 c, float a, const Rect& r) {
    Vector2 d{std::cos(a), std::sin(a)};
    // The nearest side in the ray's direction wins. From the centre of a 100 x 100 rectangle an
    // angle of 0 gives t = 50.
    float t = 1e30f;
    // The tolerance matters when c lies on a side: the cosine of 90 degrees comes out as a tiny
    // negative number, and without it the left side would stop the ray at length 0.
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (t > 1e29f || t < 0.0f) t = 0.0f;
    return c + d * t;
}

// A fan from c sweeping from angle start by sweep (degrees, negative = clockwise).
void RadialFan(VertexHelper& vh, Vector2 c, float startDeg, float sweepDeg, const Rect& r, const Rect& uv,
               const Vector4& shape) {
    if (std::fabs(sweepDeg) < 1e-4f) return;
    float dir = sweepDeg < 0 ? -1.0f : 1.0f;
    float total = std::fabs(sweepDeg);
    // along is how many degrees the sweep has travelled when it reaches p, whichever way it turns.
    struct P { float along; Vector2 p; };
    std::vector<P> pts;
    // The outline consists of the two end points and each corner the sweep passes, so the fan
    // follows the rectangle's edge exactly.
    pts.push_back({0.0f, ExitPoint(c, startDeg * Mathf::Deg2Rad, r)});
    pts.push_back({total, ExitPoint(c, (startDeg + sweepDeg) * Mathf::Deg2Rad, r)});
    Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (Vector2 k : corners) {
        Vector2 d = k - c;
        // A fan may pivot on a corner, which then has no direction from c.
        if (d.sqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // fmod keeps the sign of its argument, so 720 is added first to keep it positive.
        // Clockwise from 90, a corner at 45 degrees gives (45 - 90) * -1 = 45.
        float along = std::fmod((a - startDeg) * dir + 720.0f, 360.0f);
        // A corner right at either end would repeat that end point and add an empty triangle.
        if (along > 1e-4f && along < total - 1e-4f) pts.push_back({along, k});
    }
    std::sort(pts.begin(), pts.end(), [](const P& a, const P& b) { return a.along < b.along; });
    std::uint32_t centre = vh.AddVert(At(c, r, uv, shape));
    std::uint32_t prev = vh.AddVert(At(pts[0].p, r, uv, shape));
    for (std::size_t i = 1; i < pts.size(); ++i) {
        std::uint32_t cur = vh.AddVert(At(pts[i].p, r, uv, shape));
        // Swapping two vertices for clockwise sweeps gives fans the same winding in both
        // directions.
        if (dir > 0) vh.AddTriangle(centre, prev, cur);
        else vh.AddTriangle(centre, cur, prev);
        prev = cur;
    }
}

}  // namespace

Vector4 Image::Shape(const Rect& r) const {
    // A set corner radius takes precedence; otherwise roundness is a fraction of the shorter side.
    float radius = cornerRadius_ > 0.0f ? cornerRadius_ : roundness_ * std::min(r.width, r.height);
    if (sprite_ || radius <= 0.0f) return {};
    // Holds half the width, half the height, the radius and a flag that rounding is on. The radius
    // stops at half the shorter side: 200 x 40 with roundness 0.5 gives 100, 50 reduced to 20 in
    // the first two places is not needed, only radius 20.
    return {r.width * 0.5f, r.height * 0.5f, std::min(radius, std::min(r.width, r.height) * 0.5f), 1.0f};
}

void Image::Simple(VertexHelper& vh, Rect r, Rect uv) {
    Vector4 shape = Shape(r);
    AddRect(vh, r, r, uv, shape);
}

void Image::Sliced(VertexHelper& vh, Rect r) {
    if (!sprite_ || !sprite_->hasBorder()) { Simple(vh, r, sprite_ ? sprite_->uvRect() : Rect{0, 0, 1, 1}); return; }
    Vector4 b = sprite_->border();
    // A multiplier of 2 halves the borders; one near zero or negative counts as 1.
    float k = pixelsPerUnitMultiplier > 1e-4f ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
    float l = b.x * k, bo = b.y * k, rr = b.z * k, t = b.w * k;
    // Borders larger than the rectangle shrink together.
    if (l + rr > r.width && l + rr > 0) { float s = r.width / (l + rr); l *= s; rr *= s; }
    // For example, borders of 30 and 10 in a height of 20 are halved to 15 and 5, which keeps
    // their proportion.
    if (bo + t > r.height && bo + t > 0) { float s = r.height / (bo + t); bo *= s; t *= s; }
    Rect outer = sprite_->uvRect();
    Vector4 inner = sprite_->innerUV();
    // Four cut lines each way make nine cells. The corners keep their border size, the edges
    // stretch along one axis and the middle along both.
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
    float us[4] = {outer.xMin(), inner.x, inner.z, outer.xMax()};
    float vs[4] = {outer.yMin(), inner.y, inner.w, outer.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // When the borders use up the whole width or height, the middle cells are empty and
            // left out.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            UIVertex q[4] = {MakeVertex({xs[x], ys[y]}, {us[x], vs[y]}), MakeVertex({xs[x], ys[y + 1]}, {us[x], vs[y + 1]}),
                             MakeVertex({xs[x + 1], ys[y + 1]}, {us[x + 1], vs[y + 1]}),
                             MakeVertex({xs[x + 1], ys[y]}, {us[x + 1], vs[y]})};
            vh.AddQuad(q);
        }
}

void Image::Filled(VertexHelper& vh, Rect r, Rect uv) {
    if (fillAmount_ <= 0.0f) return;
    Vector4 shape = Shape(r);
    float f = fillAmount_;
    switch (fillMethod_) {
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            bool hor = fillMethod_ == FillMethod::Horizontal;
            float w = hor ? r.width * f : r.width, h = hor ? r.height : r.height * f;
            // Origin 1 fills from the right or the top, other values from the left or the bottom.
            // A 100 wide image filled to 0.25 from origin 1 covers 75 to 100.
            Rect q = hor ? (fillOrigin_ == 1 ? Rect{r.xMax() - w, r.y, w, h} : Rect{r.x, r.y, w, h})
                         : (fillOrigin_ == 1 ? Rect{r.x, r.yMax() - h, w, h} : Rect{r.x, r.y, w, h});
            if (shape.w > 0.5f) {
                // A drawn rounded bar keeps rounded ends at any fill.
                Vector4 s2 = Shape(q);
                UIVertex v[4] = {At({q.xMin(), q.yMin()}, r, uv, s2), At({q.xMin(), q.yMax()}, r, uv, s2),
                                 At({q.xMax(), q.yMax()}, r, uv, s2), At({q.xMax(), q.yMin()}, r, uv, s2)};
                // s2 describes the shortened bar, so the distances must be taken from its centre
                // instead of that of the full rectangle.
                for (UIVertex& x : v) x.local = x.position - q.center();
                vh.AddQuad(v);
            } else {
                AddRect(vh, q, r, uv, shape);
            }
            return;
        }
        case FillMethod::Radial90: {
            Vector2 c[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
            // For each pivot corner, the lower angle of the quarter turn that faces into the
            // rectangle. Clockwise fills begin at its upper end: from the bottom-left corner, half
            // a fill sweeps from 90 to 45 degrees.
            float lo[4] = {0.0f, -90.0f, 180.0f, 90.0f};
            // Keeps an origin outside 0 to 3 from reading past the tables.
            int o = std::clamp(fillOrigin_, 0, 3);
            float start = fillClockwise_ ? lo[o] + 90.0f : lo[o];
            RadialFan(vh, c[o], start, (fillClockwise_ ? -90.0f : 90.0f) * f, r, uv, shape);
            return;
        }
        case FillMethod::Radial180: {
            Vector2 c[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                            {r.xMax(), r.center().y}};
            // The pivots are the middles of the bottom, left, top and right sides, and each half
            // turn starts at the angle given here: the bottom one covers 0 to 180 degrees.
            float lo[4] = {0.0f, -90.0f, 180.0f, 90.0f};
            int o = std::clamp(fillOrigin_, 0, 3);
            float start = fillClockwise_ ? lo[o] + 180.0f : lo[o];
            RadialFan(vh, c[o], start, (fillClockwise_ ? -180.0f : 180.0f) * f, r, uv, shape);
            return;
        }
        case FillMethod::Radial360: {
            // Origins 0 to 3 start at the bottom, right, top and left. Half a clockwise fill from
            // the top sweeps 90 to -90 degrees and passes the two right-hand corners after 45 and
            // 135 degrees, which gives three triangles.
            float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            int o = std::clamp(fillOrigin_, 0, 3);
            // At a full turn the start and end rays coincide, so a plain quad takes the fan's
            // place.
            if (f >= 1.0f) { AddRect(vh, r, r, uv, shape); return; }
            RadialFan(vh, r.center(), starts[o], (fillClockwise_ ? -360.0f : 360.0f) * f, r, uv, shape);
            return;
        }
    }
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    Rect r = DrawingRect();
    Rect uv = sprite_ ? sprite_->uvRect() : Rect{0, 0, 1, 1};
    switch (type_) {
        case Type::Simple:
        case Type::Tiled: Simple(vh, r, uv); break;
        case Type::Sliced: Sliced(vh, r); break;
        case Type::Filled: Filled(vh, r, uv); break;
    }
}

// ---- RawImage ----

std::shared_ptr<Texture> RawImage::mainTexture() const {
    if (texture_) return texture_;
    return Texture2D::white();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    Rect r = rectTransform()->rect();
    // The empty shape means no rounding, and uvRect_ selects the part of the texture stretched
    // over the rectangle.
    AddRect(vh, r, r, uvRect_, {});
}

}  // namespace engine::ui
