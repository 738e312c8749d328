/*
 * Draws the enabled cameras in depth order into an offscreen screen target or their own textures,
 * runs the overlay passes on top, then resolves and presents the result. For each camera,
 * RenderCamera builds a View, Gather fills the shared item lists, and the drawing takes one of two
 * paths. DrawWhole draws everything again; DrawOverScenery copies back a kept picture of what
 * stands still and draws only what moves over it. The second path relies on the keys and dirty
 * rectangles that say what the screen target and shadow map hold, so whatever draws into either
 * must record where it drew or set the key to 0. GL objects and state that outlives a frame sit in
 * Impl, owned by the single installed server.
 */
#include "engine/render/RenderServer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/PartBatch.h"
#include "engine/render/Scenery.h"
#include "engine/render/ScreenCover.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLState.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/Targets.h"

namespace engine {

namespace {
#include "engine/render/Shaders.inc"

// Owned here as a raw pointer: Install creates the server, Shutdown deletes it, and Camera::Render
// reads it to find the targets.
RenderServer* gServer = nullptr;

// A point lies on the inner side when Dot(n, point) + d is at least 0. n has unit length, so that
// sum is a distance in world units.
struct Plane4 {
    Vector3 n;
    float d;
};

// Frustum planes of a view-projection matrix (pointing inwards).
std::array<Plane4, 6> FrustumPlanes(const Matrix4x4& m) {
    auto row = [&](int r) { return Vector4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Dividing by the normal's length turns the plane's value into a true distance, which
    // BoxInFrustum needs to compare it with a box's reach.
    auto mk = [](Vector4 v) {
        Vector3 n{v.x, v.y, v.z};
        float len = n.magnitude();
        return Plane4{n / len, v.w / len};
    };
    auto add = [](Vector4 a, Vector4 b) { return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; };
    auto sub = [](Vector4 a, Vector4 b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; };
    // A point is in view when each of its clip x, y and z lies between -w and w. x >= -w means (r3
    // + r0) applied to the point is at least 0, which is the left plane; x <= w gives r3 - r0, the
    // right one. The y and z rows work the same way.
    return {mk(add(r3, r0)), mk(sub(r3, r0)), mk(add(r3, r1)), mk(sub(r3, r1)), mk(add(r3, r2)), mk(sub(r3, r2))};
}

// r is how far the box reaches along the plane's normal. With n = (1, 0, 0), d = 5 and an x extent
// of 1, a centre at x = -6.5 gives -1.5, below -1, so the box is out; at -5.5 it gives -0.5 and
// stays. A box near a frustum corner can pass while out of view, which costs a draw but loses
// nothing.
bool BoxInFrustum(const std::array<Plane4, 6>& planes, const Bounds& b) {
    for (const auto& p : planes) {
        float r = std::fabs(p.n.x) * b.extents.x + std::fabs(p.n.y) * b.extents.y + std::fabs(p.n.z) * b.extents.z;
        if (Vector3::Dot(p.n, b.center) + p.d < -r) return false;
    }
    return true;
}

// Round shapes smaller than this on screen (or in the shadow map) are drawn with their coarse
// twin: its facets are under a pixel there, and the software renderer's main thread pays for
// every vertex.
constexpr int kCoarseBelowPixels = 32;

// A sphere 40 pixels across keeps its full mesh, one of 20 gets the coarse twin and one of 10 the
// twin's twin, where those exist. A shape without a twin is drawn in full at any size. The result
// belongs to the mesh passed in, so it must not be deleted.
Mesh* SmallOrFull(Mesh* mesh, int pixels) {
    Mesh* c = pixels < kCoarseBelowPixels ? mesh->coarse() : nullptr;
    if (!c) return mesh;
    // A few pixels across, the coarse twin's own twin.
    Mesh* cc = pixels < kCoarseBelowPixels / 2 ? c->coarse() : nullptr;
    return cc ? cc : c;
}

// Rectangles that do not meet give a width or height of 0 rather than a negative one: x spans
// 0..10 and 20..25 give x = 20, width 0. Callers test for that before setting a scissor.
RectInt Intersect(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Overlap(const RectInt& a, const RectInt& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A right-handed view matrix looking along dir from eye (GL convention, -z forward).
Matrix4x4 LookAlong(Vector3 eye, Vector3 dir) {
    Vector3 f = dir.normalized();
    // Within about 8 degrees of vertical, the cross product with the usual up vector would shrink
    // towards zero and leave no usable right axis, so another up vector takes over.
    Vector3 up = std::fabs(f.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Vector3 r = Vector3::Cross(f, up).normalized();
    Vector3 u = Vector3::Cross(r, f);
    Matrix4x4 v;
    // The last column moves the eye to the origin: each entry is minus the eye's position along
    // that row's axis. The third row is the negated direction, so what lies ahead gets a negative
    // z.
    v.at(0, 0) = r.x; v.at(0, 1) = r.y; v.at(0, 2) = r.z; v.at(0, 3) = -Vector3::Dot(r, eye);
    v.at(1, 0) = u.x; v.at(1, 1) = u.y; v.at(1, 2) = u.z; v.at(1, 3) = -Vector3::Dot(u, eye);
    v.at(2, 0) = -f.x; v.at(2, 1) = -f.y; v.at(2, 2) = -f.z; v.at(2, 3) = Vector3::Dot(f, eye);
    return v;
}


float Prop(const Material& m, const char* name, float def) {
    auto it = m.floats().find(name);
    return it == m.floats().end() ? def : it->second;
}

Color PropColor(const Material& m, const char* name, Color def) {
    auto it = m.colors().find(name);
    return it == m.colors().end() ? def : it->second;
}

Vector3 Rgb(Color c, float k = 1.0f) { return {c.r * k, c.g * k, c.b * k}; }

// The range test comes before the shift because shifting a 32-bit value by 32 or more, or by a
// negative count, is undefined. A mask of 5 (binary 101) shows layers 0 and 2; -1 shows all 32.
bool LayerVisible(int mask, const GameObject* go) {
    int layer = go->layer();
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u);
}
}  // namespace

// State shared by the steps of a frame. The programs, targets and scenery keys live across frames,
// while the item lists are refilled for each camera by Gather and hold raw pointers, so they must
// not be read after renderers or materials change.
struct RenderServer::Impl {
    gl::ShaderProgram toon, unlit, depth, sky;
    unsigned int emptyVao = 0;  // core profile draws need a vertex array even without attributes
    bool programsOk = false;

    // The screen target: single-sample colour texture (what is presented and captured), plus an
    // optional multisampled buffer drawn into and resolved at the end of the frame.
    unsigned int fbo = 0, colorTex = 0, depthRb = 0;
    // msFbo of 0 means there is no multisampled target: cameras and overlays then draw straight
    // into fbo and no resolve is needed.
    unsigned int msFbo = 0, msColorRb = 0, msDepthRb = 0;
    int width = 0, height = 0, samples = 1;
    bool haveFrame = false;

    gl::DepthMap shadow;
    CasterBatch casterBatch;
    PartBatch partBatch;
    std::vector<char> batched;  // per item of the list being drawn: already in a batch

    // The first screen camera's scenery, its shadow map and what it was drawn for.
    gl::Picture sceneryPicture;
    gl::DepthMap sceneryShadow;
    SceneryWatch watch;
    // sceneryKey describes the picture that is stored; lastSceneryKey is what the last split frame
    // asked for. Keeping them apart lets a view return to the stored picture after a few frames of
    // something else.
    std::uint64_t sceneryKey = 0, lastSceneryKey = 0;
    bool sceneryValid = false;
    bool sceneryClaimed = false;  // this frame
    // The screen target and the frame's shadow map hold the scenery of that key except inside
    // these rectangles (texels for the map), drawn over since; 0: anything.
    std::uint64_t screenHolds = 0, shadowHolds = 0;
    std::vector<RectInt> screenDirty, shadowDirty;
    // This frame changed the multisampled screen only inside these rectangles.
    bool resolvePartly = false;
    bool screenDrawnElsewhere = false;  // this frame, by a camera not keeping scenery
    std::vector<RectInt> resolveRects;
    bool keepScenery = true;

    struct Pass {
        int handle;
        int order;
        OverlayPass fn;
    };
    // Kept sorted by order, as the frame runs them front to back.
    std::vector<Pass> passes;
    int nextHandle = 1;

    // One material slot of one renderer as this camera sees it. mesh may be a coarse twin rather
    // than the renderer's own mesh, so bounds and draws go through this pointer.
    struct Item {
        Renderer* r;
        Mesh* mesh;
        Material* mat;
        int submesh;
        Matrix4x4 model;
        float dist;
        RectInt screen;  // pixels it may touch
        std::uint64_t batch = 0;  // what it may share a draw with (see BatchKey); 0 draws alone
    };
    std::vector<Item> opaque, transparent;

    RenderStats* stats = nullptr;

    // The first program that fails to build stops the ones after it. programsOk then stays false,
    // and both RenderFrame and Camera::Render return before they touch the targets.
    bool Init() {
        programsOk = toon.Build("Toon", kMeshVS, kToonFS) && unlit.Build("Unlit", kMeshVS, kUnlitFS) &&
                     depth.Build("ShadowDepth", kDepthVS, kDepthFS) && sky.Build("Sky", kSkyVS, kSkyFS);
        glGenVertexArrays(1, &emptyVao);
        return programsOk;
    }

    // Names are set back to 0 so that a second call deletes nothing twice and EnsureScreen sees
    // there is no target. screenHolds goes too, because a new target holds no scenery to patch.
    void FreeScreen() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colorTex) glDeleteTextures(1, &colorTex);
        if (depthRb) glDeleteRenderbuffers(1, &depthRb);
        if (msFbo) glDeleteFramebuffers(1, &msFbo);
        if (msColorRb) glDeleteRenderbuffers(1, &msColorRb);
        if (msDepthRb) glDeleteRenderbuffers(1, &msDepthRb);
        fbo = colorTex = depthRb = msFbo = msColorRb = msDepthRb = 0;
        width = height = 0;
        screenHolds = 0;
        haveFrame = false;
    }

    // Needs the GL context to be alive still. The validity flag and shadow key are reset along
    // with the textures they describe, so nothing is taken as kept afterwards.
    void FreeAll() {
        FreeScreen();
        shadow.Free();
        casterBatch.Release();
        partBatch.Release();
        sceneryShadow.Free();
        sceneryPicture.Free();
        sceneryValid = false;
        shadowHolds = 0;
        toon.Release();
        unlit.Release();
        depth.Release();
        sky.Release();
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
        emptyVao = 0;
    }

    // Cheap when size and sample count are unchanged, so it can be called each frame. Otherwise
    // all targets are made anew and their contents are lost, which is why FreeScreen clears what
    // is known about them.
    void EnsureScreen(int w, int h, int s) {
        if (w == width && h == height && s == samples && fbo) return;
        FreeScreen();
        width = w;
        height = h;
        samples = s;
        glGenTextures(1, &colorTex);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, colorTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &depthRb);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("RenderServer: screen target incomplete");
        // With more than one sample, drawing goes into renderbuffers and only colour is resolved
        // into the texture at the end of the frame. The depth buffer used for testing is then the
        // multisampled one, not depthRb.
        if (s > 1) {
            glGenRenderbuffers(1, &msColorRb);
            glBindRenderbuffer(GL_RENDERBUFFER, msColorRb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
            glGenRenderbuffers(1, &msDepthRb);
            glBindRenderbuffer(GL_RENDERBUFFER, msDepthRb);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, w, h);
            glGenFramebuffers(1, &msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColorRb);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepthRb);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Debug::LogError("RenderServer: multisampled target incomplete; drawing without it");
                glDeleteFramebuffers(1, &msFbo);
                msFbo = 0;
                samples = 1;
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Whatever means to draw on the screen has to bind this one; colour drawn into fbo directly
    // would be overwritten by the resolve when multisampling is on.
    unsigned int drawFbo() const { return msFbo ? msFbo : fbo; }

    // A light with shadows beats one without whatever their intensity: shadowed at 1 wins over
    // unshadowed at 3. Between equals in that respect the brighter wins, and on a tie the earlier
    // in the list stays. extras then takes the first two other enabled lights in list order, not
    // the brightest two; it is only appended to, so it must come in empty.
    static Light* MainLight(std::vector<Light*>& extras) {
        Light* best = nullptr;
        for (Light* l : Light::all()) {
            if (!l->isActiveAndEnabled()) continue;
            if (!best || (l->shadows != LightShadows::None && best->shadows == LightShadows::None) ||
                ((l->shadows != LightShadows::None) == (best->shadows != LightShadows::None) && l->intensity > best->intensity))
                best = l;
        }
        for (Light* l : Light::all())
            if (l != best && l->isActiveAndEnabled() && extras.size() < 2) extras.push_back(l);
        return best;
    }

    struct ShadowPlan {
        Matrix4x4 lightVP;
        float texel = 0;  // one shadow-map texel, in world units
        int res = 0;
        Vector3 dir;
        std::vector<Renderer*> casters;
    };

    // Fits the shadow map to this camera's view; false when nothing casts into it.
    bool PlanShadows(Camera& cam, Light& light, ShadowPlan& plan) {
        // Shadows stop at the nearer of the far plane and the shadow distance, as a shorter slice
        // gives each texel less ground to cover.
        float far = std::min(cam.farClipPlane, RenderSettings::shadowDistance);
        float near = cam.nearClipPlane;
        if (far <= near) return false;
        // Bounding sphere of the frustum slice that receives shadows.
        Matrix4x4 invVP = (cam.projectionMatrix() * cam.worldToCameraMatrix()).inverse();
        Vector3 corners[8];
        Vector3 camPos = cam.transform()->position(), fwd = cam.transform()->forward();
        int k = 0;
        for (int z = 0; z < 2; ++z)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) {
                    Vector3 nearP = invVP.MultiplyPoint({x * 2.0f - 1, y * 2.0f - 1, -1});
                    Vector3 farP = invVP.MultiplyPoint({x * 2.0f - 1, y * 2.0f - 1, 1});
                    // Each frustum corner is a straight ray from the near to the far plane, and t
                    // is where its depth along the view direction reaches the wanted one. For
                    // planes at 0.3 and 1000 and a shadow distance of 50, t = 49.7 / 999.7, about
                    // 0.05. A ray with no depth of its own falls back to its near point.
                    float dn = Vector3::Dot(nearP - camPos, fwd), df = Vector3::Dot(farP - camPos, fwd);
                    float want = z ? far : near;
                    float t = std::fabs(df - dn) > 1e-6f ? (want - dn) / (df - dn) : 0.0f;
                    corners[k++] = nearP + (farP - nearP) * t;
                }
        Vector3 center;
        for (auto& c : corners) center += c;
        center /= 8.0f;
        // A sphere rather than a box, since its size does not depend on which way the camera
        // faces.
        float radius = 0;
        for (auto& c : corners) radius = std::max(radius, Vector3::Distance(c, center));
        // Rounds up to a sixteenth of a unit: 10.03 becomes 161 / 16 = 10.0625. Tiny rounding
        // differences in the corners then seldom change the texel size.
        radius = std::ceil(radius * 16.0f) / 16.0f;  // steady size while the camera turns

        Vector3 dir = light.transform()->forward();
        int res = std::max(256, RenderSettings::shadowResolution);
        // The map spans the sphere's diameter: a radius of 16 at 2048 texels gives 32 / 2048 =
        // 0.0156 units each.
        const float texelWorld = 2 * radius / res;
        // Snap the centre to whole texels in light space so edges do not shimmer as the camera moves.
        Matrix4x4 lv0 = LookAlong(Vector3::zero(), dir);
        Vector3 lc = lv0.MultiplyPoint3x4(center);
        // With texels of 0.1, a centre at 1.237 moves to 1.2. Only x and y are snapped; z is depth
        // along the light and has no texel grid.
        lc.x = std::floor(lc.x / texelWorld) * texelWorld;
        lc.y = std::floor(lc.y / texelWorld) * texelWorld;
        center = lv0.inverse().MultiplyPoint3x4(lc);

        // Casters may stand outside the sphere towards the light; extend the depth range to them.
        float back = radius;
        plan.casters.clear();
        for (Renderer* r : Renderer::all()) {
            // Renderers set to shadows only pass here, though Gather leaves them out of the
            // camera's own drawing.
            if (r->shadowCastingMode == ShadowCastingMode::Off || !r->isVisible()) continue;
            if (!LayerVisible(light.cullingMask, r->gameObject())) continue;
            Bounds b = r->bounds();
            Vector3 rel = b.center - center;
            float along = Vector3::Dot(rel, dir);
            Vector3 side = rel - dir * along;
            // side is the offset across the light's direction, so this drops casters whose shadow
            // passes beside the sphere. The length of the extents stands for the box's reach in
            // any direction, which may keep a caster too many but drops none that matters.
            if (side.magnitude() > radius + b.extents.magnitude()) continue;
            if (along - b.extents.magnitude() > radius) continue;  // entirely beyond the slice
            // For a radius of 20 and a caster centred 50 units towards the light with a reach of
            // 3, along is -50 and back becomes 53. The eye then stands 53 units before the centre
            // and the depth range runs from 0 to 73, just past the sphere's far side.
            back = std::max(back, -along + b.extents.magnitude());
            plan.casters.push_back(r);
        }
        if (plan.casters.empty()) return false;
        Vector3 eye = center - dir * back;
        Matrix4x4 view = LookAlong(eye, dir);
        Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
        plan.lightVP = proj * view;
        plan.texel = texelWorld;
        plan.res = res;
        plan.dir = dir;
        return true;
    }

    // Draws casters into the map (cleared first when asked); depth keeps the nearest, so the
    // map is the same whatever the casters' order or how they are split between calls.
    void DrawShadowMap(gl::DepthMap& map, const ShadowPlan& plan, const std::vector<Renderer*>& casters, bool clear) {
        map.Ensure(plan.res);
        glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
        glViewport(0, 0, plan.res, plan.res);
        // A camera's drawing may have left a scissor on, and glClear obeys both the scissor and
        // the depth mask. Without these two lines the clear could miss part of the map or all of
        // it.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        if (clear) glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // Both sides of a triangle write depth, so winding does not matter here and mirrored
        // casters need no special care.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth a little away from the light, so that a lit surface does not
        // shadow itself through rounding. It is switched off at the end, or it would shift the
        // camera's own drawing too.
        glPolygonOffset(1.5f, 2.0f);
        depth.Use();
        depth.SetMatrix("uLightVP", plan.lightVP);
        // Small casters in one draw (see PartBatch): however the casters are split between
        // calls, the map comes out the same.
        for (Renderer* r : casters) {
            const Bounds b = r->bounds();
            // Size is judged in shadow-map texels here: a box 1 unit across with texels of 0.05
            // covers 20, so its coarse twin is used even when the object is large on screen.
            Mesh* mesh = SmallOrFull(r->renderMesh(), static_cast<int>(2.0f * std::max({b.extents.x, b.extents.y, b.extents.z}) / plan.texel));
            // Casts the sub-meshes that have a material slot: three sub-meshes with two materials
            // cast the first two. A renderer without materials still casts its first sub-mesh.
            int n = std::max(1, std::min(mesh->subMeshCount(), static_cast<int>(r->sharedMaterials().size())));
            if (mesh->vertices.size() <= kBatchedVertices) {
                casterBatch.Add(*mesh, n, r->renderMatrix());
                continue;
            }
            if (!mesh->BindForDraw()) continue;
            depth.SetMatrix("uModel", r->renderMatrix());
            for (int i = 0; i < n; ++i) {
                mesh->DrawSubmesh(i);
                ++stats->shadowDrawCalls;
                stats->shadowTriangles += mesh->drawnIndexCount(i) / 3;
            }
        }
        if (!casterBatch.empty()) {
            // The batch's positions are in world space already, so a model matrix left over from a
            // large caster would move them twice.
            depth.SetMatrix("uModel", Matrix4x4::identity());
            ++stats->shadowDrawCalls;
            stats->shadowTriangles += casterBatch.triangles();
            casterBatch.Draw();
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // The material whose uniforms the current program holds, so that DrawItems can skip setting
    // them again. Null forces the next item to set its own.
    const Material* lastMat = nullptr;

    // The program must be in use. A program keeps its uniforms between draws, so each property is
    // written even when the material lacks it; otherwise the value of the material before would
    // show through. A property added to the toon shader needs its line and default here.
    void ApplyMaterial(gl::ShaderProgram& p, const Material& m) {
        p.SetColor("_Color", m.color());
        Texture* tex = m.mainTexture().get();
        // A missing texture, or one without a GL name, is replaced by the white one, so a texture
        // left on this unit by an earlier draw is not sampled.
        unsigned int id = tex && tex->glId() ? tex->glId() : Texture2D::white()->glId();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, id);
        Vector2 s = m.mainTextureScale(), o = m.mainTextureOffset();
        p.SetVec4("uTexST", {s.x, s.y, o.x, o.y});
        p.SetFloat("_Clipped", Prop(m, "_Clipped", 0.0f));
        if (&p != &toon) return;
        p.SetFloat("_Steps", Prop(m, "_Steps", 3.0f));
        p.SetFloat("_StpSmooth", Prop(m, "_StpSmooth", 0.04f));
        p.SetFloat("_Segmented", Prop(m, "_Segmented", 1.0f));
        p.SetFloat("_Offset", Prop(m, "_Offset", 0.1f));
        p.SetFloat("_MinLight", Prop(m, "_MinLight", 0.45f));
        p.SetFloat("_MaxLight", Prop(m, "_MaxLight", 0.85f));
        p.SetFloat("_Lumin", Prop(m, "_Lumin", 1.0f));
        p.SetFloat("_AmbientCol", Prop(m, "_AmbientCol", 1.0f));
        p.SetColor("_ShnColor", PropColor(m, "_ShnColor", Color::white()));
        p.SetFloat("_ShnIntense", Prop(m, "_ShnIntense", 0.25f));
        p.SetFloat("_ShnRange", Prop(m, "_ShnRange", 0.3f));
        p.SetFloat("_ShnSmooth", Prop(m, "_ShnSmooth", 0.1f));
        p.SetFloat("_ShnOverlap", Prop(m, "_ShnOverlap", 0.3f));
    }

    // How the first screen camera of a frame uses its kept scenery.
    enum class SceneryUse { None, Draw, Reuse };

    // Everything a kept scenery picture depends on besides the scenery itself.
    struct View;
    // Hashes the values themselves, so any camera movement gives a new key. A setting that
    // SetFrameUniforms or ClearView starts to use must be added here as well, or the kept picture
    // would stay on screen after that setting changes.
    std::uint64_t ViewKey(const View& v) const {
        const Camera& cam = *v.cam;
        const Light* light = v.light;
        const ShadowPlan& plan = v.plan;
        const RectInt& rect = v.whole;
        KeyHash k;
        auto matrix = [&](const Matrix4x4& m) {
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) k << m.at(r, c);
        };
        auto color = [&](Color c) { k << c.r << c.g << c.b << c.a; };
        auto vec = [&](Vector3 v) { k << v.x << v.y << v.z; };
        matrix(v.vp);
        matrix(v.view);
        vec(v.camPos);
        k << rect.x << rect.y << rect.width << rect.height << v.target << width << height << samples << cam.clearFlags;
        color(cam.backgroundColor);
        color(RenderSettings::skyTopColor);
        color(RenderSettings::skyHorizonColor);
        color(RenderSettings::skyGroundColor);
        color(RenderSettings::ambientSkyColor);
        color(RenderSettings::ambientGroundColor);
        k << RenderSettings::ambientIntensity << RenderSettings::fog << RenderSettings::fogStartDistance
          << RenderSettings::fogEndDistance;
        color(RenderSettings::fogColor);
        for (const Light* l : v.extras) {
            vec(l->transform()->forward());
            color(l->color);
            k << l->intensity;
        }
        k << v.extras.size() << v.shadowMode << (light != nullptr);
        if (light) {
            vec(light->transform()->forward());
            color(light->color);
            k << light->intensity << light->shadowStrength << light->shadowBias << light->shadowNormalBias;
        }
        if (v.shadowMode) {
            // This matrix depends on how far casters reach towards the light, moving ones
            // included. A moving caster that pushes the depth range out therefore changes the key,
            // and kept shadow depths are not mixed with depths from another range.
            matrix(plan.lightVP);
            k << plan.res << plan.texel;
        }
        return k.value();
    }

    // Sets both programs and leaves the unlit one in use, so drawing code has to call Use again.
    // Items only change the material, model and shadow mode uniforms after this.
    void SetFrameUniforms(const View& v) {
        const Light* light = v.light;
        const std::vector<Light*>& extras = v.extras;
        const ShadowPlan& plan = v.plan;
        // The uniform points towards the light, hence the minus sign. Without a light the
        // direction is a fixed one and the colour black, which leaves the ambient and extra
        // lights.
        Vector3 lightDir = light ? -light->transform()->forward() : Vector3{0.3f, 0.8f, -0.5f}.normalized();
        Vector3 lightCol = light ? Rgb(light->color, light->intensity) : Vector3{0, 0, 0};
        for (gl::ShaderProgram* p : {&toon, &unlit}) {
            p->Use();
            p->SetMatrix("uViewProj", v.vp);
            p->SetMatrix("uView", v.view);
            p->SetInt("_MainTex", 0);
            // The unlit program gets only the matrices and its texture unit; light, fog and
            // shadows are set for the toon program.
            if (p != &toon) continue;
            p->SetVec3("uCameraPos", v.camPos);
            p->SetVec3("uLightDir", lightDir);
            p->SetVec3("uLightColor", lightCol);
            int ne = static_cast<int>(extras.size());
            p->SetInt("uExtraLights", ne);
            for (int i = 0; i < ne; ++i) {
                std::string d = "uExtraDir[" + std::to_string(i) + "]";
                std::string c = "uExtraColor[" + std::to_string(i) + "]";
                p->SetVec3(d.c_str(), -extras[i]->transform()->forward());
                p->SetVec3(c.c_str(), Rgb(extras[i]->color, extras[i]->intensity));
            }
            p->SetVec3("uAmbientSky", Rgb(RenderSettings::ambientSkyColor, RenderSettings::ambientIntensity));
            p->SetVec3("uAmbientGround", Rgb(RenderSettings::ambientGroundColor, RenderSettings::ambientIntensity));
            p->SetInt("uFog", RenderSettings::fog ? 1 : 0);
            p->SetVec3("uFogColor", Rgb(RenderSettings::fogColor));
            p->SetVec2("uFogRange", {RenderSettings::fogStartDistance, RenderSettings::fogEndDistance});
            // Must match the unit BeginDrawing binds the shadow map to; unit 0 is the material's
            // texture.
            p->SetInt("uShadowMap", 1);
            p->SetInt("uShadowMode", v.shadowMode);
            p->SetMatrix("uShadowVP", plan.lightVP);
            p->SetFloat("uShadowStrength", light ? Mathf::Clamp01(light->shadowStrength) : 0.0f);
            p->SetFloat("uShadowBias", light ? light->shadowBias * 0.01f : 0.0f);
            p->SetFloat("uShadowNormalOffset", NormalOffset(light, plan));
            // A view without a shadow plan has a resolution of 0, and the lower limit of 1 keeps
            // the division valid.
            p->SetVec2("uShadowTexel", {1.0f / std::max(1, plan.res), 1.0f / std::max(1, plan.res)});
        }
    }

    // The shadow-map texels a caster's box can write, with two to spare.
    static RectInt TexelsOf(const Bounds& b, const ShadowPlan& plan) {
        const RectInt all{0, 0, plan.res, plan.res};
        RectInt r = ScreenRectOf(plan.lightVP, b, all);
        // A box covering texels 0..10 both ways grows to -2..12 and is cut to 0..12. The rectangle
        // has to contain whatever the caster writes, as only such rectangles are restored from the
        // scenery's map next frame.
        return Intersect({r.x - 2, r.y - 2, r.width + 4, r.height + 4}, all);
    }

    // With a normal bias of 0.4 and texels of 0.05 the offset is 0.06 units. The shader uniform
    // and the padding in Reshade both come from here, so the redrawn area keeps up with how far
    // shadow lookups are shifted.
    static float NormalOffset(const Light* light, const ShadowPlan& plan) {
        return light ? light->shadowNormalBias * plan.texel * 3.0f : 0.0f;
    }

    // Skybox clears depth alone because DrawSky paints the colour. The Depth and Nothing modes
    // leave earlier colours showing, so RenderCamera does not keep scenery for them: their picture
    // would depend on what was there before.
    void ClearView(Camera& cam, const Matrix4x4& vp) {
        switch (cam.clearFlags) {
            case CameraClearFlags::Skybox:
                gl::Clear(cam.backgroundColor, false, true);
                DrawSky(vp.inverse(), cam.transform()->position());
                break;
            case CameraClearFlags::SolidColor: gl::Clear(cam.backgroundColor, true, true); break;
            case CameraClearFlags::Depth: gl::Clear({}, false, true); break;
            case CameraClearFlags::Nothing: break;
        }
    }

    // Belongs after ClearView, as DrawSky leaves the depth test and culling off. It also turns
    // depth writes back on after a transparent pass in the piece before.
    void OpaqueState() {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    // Changes only blending and depth writes, so it relies on OpaqueState for the depth test and
    // culling. Without depth writes, transparent layers do not hide one another. Alpha adds up as
    // coverage: 0.5 over 0.5 gives 0.75.
    void TransparentState() {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }

    gl::CopyEnd ScreenEnd() const {
        if (msFbo) return {msFbo, msColorRb, msDepthRb, false};
        return {fbo, colorTex, depthRb, true};
    }

    // One camera's drawing of one frame.
    struct View {
        Camera* cam = nullptr;
        unsigned int target = 0;
        RectInt whole;
        Matrix4x4 view, vp;
        Vector3 camPos;
        Light* light = nullptr;
        std::vector<Light*> extras;
        ShadowPlan plan;
        int shadowMode = 0;
        std::vector<RectInt> solid;   // what the overlays paint over opaquely, worth drawing around
        std::vector<RectInt> pieces;  // the view less that
        const ScreenCovers* covers = nullptr;
    };

    // Binds the target over the view and sets the frame's uniforms, with that shadow map.
    void BeginDrawing(const View& v, unsigned int framebuffer, unsigned int shadowTexture) {
        // DrawShadowMap leaves its own framebuffer and viewport bound, so this has to come after
        // it and before any clear or draw of the view.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(v.whole.x, v.whole.y, v.whole.width, v.whole.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.whole.x, v.whole.y, v.whole.width, v.whole.height);
        SetFrameUniforms(v);
        Texture2D::white();  // made before the shadow map is bound, as creation binds textures
        gl::BindTexture(1, v.shadowMode ? shadowTexture : 0);
    }

    // Everything, each open piece getting every item that reaches it, opaque then transparent,
    // so every pixel sees the same sequence of draws as without covers.
    void DrawWhole(View& v) {
        // The shared screen no longer matches the kept picture after this, so its key is dropped
        // and the next scenery frame copies the picture in whole. The flag makes this frame
        // resolve the whole screen.
        if (v.target == drawFbo()) {
            screenHolds = 0;
            screenDrawnElsewhere = true;
        }
        if (v.shadowMode) {
            DrawShadowMap(shadow, v.plan, v.plan.casters, true);
            // The map now holds this view's casters, moving ones included, so patching it from the
            // scenery's map would be wrong.
            shadowHolds = 0;
        }
        BeginDrawing(v, v.target, shadow.texture);
        ClearView(*v.cam, v.vp);
        for (const RectInt& piece : v.pieces) {
            // An item that reaches three pieces is submitted three times, and the scissor lets
            // each pixel through only in its own piece.
            glScissor(piece.x, piece.y, piece.width, piece.height);
            OpaqueState();
            DrawItems(opaque, v.shadowMode, piece);
            TransparentState();
            DrawItems(transparent, v.shadowMode, piece);
        }
    }

    // Splits the items and casters into scenery and what moves, and decides what the kept
    // picture is good for this frame.
    SceneryUse SplitScenery(const View& v, std::vector<Item>& scenery, std::vector<Item>& moving,
                            std::vector<Renderer*>& sceneryCasters, std::vector<Renderer*>& movingCasters) {
        KeyHash k;
        k << ViewKey(v);
        // A renderer with anything transparent is drawn every frame: it blends over what moves.
        auto allOpaque = [](const Renderer& r) {
            for (const auto& m : r.sharedMaterials())
                if (m && m->transparent()) return false;
            return true;
        };
        for (const Item& it : opaque) {
            // A look of 0 means the renderer has not settled and counts as moving. Other looks go
            // into the key, so one scenery object that changes, appears or leaves the view makes
            // the stored picture no longer match.
            const std::uint64_t look = allOpaque(*it.r) ? watch.SettledLook(*it.r) : 0;
            if (look) k << look << it.submesh;
            (look ? scenery : moving).push_back(it);
        }
        // Separates the items from the casters, so a look that ends one list does not hash like
        // one that starts the next. Sub-mesh indices are never negative, so it cannot pass for
        // one.
        k << -1;
        for (Renderer* r : v.plan.casters) {
            const std::uint64_t look = watch.SettledLook(*r);
            if (look) k << look;
            (look ? sceneryCasters : movingCasters).push_back(r);
        }
        const std::uint64_t key = k.value();
        SceneryUse use = SceneryUse::None;
        // With a still view of key A, the first frame draws everything, the second draws and
        // stores the picture and the third reuses it. If the camera leaves for B and comes back, A
        // is reused at once, as sceneryKey still names the stored picture.
        if (!scenery.empty()) {
            if (sceneryValid && key == sceneryKey) use = SceneryUse::Reuse;
            else if (key == lastSceneryKey) use = SceneryUse::Draw;  // held for two frames: worth keeping
        }
        lastSceneryKey = key;
        if (use == SceneryUse::Draw) {
            sceneryValid = sceneryPicture.Ensure(width, height, samples);
            // Without a usable target the frame falls back to DrawWhole, and sceneryKey is left
            // alone because nothing was stored for it.
            if (!sceneryValid) return SceneryUse::None;
            sceneryKey = key;
        }
        return use;
    }

    // Draws the full view and not just the open pieces: covers are not part of the key, so a cover
    // may go away while the picture is in use and what lay under it must be there. Only settled
    // casters go into this shadow map.
    void DrawSceneryPicture(View& v, std::vector<Item>& scenery, const std::vector<Renderer*>& casters) {
        ++stats->sceneryDrawn;
        if (v.shadowMode) DrawShadowMap(sceneryShadow, v.plan, casters, true);
        BeginDrawing(v, sceneryPicture.fbo, sceneryShadow.texture);
        ClearView(*v.cam, v.vp);
        OpaqueState();
        DrawItems(scenery, v.shadowMode, v.whole);
    }

    // The kept picture, then what moves over it.
    void DrawOverScenery(View& v, SceneryUse use, std::vector<Item>& scenery, std::vector<Item>& moving,
                         const std::vector<Renderer*>& movingCasters) {
        stats->sceneryItems += static_cast<int>(scenery.size());
        // This frame's shadow map first, the scenery's and what moves: the renderer's threads
        // fill it while this one copies the picture back.
        if (v.shadowMode) {
            shadow.Ensure(v.plan.res);
            if (use == SceneryUse::Reuse && shadowHolds == sceneryKey)
                for (const RectInt& r : MergeRects(shadowDirty)) gl::CopyDepthMap(sceneryShadow, shadow, r);
            else
                gl::CopyDepthMap(sceneryShadow, shadow, {0, 0, v.plan.res, v.plan.res});
            // The order matters: the old rectangles are restored first, then the list is emptied,
            // then this frame's casters are drawn and their texels noted. The map is not cleared,
            // so the depth test merges the moving casters with the scenery's depths.
            shadowHolds = sceneryKey;
            shadowDirty.clear();
            DrawShadowMap(shadow, v.plan, movingCasters, false);
            for (Renderer* r : movingCasters) shadowDirty.push_back(TexelsOf(r->bounds(), v.plan));
            glFlush();
        }
        // Only what was drawn over since the picture was last copied in is copied again; each
        // copy walks every sample, so as few as will do.
        const gl::CopyEnd from{sceneryPicture.fbo, sceneryPicture.color, sceneryPicture.depth, false};
        // Patching needs both an old picture and a screen that still holds it. A picture drawn
        // this frame is copied in whole, even if its key is one the screen held before.
        const bool partly = use == SceneryUse::Reuse && screenHolds == sceneryKey;
        const std::vector<RectInt> restored = partly ? MergeRects(screenDirty) : std::vector<RectInt>{};
        if (!partly)
            for (const RectInt& piece : v.pieces) gl::CopyColorAndDepth(from, ScreenEnd(), piece);
        else
            for (const RectInt& r : restored)
                for (const RectInt& part : UncoveredRects(Intersect(r, v.whole), v.solid)) gl::CopyColorAndDepth(from, ScreenEnd(), part);
        // From here the list describes this frame: whatever is drawn over the picture below must
        // be added to it, or it would stay on screen as a trail once it moves on.
        screenHolds = sceneryKey;
        screenDirty.clear();
        BeginDrawing(v, v.target, shadow.texture);
        // What moves is drawn once over the whole view: a piece each would shade its vertices
        // again for every piece it reaches, and the few pixels under the covers cost less.
        OpaqueState();
        DrawItems(moving, v.shadowMode, v.whole);
        // Uses the item's whole screen rectangle and not the pixels it touched, so hidden or
        // partly covered items may cause some needless copying but leave nothing behind.
        for (const Item& it : moving) screenDirty.push_back(Intersect(it.screen, v.whole));
        for (const Item& it : transparent) screenDirty.push_back(Intersect(it.screen, v.whole));
        if (v.covers) screenDirty.insert(screenDirty.end(), v.covers->painted.begin(), v.covers->painted.end());
        // Has to run between the moving items and the transparent ones. Their depth is needed so
        // that scenery behind them stays hidden, while transparent items write no depth, so
        // scenery drawn after them would wipe them out.
        if (v.shadowMode && !movingCasters.empty()) Reshade(v, scenery, movingCasters);
        TransparentState();
        // Reshade may have narrowed the scissor to its last rectangle, so the full view is set
        // again.
        glScissor(v.whole.x, v.whole.y, v.whole.width, v.whole.height);
        DrawItems(transparent, v.shadowMode, v.whole);
        // The rest of the screen is as it was when last resolved.
        resolvePartly = partly;
        // Both sets must reach the presented texture. If something moved from area P to area Q, P
        // was restored from the picture and Q newly drawn, and without P in the list its old image
        // would remain in the resolved copy.
        resolveRects = restored;
        resolveRects.insert(resolveRects.end(), screenDirty.begin(), screenDirty.end());
    }

    // The scenery again wherever a moving caster's shadow may reach it: at the same depth it
    // passes the depth test and takes this frame's shadows.
    void Reshade(View& v, const std::vector<Item>& scenery, const std::vector<Renderer*>& movingCasters) {
        std::vector<Item> receivers;
        std::vector<Bounds> boxes;
        float floorY = 1e30f;
        for (const Item& it : scenery)
            if (it.r->receiveShadows) {
                // The copies keep the mesh and matrix the picture was drawn with. Passing the
                // depth test at equal depth depends on that: another level of detail or a batched
                // placement could land slightly behind the stored depth.
                receivers.push_back(it);
                boxes.push_back(it.mesh->bounds().Transformed(it.model));
                // The lowest point of any receiver. A shadow has nothing to fall on below it, so
                // the sweeps can end there.
                floorY = std::min(floorY, boxes.back().min().y);
            }
        if (receivers.empty()) return;
        // Room for the soft edge and the shifted lookup: texels of 0.05 and a normal offset of
        // 0.06 give 0.2 + 0.09 = 0.29 units.
        const float pad = 4.0f * v.plan.texel + 1.5f * NormalOffset(v.light, v.plan);
        std::vector<Bounds> sweeps;
        for (Renderer* r : movingCasters) sweeps.push_back(ShadowSweep(r->bounds(), v.plan.dir, floorY, pad));
        std::vector<Item> near;
        // Sweeps that overlap are joined first, since casters standing close together would
        // otherwise have the same pixels shaded once for each of them.
        for (const Bounds& sweep : MergeOverlapping(std::move(sweeps))) {
            near.clear();
            for (std::size_t i = 0; i < receivers.size(); ++i)
                if (BoxesOverlap(boxes[i], sweep)) near.push_back(receivers[i]);
            if (near.empty()) continue;
            const RectInt reach = Intersect(ScreenRectOf(v.vp, sweep, v.whole), v.whole);
            if (reach.width <= 0 || reach.height <= 0) continue;
            // The shadow drawn here will have moved by the next frame, so the area counts as drawn
            // over although only scenery was drawn in it.
            screenDirty.push_back(reach);
            ++stats->reshadedRects;
            glScissor(reach.x, reach.y, reach.width, reach.height);
            DrawItems(near, v.shadowMode, reach);
        }
    }

    // Gathers what the camera sees, sorted: opaque by queue and shader, transparent back to front.
    void Gather(const View& v) {
        auto planes = FrustumPlanes(v.vp);
        Vector3 camFwd = v.cam->transform()->forward();
        opaque.clear();
        transparent.clear();
        for (Renderer* r : Renderer::all()) {
            if (!r->isVisible() || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
            if (!LayerVisible(v.cam->cullingMask, r->gameObject())) continue;
            Mesh* mesh = r->renderMesh();
            Matrix4x4 model = r->renderMatrix();
            Bounds b = mesh->bounds().Transformed(model);
            if (!BoxInFrustum(planes, b)) continue;
            // Depth along the view direction, not the straight distance. It is taken at the centre
            // of the box, so the sub-meshes of one renderer share it.
            float dist = Vector3::Dot(b.center - v.camPos, camFwd);
            RectInt screen = ScreenRectOf(v.vp, b, v.whole);
            mesh = SmallOrFull(mesh, std::max(screen.width, screen.height) - 2);
            const auto& mats = r->sharedMaterials();
            for (int i = 0; i < static_cast<int>(mats.size()); ++i) {
                if (!mats[i]) continue;
                // Slots beyond the last sub-mesh draw that one again: one sub-mesh with two
                // materials is drawn twice, the second material over the first. An empty slot is
                // skipped without shifting the ones after it.
                Item it{r, mesh, mats[i].get(), std::min(i, std::max(0, mesh->subMeshCount() - 1)), model, dist, screen};
                it.batch = BatchKey(it);
                (mats[i]->transparent() ? transparent : opaque).push_back(it);
            }
        }
        // Queue order decides first, and grouping by shader only saves program switches. The sort
        // is stable, so equal items keep the renderers' order from frame to frame; SplitScenery
        // hashes items in this order and would otherwise see a new key for the same view.
        std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
            int qa = a.mat->renderQueue(), qb = b.mat->renderQueue();
            if (qa != qb) return qa < qb;
            return a.mat->shader() < b.mat->shader();
        });
        // Blending needs the far layer first: within a queue, an item at depth 12 is drawn before
        // one at 5.
        std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
            int qa = a.mat->renderQueue(), qb = b.mat->renderQueue();
            if (qa != qb) return qa < qb;
            return a.dist > b.dist;
        });
    }

    // covers: what the overlays paint this frame (only for cameras drawing to the screen); the
    // camera draws only around what they paint over opaquely.
    void RenderCamera(Camera& cam, const ScreenCovers* covers = nullptr) {
        View v;
        v.cam = &cam;
        v.covers = covers;
        if (cam.targetTexture()) {
            // A target texture without a framebuffer gives nothing to draw into, so the camera is
            // skipped and not sent to the screen instead.
            if (!cam.targetTexture()->framebufferId()) return;
            v.target = cam.targetTexture()->framebufferId();
        } else {
            v.target = drawFbo();
        }
        ++stats->cameras;
        Rect pr = cam.pixelRect();
        if (pr.width < 1 || pr.height < 1) return;
        v.whole = {static_cast<int>(pr.x), static_cast<int>(pr.y), static_cast<int>(pr.width), static_cast<int>(pr.height)};
        v.light = MainLight(v.extras);
        // When nothing casts into the view, PlanShadows returns false and the mode stays 0. The
        // light still shines, and the plan's matrix is left out of the scenery key.
        if (v.light && v.light->shadows != LightShadows::None && PlanShadows(cam, *v.light, v.plan))
            v.shadowMode = v.light->shadows == LightShadows::Soft ? 2 : 1;
        v.view = cam.worldToCameraMatrix();
        v.vp = cam.projectionMatrix() * v.view;
        v.camPos = cam.transform()->position();
        // Reads the view's rectangle, matrices and camera position, so all of them must be set by
        // now.
        Gather(v);
        if (covers) v.solid = UsefulCovers(v.whole, covers->opaque, 0.01f, 16);
        // With no cover worth drawing around, and for cameras given no covers at all, the single
        // piece is the whole view.
        v.pieces = v.solid.empty() ? std::vector<RectInt>{v.whole} : UncoveredRects(v.whole, v.solid);
        stats->pieces += static_cast<int>(v.pieces.size());

        // Scenery is kept for the first screen camera that paints its whole view.
        SceneryUse use = SceneryUse::None;
        std::vector<Item> scenery, moving;
        std::vector<Renderer*> sceneryCasters, movingCasters;
        if (keepScenery && covers && !sceneryClaimed &&
            (cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor)) {
            // There is one stored picture, so the first camera that qualifies takes it even if it
            // ends up drawing everything. A second camera would otherwise keep replacing the key
            // and neither picture would be reused.
            sceneryClaimed = true;
            use = SplitScenery(v, scenery, moving, sceneryCasters, movingCasters);
        }
        if (use == SceneryUse::None) {
            DrawWhole(v);
        } else {
            if (use == SceneryUse::Draw) DrawSceneryPicture(v, scenery, sceneryCasters);
            DrawOverScenery(v, use, scenery, moving, movingCasters);
        }
        // Hands back a neutral state. A leftover scissor would cut later clears and blits, and
        // with depth writes off a later depth clear would do nothing.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glFrontFace(GL_CW);
        glBindVertexArray(0);
    }

    // Draws three vertices without attributes, hence the empty vertex array. It writes no depth,
    // so anything drawn afterwards can cover it, and it leaves the depth test and culling off for
    // OpaqueState to restore.
    void DrawSky(const Matrix4x4& invVP, Vector3 camPos) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        sky.Use();
        sky.SetMatrix("uInvViewProj", invVP);
        sky.SetVec3("uCameraPos", camPos);
        sky.SetColor("uSkyTop", RenderSettings::skyTopColor);
        sky.SetColor("uSkyHorizon", RenderSettings::skyHorizonColor);
        sky.SetColor("uSkyGround", RenderSettings::skyGroundColor);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    // Parts that move and may share a draw do (see PartBatch); scenery draws from its own
    // buffers, as placing it again for every piece or shadow it is drawn under would cost more
    // than its draws.
    std::uint64_t BatchKey(const Item& it) {
        // Also keeps scenery on the same vertex path each time it is drawn, which the equal-depth
        // redraw in Reshade counts on.
        if (watch.SettledLook(*it.r)) return 0;
        return PartBatch::KeyOf(*it.mat, *it.mesh, ProgramFor(it), it.r->receiveShadows);
    }

    // Draws in list order, skipping what does not reach the piece. The marks for batched items are
    // reset on each call, so an item batched for one piece is drawn again for the next.
    void DrawItems(std::vector<Item>& items, int shadowMode, const RectInt& piece) {
        gl::ShaderProgram* current = nullptr;
        lastMat = nullptr;
        Mesh* lastMesh = nullptr;
        // A batch is drawn at its first part's place in the order (only ties of depth could
        // tell), the parts that draw alone at theirs.
        batched.assign(items.size(), 0);
        for (std::size_t i = 0; i < items.size(); ++i) {
            Item& it = items[i];
            if (!Overlap(it.screen, piece) || batched[i]) continue;
            gl::ShaderProgram* p = ProgramFor(it);
            if (p != current) {
                p->Use();
                current = p;
                lastMat = nullptr;
            }
            if (it.batch) {
                // Looks ahead for the rest of the batch that reaches this piece. Pulling later
                // items forward keeps the queue order, as equal keys mean an equal queue, and
                // transparent items have key 0, so no blending order is disturbed.
                for (std::size_t j = i; j < items.size(); ++j)
                    if (items[j].batch == it.batch && !batched[j] && Overlap(items[j].screen, piece)) {
                        partBatch.Add(*items[j].mesh, items[j].submesh, items[j].model, items[j].mat->color());
                        batched[j] = 1;
                    }
                ApplyMaterial(*p, *it.mat);
                // The parts' colours are in the vertices already; leaving the material's colour
                // set would apply it twice, turning a tint of 0.5 into 0.25. lastMat is then
                // cleared because the program no longer holds that material's own colour.
                p->SetColor("_Color", Color::white());
                lastMat = nullptr;
                if (p == &toon) p->SetInt("uShadowMode", it.r->receiveShadows ? shadowMode : 0);
                p->SetMatrix("uModel", Matrix4x4::identity());
                p->SetMatrix("uNormalMatrix", Matrix4x4::identity());
                // Add has already turned the triangles of mirrored parts, so one winding holds for
                // the whole batch.
                glFrontFace(GL_CW);
                ++stats->drawCalls;
                // Counted before Draw, which empties the batch.
                stats->triangles += partBatch.triangles();
                partBatch.Draw();
                // The batch draws from its own buffer, so the mesh bound before it can no longer
                // be taken as bound.
                lastMesh = nullptr;
                continue;
            }
            if (it.mat != lastMat) {
                ApplyMaterial(*p, *it.mat);
                lastMat = it.mat;
            }
            // Set for each item and not with the material, since two renderers may share a
            // material while only one of them receives shadows.
            if (p == &toon) p->SetInt("uShadowMode", it.r->receiveShadows ? shadowMode : 0);
            if (it.mesh != lastMesh) {
                if (!it.mesh->BindForDraw()) continue;
                lastMesh = it.mesh;
            }
            p->SetMatrix("uModel", it.model);
            p->SetMatrix("uNormalMatrix", it.model.inverse().transpose());
            // Our front faces are clockwise on screen; a mirroring scale flips that.
            glFrontFace(it.model.determinant3x3() < 0 ? GL_CCW : GL_CW);
            it.mesh->DrawSubmesh(it.submesh);
            ++stats->drawCalls;
            stats->triangles += it.mesh->drawnIndexCount(it.submesh) / 3;
        }
    }

    // Anything not marked unlit is drawn with the toon program, a material without a shader
    // included. The returned address also serves as the shader part of the batch key.
    gl::ShaderProgram* ProgramFor(const Item& it) {
        return it.mat->shader() && it.mat->shader()->kind() == ShaderKind::Unlit ? &unlit : &toon;
    }
};

RenderServer::RenderServer(WindowMode mode) : impl_(std::make_unique<Impl>()), mode_(mode) {
    // Points into the server itself. RenderFrame resets the statistics in place, so the pointer
    // stays good from frame to frame.
    impl_->stats = &stats_;
    msaaSamples_ = mode == WindowMode::Windowed ? 4 : 1;
    keepScenery_ = gl::SoftwareRenderer();
    if (gl::Available() && !impl_->Init()) Debug::LogError("RenderServer: built-in shaders failed; nothing will be drawn");
}

RenderServer::~RenderServer() {
    if (gl::Available()) impl_->FreeAll();
}

// Calling it again returns the existing server and ignores the mode. A window that is already open
// is used as it is, and the server takes the mode that window really has, which may differ from
// the one asked for.
RenderServer* RenderServer::Install(WindowMode mode) {
    if (gServer) return gServer;
    if (!Window::isOpen()) {
        WindowOptions o;
        o.width = Screen::width();
        o.height = Screen::height();
        // Without a display a windowed start still gets real pixels (for screenshots) offscreen.
        if (!Window::Open(mode, o) && mode == WindowMode::Windowed) {
            Debug::LogError("RenderServer: no window; rendering offscreen instead");
            Window::Open(WindowMode::Headless, o);
        }
    }
    gServer = new RenderServer(Window::mode());
    Engine::Get().AddServer(gServer);
    return gServer;
}

// The engine lets go of the server before it is deleted, and the window closes last because the
// destructor frees GL objects and needs the context.
void RenderServer::Shutdown() {
    if (!gServer) return;
    Engine::Get().RemoveServer(gServer);
    delete gServer;
    gServer = nullptr;
    Window::Close();
}

RenderServer* RenderServer::Get() { return gServer; }

// upper_bound places a new pass after those of equal order: adding 10 to 0, 10, 20 puts it between
// the old 10 and 20, so equal passes run in the order they were added. Handles start at 1, so 0 is
// not handed out at first and can stand for no pass.
int RenderServer::AddOverlayPass(int order, OverlayPass pass) {
    int h = impl_->nextHandle++;
    auto& ps = impl_->passes;
    auto pos = std::upper_bound(ps.begin(), ps.end(), order, [](int o, const Impl::Pass& p) { return o < p.order; });
    ps.insert(pos, Impl::Pass{h, order, std::move(pass)});
    return h;
}

void RenderServer::RemoveOverlayPass(int handle) {
    auto& ps = impl_->passes;
    ps.erase(std::remove_if(ps.begin(), ps.end(), [&](const Impl::Pass& p) { return p.handle == handle; }), ps.end());
}

// Turning it off marks the stored picture as unusable, so turning it on again has to draw a new
// one before any frame can reuse it.
void RenderServer::setKeepScenery(bool keep) {
    keepScenery_ = keep;
    if (!keep) impl_->sceneryValid = false;
}

void RenderServer::setMsaaSamples(int samples) { msaaSamples_ = std::clamp(samples, 1, 8); }

// renders_ counts calls, drawn or not. In on-request mode the flag is read and cleared in one step
// before drawing, so a request made while the frame is being drawn counts for the next one.
void RenderServer::OnRender() {
    ++renders_;
    if (drawOnRequest_ && !frameRequested_.exchange(false)) return;
    RenderFrame();
    drawnAt_ = renders_;
}

// After 7 calls with the last drawing at call 6 this is false. When every call draws, or without
// GL, it is true.
bool RenderServer::lastFrameDrawn() const { return !drawOnRequest_ || !gl::Available() || drawnAt_ == renders_; }

void RenderServer::RenderFrame() {
    ++stats_.frames;
    // The frame count is the one figure that survives the reset; the others start from zero each
    // frame.
    const long long frames = stats_.frames;
    stats_ = RenderStats{};
    stats_.frames = frames;
    if (!gl::Available() || !impl_->programsOk) return;
    Impl& im = *impl_;
    int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    im.EnsureScreen(w, h, msaaSamples_);

    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) cams.push_back(c);
    // Lower depth is drawn first, so a camera of higher depth ends up on top. Equal depths keep
    // the order of the camera list.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    bool screenDrawn = false;
    for (Camera* c : cams)
        if (!c->targetTexture()) screenDrawn = true;
    // With no camera on the screen nothing would remove the last frame, and overlays would pile up
    // on it. The clear also wipes any kept scenery, so its key goes.
    if (!screenDrawn) {
        glBindFramebuffer(GL_FRAMEBUFFER, im.drawFbo());
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        gl::Clear(Color::black());
        im.screenHolds = 0;
    }
    // Runs once before any camera, since Gather and SplitScenery both ask it which renderers have
    // settled and must get the same answers.
    im.watch.Update(Renderer::all());
    im.sceneryClaimed = false;
    im.resolvePartly = false;
    im.screenDrawnElsewhere = false;
    im.keepScenery = keepScenery_;
    covers_.opaque.clear();
    covers_.painted.clear();
    if (coverSource_) Engine::Guard("Screen covers", [&] { coverSource_(w, h, covers_); });
    for (Camera* c : cams)
        Engine::Guard("Camera render", [&] { im.RenderCamera(*c, c->targetTexture() ? nullptr : &covers_); });

    glBindFramebuffer(GL_FRAMEBUFFER, im.drawFbo());
    auto passes = im.passes;  // a pass may add or remove passes
    for (auto& p : passes) {
        // Each pass starts from the same 2D state, whatever the one before it changed, and the
        // target is bound again afterwards in case the pass switched to another.
        gl::Reset2D(w, h);
        Engine::Guard("Overlay pass", [&] { p.fn(w, h); });
        glBindFramebuffer(GL_FRAMEBUFFER, im.drawFbo());
    }

    if (im.msFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, im.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, im.fbo);
        // Only what changed, when every draw into the screen told where it drew: the cameras
        // after the one keeping its scenery redraw the whole screen, and any overlay pass but
        // the one that reports its painting through the cover source could draw anywhere.
        if (im.resolvePartly && !im.screenDrawnElsewhere && im.passes.size() <= 1 && coverSource_) {
            glEnable(GL_SCISSOR_TEST);
            for (const RectInt& r : MergeRects(im.resolveRects)) {
                // Dirty rectangles may reach past the target, for example where an overlay painted
                // partly off screen, so they are cut to it first.
                const RectInt c = Intersect(r, {0, 0, w, h});
                if (c.width <= 0 || c.height <= 0) continue;
                glScissor(c.x, c.y, c.width, c.height);
                // Source and destination are the same rectangle because a multisampled resolve
                // cannot scale. Scaling to the window comes later, from the resolved texture.
                glBlitFramebuffer(c.x, c.y, c.x + c.width, c.y + c.height, c.x, c.y, c.x + c.width, c.y + c.height,
                                  GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
            glDisable(GL_SCISSOR_TEST);
        } else {
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
    }
    if (mode_ == WindowMode::Windowed) {
        int dw = Window::drawableWidth(), dh = Window::drawableHeight();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, im.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The render size and the window's drawable size may differ, so this copy stretches with
        // linear filtering.
        glBlitFramebuffer(0, 0, w, h, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Window::Swap();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Nothing is swapped offscreen, so the flush is what sends the frame's commands on their
        // way.
        glFlush();
    }
    im.haveFrame = true;
}

ImageData RenderServer::CaptureScreen() const {
    const Impl& im = *impl_;
    // Before the first finished frame, or without GL, the caller gets an opaque black image of the
    // screen's size and not an empty one.
    if (!gl::Available() || !im.fbo || !im.haveFrame) {
        return ImageData(std::max(1, Screen::width()), std::max(1, Screen::height()), Color32(0, 0, 0, 255));
    }
    // Takes the size of the target that was drawn, which may still be the old one if the screen
    // size changed since the last frame.
    ImageData img(im.width, im.height);
    GLint prev = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prev);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, im.fbo);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, im.width, im.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(prev));
    // GL returns the bottom row first, while the image is wanted with the top row first.
    img.FlipVertically();
    // The screen is opaque even where overlays left alpha below one.
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

// Draws outside the frame's camera loop with no covers, so it takes the DrawWhole path and leaves
// the kept picture alone. Gather refills the shared item lists, so it must not be called while
// another camera is being drawn. Its draws add to the current statistics.
void Camera::Render() {
    if (!gServer || !gl::Available()) return;
    RenderServer::Impl& im = *gServer->impl_;
    if (!im.programsOk) return;
    if (!targetTexture()) im.EnsureScreen(std::max(1, Screen::width()), std::max(1, Screen::height()), gServer->msaaSamples_);
    // Called from game code or an overlay pass: leave the caller's target as it was.
    GLint prev = 0, vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prev);
    glGetIntegerv(GL_VIEWPORT, vp);
    Engine::Guard("Camera render", [&] { im.RenderCamera(*this); });
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prev));
    glViewport(vp[0], vp[1], vp[2], vp[3]);
}

}  // namespace engine
