/*
 * Flattens the UI canvases into one vertex and index list in screen pixels, then draws that list
 * in an overlay pass. BuildDrawList walks each root canvas, merges neighbouring graphics into
 * shared draw commands, and notes which pixels are painted and which are solidly covered. The
 * render server may ask for those covers first; the list built for them is then kept, and the next
 * Draw uses it instead of building again. A single instance owns this state: Install creates it
 * and hooks it up, and Shutdown unhooks it before destroying it.
 */
#include "engine/ui/UIServer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/RenderServer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/DynamicBuffer.h"
#include "engine/render/gl/GLState.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/ui/UIWalk.h"

namespace engine::ui {

namespace {

// Holds the one server; the pointer is empty before Install and again after Shutdown.
std::unique_ptr<UIServer>& Instance() {
    static std::unique_ptr<UIServer> s;
    return s;
}

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aClip;
layout(location = 6) in float aGrey;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
out vec4 vClip;
out float vGrey;
void main() {
    vUV = aUV; vColor = aColor; vLocal = aLocal; vShape = aShape; vClip = aClip; vGrey = aGrey;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape holds half width, half height, corner radius and kind. The distance d is negative inside
// the shape and zero on its edge: with half size 50 by 20 and radius 10, the point (50, 0) gives q
// = (10, -10) and d = 10 - 10 = 0. Dividing by aa turns d into pixels, so alpha is halved on the
// edge and reaches full or nothing half a pixel to either side. The clip is compared with
// gl_FragCoord and so must be in pixels.
const char* kFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
in vec4 vClip;
in float vGrey;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec2 p = gl_FragCoord.xy;
    // Rounded rectangle distance, computed everywhere so the derivative is defined.
    vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float aa = max(fwidth(d), 1e-4);
    if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) discard;
    // Kinds 1 (rounded) and 2 (flat) draw without a texture, so they batch with anything.
    vec4 c = (vShape.w > 0.5 ? vec4(1.0) : texture(uTex, vUV)) * vColor;
    if (vShape.w > 0.5 && vShape.w < 1.5) c.a *= clamp(0.5 - d / aa, 0.0, 1.0);
    float g = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(g), vGrey);
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// The pixels a graphic's vertices can reach, within its clip, a pixel to spare for smoothing.
void AddPainted(const std::vector<UIDrawVertex>& vs, std::size_t first, const float clip[4], std::vector<RectInt>& out) {
    if (vs.size() <= first) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (std::size_t i = first; i < vs.size(); ++i) {
        x0 = std::min(x0, vs[i].x); x1 = std::max(x1, vs[i].x);
        y0 = std::min(y0, vs[i].y); y1 = std::max(y1, vs[i].y);
    }
    x0 = std::max(x0, clip[0]); y0 = std::max(y0, clip[1]);
    x1 = std::min(x1, clip[2]); y1 = std::min(y1, clip[3]);
    if (x1 <= x0 || y1 <= y0) return;
    // Rounds outward and adds the spare pixel: x from 10.4 to 20.2 gives a left of 9 and a right
    // of 22, so a width of 13.
    const int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    out.push_back({ix0, iy0, static_cast<int>(std::ceil(x1)) + 1 - ix0, static_cast<int>(std::ceil(y1)) + 1 - iy0});
}

// Clamping keeps the cast in range, and adding 0.5 rounds to nearest, so 0.5 becomes 128.
inline std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// The parts of a one-quad, untextured, opaque graphic that are solid colour on screen: its quad
// less the rounded corners and a pixel of edge smoothing, within its clip. Only upright graphics
// qualify; anything else covers nothing.
void AddCover(const std::vector<UIDrawVertex>& vs, std::size_t first, const float clip[4], std::vector<RectInt>& out) {
    // Expects the graphic's vertices to be the last ones in the list, starting at first.
    if (vs.size() - first != 4) return;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (std::size_t i = first; i < vs.size(); ++i) {
        const UIDrawVertex& v = vs[i];
        // One vertex that is not fully opaque, or that samples a texture (kind 0), disqualifies
        // the whole quad, because pixels behind it could show through.
        if (v.a != 255 || v.kind < 0.5f || v.kind > 2.5f) return;
        x0 = std::min(x0, v.x); y0 = std::min(y0, v.y); x1 = std::max(x1, v.x); y1 = std::max(y1, v.y);
    }
    const UIDrawVertex& a = vs[first];
    // Upright (a half turn included, as rotations leave a rounding error): every corner on the
    // box's edges, and the local x running along the screen's x.
    auto near = [](float p, float q) { return std::fabs(p - q) < 0.01f; };
    float spanLocal = 0.0f, spanPx = 0.0f;
    for (std::size_t i = first; i < vs.size(); ++i) {
        const UIDrawVertex& v = vs[i];
        if ((!near(v.x, x0) && !near(v.x, x1)) || (!near(v.y, y0) && !near(v.y, y1))) return;
        // Local x has to change exactly where screen x does. A quarter turn fails here, while a
        // half turn or a mirrored quad passes.
        if (near(v.x, a.x) != near(v.lx, a.lx)) return;
        spanLocal = std::max(spanLocal, std::fabs(v.lx - a.lx));
        spanPx = std::max(spanPx, std::fabs(v.x - a.x));
    }
    // Without a local width there is no scale to convert the radius with, and the division below
    // would be by zero.
    if (spanLocal <= 0.0f) return;
    // The radius is in local units and is scaled to pixels: radius 12 on a quad 100 units wide
    // that spans 150 pixels becomes 18. Flat quads (kind 2) have square corners.
    const float radius = a.kind < 1.5f ? std::max(0.0f, a.radius) * spanPx / spanLocal : 0.0f;
    // A rounded box is solid in two strips between its corners: both are covers.
    const float strips[2][4] = {{x0 + radius, y0, x1 - radius, y1}, {x0, y0 + radius, x1, y1 - radius}};
    // For a box of 100 by 40 pixels at the origin with radius 10, the strips shrink to x 11..89, y
    // 1..39 and x 1..99, y 11..29.
    for (const auto& s : strips) {
        // With square corners the first strip is already the full box, and the second would repeat
        // it.
        if (radius <= 0.0f && &s != &strips[0]) break;
        float r[4] = {std::max(s[0] + 1.0f, clip[0]), std::max(s[1] + 1.0f, clip[1]), std::min(s[2] - 1.0f, clip[2]),
                      std::min(s[3] - 1.0f, clip[3])};
        // Rounds inward, the opposite of AddPainted, so a pixel that is only partly covered is
        // never reported as solid.
        const int ix0 = static_cast<int>(std::ceil(r[0])), iy0 = static_cast<int>(std::ceil(r[1]));
        const int ix1 = static_cast<int>(std::floor(r[2])), iy1 = static_cast<int>(std::floor(r[3]));
        if (ix1 > ix0 && iy1 > iy0) out.push_back({ix0, iy0, ix1 - ix0, iy1 - iy0});
    }
}

}  // namespace

// GL objects, created by the first Draw that has something to show. Once failed is set, later
// draws give up early instead of building the program again each frame.
struct UIServer::GL {
    gl::ShaderProgram program;
    gl::DynamicBuffer buffer;
    std::shared_ptr<Texture2D> white;
    bool ready = false;
    bool failed = false;
};

// Can be called repeatedly: the instance is created once, and a negative pass_ means the render
// hooks are still to be added, which a later call does when a render server exists.
UIServer* UIServer::Install() {
    auto& s = Instance();
    if (!s) {
        s.reset(new UIServer());
        Engine::Get().AddServer(s.get());
    }
    if (s->pass_ < 0) {
        if (RenderServer* rs = RenderServer::Get()) {
            UIServer* self = s.get();
            s->pass_ = rs->AddOverlayPass(100, [self](int w, int h) { self->Draw(w, h); });
            // Building here leaves the finished list in list_, and prebuilt_ tells the next Draw
            // not to repeat the work.
            rs->setScreenCoverSource([self](int w, int h, ScreenCovers& out) {
                self->BuildDrawList(w, h, self->list_);
                self->prebuilt_ = true;
                out.opaque = self->list_.covers;
                out.painted = self->list_.painted;
            });
        }
    }
    return s.get();
}

void UIServer::Shutdown() {
    auto& s = Instance();
    if (!s) return;
    // The render callbacks and the engine's server list hold a raw pointer to this object, so both
    // are cleared before the reset deletes it.
    if (s->pass_ >= 0)
        if (RenderServer* rs = RenderServer::Get()) {
            rs->RemoveOverlayPass(s->pass_);
            rs->setScreenCoverSource(nullptr);
        }
    Engine::Get().RemoveServer(s.get());
    s.reset();
}

UIServer* UIServer::Get() { return Instance().get(); }

// Defined here because destroying gl_ needs the complete GL type.
UIServer::~UIServer() = default;

void UIServer::OnFrameStart() {
    // A render server installed after the UI still gets the pass.
    if (pass_ < 0 && RenderServer::Get()) Install();
    for (Canvas* c : Canvas::RootCanvases()) c->Refresh();
}

void UIServer::BuildDrawList(int widthPx, int heightPx, UIDrawList& out) {
    out.Clear();
    // Far outside any screen, so an unclipped graphic passes the same clip tests as a clipped one
    // without a special case.
    const float kNoClip = 1e7f;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        canvas->Refresh();
        bool world = canvas->renderMode == RenderMode::WorldSpace;
        Camera* cam = world ? canvas->eventCamera() : nullptr;
        // A world-space canvas can't be projected to pixels without a camera, so it is left out.
        if (world && !cam) continue;
        auto fn = [&](Graphic* g, RectTransform* rt, const UINodeState& st, bool hidden) {
            if (hidden) return;
            // A graphic that bakes its colour already carries it in its vertices; white keeps it
            // from being multiplied in twice.
            Color base = g->bakesColor() ? Color::white() : g->color();
            Color tint = g->tint();
            float alpha = st.alpha * tint.a * base.a;
            if (alpha <= 0.0f && !g->bakesColor()) return;
            const VertexHelper& mesh = g->GetMesh();
            if (mesh.indices.empty()) return;
            ++out.graphics;
            const Matrix4x4& m = rt->localToWorldMatrix();
            float clip[4] = {-kNoClip, -kNoClip, kNoClip, kNoClip};
            if (st.clipped) {
                Rect c = st.clip;
                if (world) {
                    Vector2 a = canvas->WorldToScreen({c.xMin(), c.yMin(), 0}), b = canvas->WorldToScreen({c.xMax(), c.yMax(), 0});
                    // Projection can swap the corners, for instance on a canvas turned upside
                    // down, so minimum and maximum are sorted again.
                    c = Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
                }
                clip[0] = c.xMin(); clip[1] = c.yMin(); clip[2] = c.xMax(); clip[3] = c.yMax();
            }
            std::shared_ptr<Texture> mainTex = g->mainTexture();
            bool untextured = mesh.textureRanges.empty() && (!mainTex || mainTex == Texture2D::white());
            Color mul{base.r * tint.r, base.g * tint.g, base.b * tint.b, g->bakesColor() ? st.alpha * tint.a : alpha};
            // Mesh indices count from the graphic's own first vertex; this offset turns them into
            // positions in the shared vertex list.
            auto base32 = static_cast<std::uint32_t>(out.vertices.size());
            for (const UIVertex& v : mesh.vertices) {
                UIDrawVertex d;
                if (world) {
                    Vector3 w = m.MultiplyPoint3x4({v.position.x, v.position.y, 0});
                    Vector3 s = cam->WorldToScreenPoint(w);
                    d.x = s.x;
                    d.y = s.y;
                } else {
                    // Screen-space matrices already yield pixels, so just the x and y rows of the
                    // column-major matrix are applied, with z taken as 0.
                    d.x = m.m[0] * v.position.x + m.m[4] * v.position.y + m.m[12];
                    d.y = m.m[1] * v.position.x + m.m[5] * v.position.y + m.m[13];
                }
                d.u = v.uv.x;
                d.v = v.uv.y;
                d.r = ToByte(v.color.r / 255.0f * mul.r);
                d.g = ToByte(v.color.g / 255.0f * mul.g);
                d.b = ToByte(v.color.b / 255.0f * mul.b);
                d.a = ToByte(v.color.a / 255.0f * mul.a);
                d.lx = v.local.x;
                d.ly = v.local.y;
                d.hw = v.shape.x;
                d.hh = v.shape.y;
                d.radius = v.shape.z;
                // A plain quad with nothing to sample is marked flat, so the shader ignores
                // whichever texture is bound. The merging in emit relies on this.
                d.kind = (untextured && v.shape.w < 0.5f) ? 2.0f : v.shape.w;
                d.cx0 = clip[0]; d.cy0 = clip[1]; d.cx1 = clip[2]; d.cy1 = clip[3];
                d.grey = st.grey;
                out.vertices.push_back(d);
            }
            // Six indices make one quad. World-space graphics are not offered as covers, but they
            // still count as painted below.
            if (!world && mesh.textureRanges.empty() && mesh.indices.size() == 6) AddCover(out.vertices, base32, clip, out.covers);
            AddPainted(out.vertices, base32, clip, out.painted);
            auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
            for (std::uint32_t i : mesh.indices) out.indices.push_back(base32 + i);
            // Split by texture: the graphic's main one, then any ranges on other textures.
            // A null texture means "any": untextured geometry joins whatever batch is open.
            auto emit = [&out](const std::shared_ptr<Texture>& tex, std::uint32_t first, std::uint32_t count) {
                if (count == 0) return;
                if (!out.commands.empty()) {
                    UIDrawCommand& last = out.commands.back();
                    bool contiguous = last.firstIndex + last.indexCount == first;
                    // Only the newest command may grow, which keeps the paint order. A flat panel,
                    // a text and another flat panel end up as one command that uses the text's
                    // texture.
                    if (contiguous && (!tex || !last.texture || last.texture == tex)) {
                        // An open batch that had no texture so far adopts the first real one that
                        // joins it.
                        if (!last.texture) last.texture = tex;
                        last.indexCount += count;
                        return;
                    }
                }
                out.commands.push_back({tex, first, count});
            };
            std::uint32_t total = static_cast<std::uint32_t>(mesh.indices.size());
            if (mesh.textureRanges.empty()) {
                emit(untextured ? nullptr : mainTex, firstIndex, total);
            } else {
                std::uint32_t start = 0;
                // Indices ahead of the first range belong to the main texture.
                if (mesh.textureRanges.front().firstIndex > 0)
                    emit(mainTex, firstIndex, static_cast<std::uint32_t>(mesh.textureRanges.front().firstIndex));
                // Each range runs to the start of the next, and the last one to the end: with 18
                // indices and ranges starting at 6 and 12, the main texture gets 0..5 and the
                // ranges get 6..11 and 12..17. Ranges must be sorted by firstIndex, since end -
                // start is unsigned.
                for (std::size_t k = 0; k < mesh.textureRanges.size(); ++k) {
                    start = static_cast<std::uint32_t>(mesh.textureRanges[k].firstIndex);
                    std::uint32_t end = k + 1 < mesh.textureRanges.size()
                                            ? static_cast<std::uint32_t>(mesh.textureRanges[k + 1].firstIndex)
                                            : total;
                    emit(mesh.textureRanges[k].texture, firstIndex + start, end - start);
                }
            }
        };
        detail::WalkScale scale(canvas->scaleFactor());
        // Every canvas starts from a fresh state, so alpha, clip and grey don't carry over from
        // the one before.
        detail::Walk(canvas->transform(), UINodeState{}, fn);
    }
    (void)widthPx;
    (void)heightPx;
}

void UIServer::Draw(int widthPx, int heightPx) {
    if (!prebuilt_) BuildDrawList(widthPx, heightPx, list_);
    // Cleared before the early returns, so a prebuilt list serves one Draw at most, even when
    // nothing gets drawn.
    prebuilt_ = false;
    if (list_.commands.empty() || !gl::Available()) return;
    if (!gl_) gl_ = std::make_unique<GL>();
    if (!gl_->ready && !gl_->failed) {
        if (!gl_->program.Build("ui", kVertex, kFragment)) {
            gl_->failed = true;
            return;
        }
        using gl::AttribType;
        // Each entry gives location, component count, type and offset. The four-wide entries read
        // neighbouring fields in one go, such as hw, hh, radius and kind, so the order of fields
        // in UIDrawVertex must be kept.
        gl_->buffer.Init(sizeof(UIDrawVertex), {
            {0, 2, AttribType::Float, static_cast<int>(offsetof(UIDrawVertex, x))},
            {1, 2, AttribType::Float, static_cast<int>(offsetof(UIDrawVertex, u))},
            {2, 4, AttribType::UnsignedByteNormalized, static_cast<int>(offsetof(UIDrawVertex, r))},
            {3, 2, AttribType::Float, static_cast<int>(offsetof(UIDrawVertex, lx))},
            {4, 4, AttribType::Float, static_cast<int>(offsetof(UIDrawVertex, hw))},
            {5, 4, AttribType::Float, static_cast<int>(offsetof(UIDrawVertex, cx0))},
            {6, 1, AttribType::Float, static_cast<int>(offsetof(UIDrawVertex, grey))},
        });
        gl_->white = Texture2D::FromImage(ImageData(2, 2, Color32(255, 255, 255, 255)));
        gl_->ready = gl_->buffer.valid();
        if (!gl_->ready) { gl_->failed = true; return; }
    }
    if (!gl_->ready) return;
    gl::Reset2D(widthPx, heightPx);
    gl_->program.Use();
    // Must be the size the vertices were laid out for, as the vertex shader divides pixel
    // positions by it.
    gl_->program.SetVec2("uScreen", {static_cast<float>(widthPx), static_cast<float>(heightPx)});
    gl_->program.SetInt("uTex", 0);
    // One upload serves all commands, because the indices already refer to the whole vertex list.
    gl_->buffer.Upload(list_.vertices.data(), list_.vertices.size() * sizeof(UIDrawVertex));
    gl_->buffer.UploadIndices(list_.indices.data(), list_.indices.size());
    // Commands run in list order, so later graphics paint over earlier ones.
    for (const UIDrawCommand& c : list_.commands) {
        unsigned id = c.texture ? c.texture->glId() : 0;
        // The white texture stands in when a command has none or its texture has no GL id;
        // sampling it leaves the vertex colour unchanged.
        if (!id && gl_->white) id = gl_->white->glId();
        gl::BindTexture(0, id);
        gl_->buffer.Draw(gl::Primitive::Triangles, static_cast<int>(c.firstIndex), static_cast<int>(c.indexCount), true);
    }
    gl::CheckErrors("UI draw");
}

}  // namespace engine::ui
