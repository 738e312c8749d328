// Renderer, Light and Camera components and their registries.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Adding twice has no effect, so a repeated OnEnable is harmless. New entries go to the end, and
// this order decides which untagged camera Camera::main picks.
template <class T> void Register(std::vector<T*>& list, T* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}
// An absent pointer is ignored, so a destructor can call this whether or not OnDisable already
// has.
template <class T> void Unregister(std::vector<T*>& list, T* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
// Never destroyed: components still alive at exit unregister after static destruction.
std::vector<Renderer*>& Renderers() { static auto* v = new std::vector<Renderer*>; return *v; }
std::vector<Light*>& Lights() { static auto* v = new std::vector<Light*>; return *v; }
std::vector<Camera*>& Cameras() { static auto* v = new std::vector<Camera*>; return *v; }
}  // namespace

// ---- Renderer ------------------------------------------------------------------------------

Renderer::~Renderer() { Unregister(Renderers(), this); }
void Renderer::OnEnable() { Register(Renderers(), this); }
void Renderer::OnDisable() { Unregister(Renderers(), this); }
// This is the live list, not a copy: enabling or disabling a renderer while looping over it can
// invalidate the iterators.
const std::vector<Renderer*>& Renderer::all() { return Renderers(); }

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    // Marks the slots as shared again, so the next call to materials() clones them.
    instanced_ = false;
}

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // The method returns a reference, so an empty list needs a null pointer that outlives the
    // call.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.push_back(std::move(m));
    else materials_[0] = std::move(m);
    instanced_ = false;
}

// The first call replaces each non-null slot with a clone, so edits through the result do not
// reach other renderers using the same material. Later calls return the same clones until a shared
// setter clears the flag. Code that only reads should use sharedMaterial(), which makes no copies.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!instanced_) {
        for (auto& m : materials_)
            if (m) {
                auto copy = m->Clone();
                copy->setName(m->name() + " (Instance)");
                m = std::move(copy);
            }
        instanced_ = true;
    }
    return materials_;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& ms = materials();
    return ms.empty() ? nullptr : ms[0];
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    // The given materials count as this renderer's own and are not cloned later.
    instanced_ = true;
}

void Renderer::setMaterial(std::shared_ptr<Material> m) {
    materials();  // the other slots become own copies too
    if (materials_.empty()) materials_.push_back(std::move(m));
    else materials_[0] = std::move(m);
}

Matrix4x4 Renderer::renderMatrix() const { return transform()->localToWorldMatrix(); }

Bounds Renderer::bounds() const {
    Mesh* m = renderMesh();
    // Without a mesh there is no extent to transform, so the box only carries the object's
    // position.
    if (!m) return {transform()->position(), {}};
    return m->bounds().Transformed(renderMatrix());
}

bool Renderer::isVisible() const { return isActiveAndEnabled() && renderMesh() && !materials_.empty(); }

Mesh* MeshRenderer::renderMesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh().get() : nullptr;
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name, Color color, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>(Mesh::Primitive(type));
    go->AddComponent<MeshRenderer>(Material::Create(color));
    return go;
}

// ---- Light ---------------------------------------------------------------------------------

Light::~Light() { Unregister(Lights(), this); }
void Light::OnEnable() { Register(Lights(), this); }
void Light::OnDisable() { Unregister(Lights(), this); }
const std::vector<Light*>& Light::all() { return Lights(); }

// ---- Camera --------------------------------------------------------------------------------

Camera::~Camera() { Unregister(Cameras(), this); }
void Camera::OnEnable() { Register(Cameras(), this); }
void Camera::OnDisable() { Unregister(Cameras(), this); }
const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

// An enabled camera with the tag wins wherever it stands in the list; the first enabled one is
// remembered in case the loop finds none.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// Rounds the edges and not the size, so viewports side by side neither overlap nor leave a gap. At
// a width of 1281, the halves meet at 640.5, which rounds to 641 for both: one is 641 wide, the
// other 640. Clamping comes first, so a rect reaching past the target is cut off at its border.
Rect Camera::pixelRect() const {
    float w = target_ ? static_cast<float>(target_->width()) : static_cast<float>(Screen::width());
    float h = target_ ? static_cast<float>(target_->height()) : static_cast<float>(Screen::height());
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect::MinMax(std::round(x0 * w), std::round(y0 * h), std::round(x1 * w), std::round(y1 * h));
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    Rect r = pixelRect();
    // A viewport of zero height would divide by zero, so it counts as square.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Camera space is right-handed looking down -z, as GL's projection expects.
    Matrix4x4 flip = Matrix4x4::Scale({1, 1, -1});
    Transform* t = transform();
    // The scale is replaced by one, so a scaled object or parent does not stretch the view. After
    // the flip, a point 5 units ahead has z = -5.
    Matrix4x4 world = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
    return flip * world.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // A near plane of 0 would break the perspective depth mapping, and far must lie beyond near or
    // the range has no depth to divide by.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // The size is half the height, so 5 at 16:9 spans -5 to 5 vertically and about -8.89 to
        // 8.89 across.
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    const Matrix4x4 p = Matrix4x4::Perspective(fieldOfView, aspect(), n, f);
    if (lensShift.x == 0.0f && lensShift.y == 0.0f) return p;
    // Applied after the projection, the translation adds the shift times w, and the divide by w
    // leaves the same offset at every depth. A shift of 0.5 moves the picture by a quarter of the
    // viewport.
    return Matrix4x4::Translate({lensShift.x, lensShift.y, 0.0f}) * p;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    // Maps -1..1 to 0..1. The z is the distance along the view direction, negative behind the
    // camera, so callers should check it before trusting x and y.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    // An empty viewport gives 0 on that axis instead of dividing by zero.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    // Unproject onto the plane at depth v.z in front of the camera.
    Matrix4x4 inv = viewProjectionMatrix().inverse();
    // Back from 0..1 to the -1..1 range of the projection; the same x and y at depths -1 and 1
    // give the ends of the line under this point.
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vector3 nearP = inv.MultiplyPoint({nx, ny, -1});
    Vector3 farP = inv.MultiplyPoint({nx, ny, 1});
    Vector3 fwd = transform()->forward();
    Vector3 pos = transform()->position();
    // The depths of both ends along the view axis, so v.z can be placed between them as a plain
    // distance.
    float dn = Vector3::Dot(nearP - pos, fwd), df = Vector3::Dot(farP - pos, fwd);
    // With both ends at practically the same depth there is nothing to interpolate.
    if (std::fabs(df - dn) < 1e-8f) return nearP;
    // With ends at depths 0.3 and 1000, v.z = 10 gives 9.7 / 999.7, about 0.0097 of the way.
    // Depths outside the clip range extend the line beyond its ends.
    float t = (v.z - dn) / (df - dn);
    return nearP + (farP - nearP) * t;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

// Starts on the near plane and takes its direction from a second point one unit deeper. This
// serves both projections: perspective rays spread out, orthographic ones stay parallel.
Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 a = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    Vector3 b = ViewportToWorldPoint({v.x, v.y, nearClipPlane + 1.0f});
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace engine
