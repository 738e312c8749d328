/*
 * Keeps track of the enabled canvases, fits root canvases to the screen and finds the graphics
 * under a screen point. In the screen-space modes one world unit is one pixel, so points pass
 * between screen and world unchanged; a world-space canvas goes through a camera ray instead.
 * Refresh sets up that pixel mapping and has to run before a canvas is walked, whether to update
 * it or to test for hits. The helpers at the end climb the parents to combine group settings or to
 * find the canvas that decides how points are mapped.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/math/Ray.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIWalk.h"

namespace engine::ui {

namespace {
// Holds plain pointers and owns nothing; OnEnable adds a canvas and OnDisable takes it out.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> r;
    return r;
}
}  // namespace

RectTransform* UIBehaviour::rectTransform() const {
    // A separate flag, so that a missing RectTransform is remembered too and the cast is not
    // repeated.
    if (!rtLooked_) {
        rt_ = dynamic_cast<RectTransform*>(transform());
        rtLooked_ = true;
    }
    return rt_;
}

Canvas* UIBehaviour::canvas() const {
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

float CanvasScaler::ComputeScale(int w, int h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // Sizes of zero or less would break the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    if (uiScaleMode == ScaleMode::ShortSide)
        return static_cast<float>(std::min(w, h)) / std::min(referenceResolution.x, referenceResolution.y);
    // Blending logarithms treats growing and shrinking alike. Twice the width and half the height
    // at m = 0.5 give 1 and -1, so the scale stays 1; twice the width alone gives 2 to the power
    // 0.5, about 1.41.
    float lw = std::log2(w / referenceResolution.x);
    float lh = std::log2(h / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.0f, lw + (lh - lw) * m);
}

void Canvas::Awake() {
    if (!rectTransform()) Debug::LogError("Canvas '" + name() + "' needs a RectTransform");
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    EventSystem::current().AddRaycaster(this);
    // Makes the stored version differ from the screen's, so the next Refresh applies its values
    // again.
    screenVersion_ = ~0u;
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    EventSystem::current().RemoveRaycaster(this);
}

// Taking the canvas out of the list twice does no harm, and this way no pointer to a destroyed
// canvas stays there.
void Canvas::OnDestroy() { OnDisable(); }

bool Canvas::isRootCanvas() const {
    // Disabled canvases above do not count, unlike in canvas(), so a nested canvas becomes a root
    // when its parent canvas is disabled.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Camera* Canvas::eventCamera() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (worldCamera) return worldCamera;
    return renderMode == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    if (!rt || renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    float s = scaleFactor_;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        s = scaler->ComputeScale(Screen::width(), Screen::height());
    // Keeps the divisions by s below away from zero.
    if (s <= 1e-4f) s = 1e-4f;
    int w = Screen::width(), h = Screen::height();
    if (s == appliedScale_ && w == appliedW_ && h == appliedH_ && Screen::version() == screenVersion_) return;
    appliedScale_ = s;
    appliedW_ = w;
    appliedH_ = h;
    screenVersion_ = Screen::version();
    scaleFactor_ = s;
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    rt->setLocalScale({s, s, s});
    rt->setLocalRotation(Quaternion::identity());
    // The size is in canvas units: a 1920 by 1080 screen at scale 2 gets 960 by 540, which the
    // local scale brings back to full size. Centred on pixel (960, 540), it covers the screen
    // exactly.
    rt->setSizeDelta({w / s, h / s});
    rt->setAnchoredPosition({w * 0.5f, h * 0.5f});
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Stable, so canvases with the same order stay in the order they were enabled.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvases()) {
        // Comes first because it may change the scale factor handed to the walk.
        c->Refresh();
        auto noop = [](Graphic*, RectTransform*, const UINodeState&, bool) {};
        detail::WalkScale scale(c->scaleFactor());
        detail::Walk(c->transform(), UINodeState{}, noop);
    }
}

// For a world-space canvas, meets the camera ray with the canvas plane. From z = -10 looking along
// +z at a plane at z = 0, denom is 1 and t is 10. On false, world is left unset.
bool Canvas::ScreenToWorld(Vector2 screen, Vector3& world) const {
    if (renderMode != RenderMode::WorldSpace) {
        world = {screen.x, screen.y, 0.0f};
        return true;
    }
    Camera* cam = eventCamera();
    if (!cam) return false;
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0.0f});
    Vector3 n = transform()->forward();
    Vector3 p0 = transform()->position();
    float denom = Vector3::Dot(n, ray.direction);
    // The ray runs along the plane and has no single meeting point.
    if (std::fabs(denom) < 1e-6f) return false;
    float t = Vector3::Dot(p0 - ray.origin, n) / denom;
    // The plane lies behind the start of the ray.
    if (t < 0.0f) return false;
    world = ray.origin + ray.direction * t;
    return true;
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    if (renderMode != RenderMode::WorldSpace) return {world.x, world.y};
    Camera* cam = eventCamera();
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

void Canvas::Raycast(Vector2 screen, std::vector<RaycastResult>& out) {
    if (!isRootCanvas()) return;
    Refresh();
    Vector3 world;
    if (!ScreenToWorld(screen, world)) return;
    int depth = 0;
    Camera* cam = eventCamera();
    auto fn = [&](Graphic* g, RectTransform* rt, const UINodeState& st, bool) {
        // Counted before the filters, so depth is the place in the walk and not among the hits: if
        // only the third graphic is hit, it reports 3.
        ++depth;
        if (!g->raycastTarget || !st.blocksRaycasts) return;
        if (st.clipped && !st.clip.Contains({world.x, world.y})) return;
        // Tested in the graphic's own space, so rotation and scale need no special care.
        Vector3 local = rt->InverseTransformPoint(world);
        if (!g->RaycastLocal({local.x, local.y})) return;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.sortOrder = sortingOrder;
        r.depth = depth;
        r.worldPosition = world;
        r.eventCamera = cam;
        out.push_back(r);
    };
    detail::WalkScale scale(scaleFactor_);
    detail::Walk(transform(), UINodeState{}, fn);
}

bool IsInteractableInGroups(const Component* c) {
    for (Transform* t = c->transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Checked before ignoreParentGroups, so a group that cuts off its parents can still
            // block by itself.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

float GroupAlpha(const Component* c) {
    float a = 1.0f;
    for (Transform* t = c->transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            a *= g->alpha;
            // The group's own alpha counts, but those above do not: 0.8 under a parent of 0.5
            // gives 0.8 here and 0.4 without the flag.
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screen, Camera* cam, Vector2& local) {
    if (!rt) return false;
    Vector3 world{screen.x, screen.y, 0.0f};
    Canvas* canvas = nullptr;
    for (Transform* t = rt->parent() ? const_cast<RectTransform*>(rt) : const_cast<RectTransform*>(rt); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) canvas = c;
    // On other canvases the pixel is already the world point, so only this mode needs the ray.
    if (canvas && canvas->renderMode == RenderMode::WorldSpace) {
        if (!canvas->ScreenToWorld(screen, world)) return false;
    }
    (void)cam;
    Vector3 l = rt->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screen, Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rt, screen, cam, local)) return false;
    Rect r = rt->rect();
    // Edges count as inside, so a point on a border shared by two rectangles is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 WorldCenterToScreen(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // The midpoint of two opposite corners is the centre even when the rectangle is rotated or its
    // pivot is off centre.
    Vector3 centre = (c[0] + c[2]) * 0.5f;
    Canvas* canvas = nullptr;
    for (Transform* t = const_cast<RectTransform*>(rt); t; t = t->parent())
        if (auto* cv = t->gameObject()->GetComponent<Canvas>()) canvas = cv;
    return canvas ? canvas->WorldToScreen(centre) : Vector2{centre.x, centre.y};
}

}  // namespace engine::ui
