// A still camera keeps its scenery drawn between frames and draws only what moves. Every frame
// must come out exactly as if it had been drawn whole, through moving shadows, overlays that
// change and every kind of change to the scenery itself.
#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageData.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scenery.h"

using namespace engine;

namespace {

// Build fills in these pointers and Step changes the objects through them. They belong to one
// scene, so a Stage is no use after the next Engine reset.
struct Stage {
    Camera* cam = nullptr;
    Light* sun = nullptr;
    GameObject* box = nullptr;     // scenery that gets recoloured
    GameObject* ball = nullptr;    // scenery that gets moved once
    GameObject* cone = nullptr;    // scenery that gets switched off
    GameObject* glass = nullptr;   // transparent scenery, drawn every frame
    GameObject* runner = nullptr;  // moves every frame, its shadow over the scenery
    GameObject* flyer = nullptr;   // moves every frame, high over the floor
};

// Everything is placed with fixed numbers. Play builds the scene once for each run, and the runs
// can be compared pixel by pixel only because they start out identical.
Stage Build() {
    RenderSettings::Reset();
    Stage s;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform()->setPosition({0, 7.5f, -7.5f});
    camGo->transform()->LookAt(Vector3{0, 0.5f, 0.5f});
    s.cam = camGo->AddComponent<Camera>();
    s.cam->fieldOfView = 50;
    GameObject* sunGo = GameObject::Create("Sun");
    sunGo->transform()->setEulerAngles({50, -35, 0});
    s.sun = sunGo->AddComponent<Light>();
    s.sun->shadows = LightShadows::Soft;
    CreatePrimitive(PrimitiveType::Plane, "Floor", Color(0.95f, 0.89f, 0.75f))->transform()->setLocalScale({8, 1, 8});
    auto place = [](PrimitiveType type, Vector3 pos, Color c) {
        GameObject* go = CreatePrimitive(type, "Piece", c);
        go->transform()->setPosition(pos);
        return go;
    };
    s.box = place(PrimitiveType::RoundedBox, {-3, 0.5f, 0}, Color(1.0f, 0.35f, 0.3f));
    s.ball = place(PrimitiveType::Sphere, {-1, 0.5f, 1.5f}, Color(0.25f, 0.64f, 1.0f));
    place(PrimitiveType::Capsule, {1, 1.0f, 0}, Color(0.2f, 0.8f, 0.54f));
    s.cone = place(PrimitiveType::Cone, {3, 0.5f, 0}, Color(1.0f, 0.77f, 0.24f));
    s.glass = place(PrimitiveType::Box, {0, 0.6f, 2.5f}, Color(0.6f, 0.9f, 1.0f, 0.5f));
    // Alpha 0.5 goes with a late queue here, so the box is treated as transparent and blended over
    // what is behind it.
    s.glass->GetComponent<MeshRenderer>()->sharedMaterial()->setRenderQueue(3000);
    s.runner = place(PrimitiveType::Capsule, {0, 1.0f, -1}, Color(0.5f, 0.3f, 0.9f));
    s.flyer = place(PrimitiveType::Sphere, {0, 3.0f, 0}, Color(0.9f, 0.9f, 0.9f));
    return s;
}

// What happens at each frame: the movers always; now and then a change to the scenery.
void Step(Stage& s, int f) {
    // Positions depend on the frame number and not on the clock, so frame f is the same in every
    // run. The runner goes round an ellipse in about 6.28 / 0.11 = 57 frames, so 60 frames take
    // its shadow once around.
    const float t = static_cast<float>(f) * 0.11f;
    s.runner->transform()->setPosition({2.6f * std::cos(t), 1.0f, 1.2f * std::sin(t)});
    s.flyer->transform()->setPosition({-2.0f + 0.07f * static_cast<float>(f), 2.5f, 0.5f});
    // The five changes come seven frames apart, and each is of another kind: a material colour, a
    // position, an object switched off, the light's direction and the ambient level. Kept scenery
    // that overlooked one of them would show an old picture from that frame on.
    if (f == 24) s.box->GetComponent<MeshRenderer>()->sharedMaterial()->setColor(Color(0.4f, 0.2f, 0.6f));
    if (f == 31) s.ball->transform()->setPosition({-1.3f, 0.5f, 1.2f});
    if (f == 38) s.cone->SetActive(false);
    if (f == 45) s.sun->transform()->setEulerAngles({55, -30, 0});
    if (f == 52) RenderSettings::ambientIntensity = 0.5f;
}

// An overlay like the match's: an opaque corner block and a small label that moves, both
// reported to the renderer before the cameras draw.
struct Overlay {
    RectInt block{0, 0, 90, 70};
    RectInt label;
    int pass = -1;
    void Install(RenderServer* rs) {
        // The callbacks hold a pointer to this Overlay and read its rectangles when a frame is
        // rendered. The object must stay in place until Remove has been called.
        rs->setScreenCoverSource([this](int, int, ScreenCovers& c) {
            // The label is listed as painted but not as opaque, so both kinds of cover are
            // reported.
            c.opaque = {block};
            c.painted = {block, label};
        });
        pass = rs->AddOverlayPass(100, [this](int, int) {
            // A clear confined by the scissor fills a rectangle with exact pixels and needs no
            // shader. The test is switched off afterwards, or later clears would stay confined to
            // the last rectangle.
            glEnable(GL_SCISSOR_TEST);
            for (const auto& [r, grey] : {std::pair{block, 0.2f}, std::pair{label, 0.9f}}) {
                glScissor(r.x, r.y, r.width, r.height);
                glClearColor(grey, grey, grey, 1);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            glDisable(GL_SCISSOR_TEST);
        });
    }
    void Remove(RenderServer* rs) {
        rs->setScreenCoverSource(nullptr);
        rs->RemoveOverlayPass(pass);
    }
};

struct Played {
    std::vector<ImageData> frames;
    // Frames that had scenery and did not draw it again count as reused; frames that drew it count
    // as redrawn. A frame without scenery items adds nothing to reused.
    int reused = 0, redrawn = 0;
};

Played Play(bool keep, int samples) {
    Engine::Get().Reset();
    RenderServer* rs = RenderServer::Get();
    rs->setKeepScenery(keep);
    rs->setMsaaSamples(samples);
    Overlay overlay;
    overlay.Install(rs);
    Stage s = Build();
    Played run;
    for (int f = 0; f < 60; ++f) {
        Step(s, f);
        // Set before RenderFrame, because the callbacks read it during the frame. The label goes
        // from (150, 200) to (268, 141) and never touches the corner block, which ends at (90,
        // 70).
        overlay.label = {150 + 2 * f, 200 - f, 40, 14};
        rs->RenderFrame();
        run.frames.push_back(rs->CaptureScreen());
        run.reused += rs->stats().sceneryItems > 0 && !rs->stats().sceneryDrawn;
        run.redrawn += rs->stats().sceneryDrawn;
    }
    // The overlay is a local, so its callbacks must go before this function returns. The settings
    // after it go back to the values the other tests here also leave behind.
    overlay.Remove(rs);
    rs->setKeepScenery(true);
    rs->setMsaaSamples(1);
    RenderSettings::Reset();
    return run;
}

class KeptSceneryTest : public rendertest::GLTest {};

TEST_F(KeptSceneryTest, EveryFrameIsTheFrameDrawnWhole) {
    for (int samples : {1, 4}) {
        const Played whole = Play(false, samples);
        const Played kept = Play(true, samples);
        // The run used as the reference must not have kept any scenery, or the comparison would
        // prove nothing.
        EXPECT_EQ(whole.reused + whole.redrawn, 0) << "off means off";
        // Settled by frame 11, drawn again after each of the five changes.
        EXPECT_GE(kept.reused, 35) << samples;
        // Six is the first drawing plus one for each of the five changes.
        EXPECT_GE(kept.redrawn, 6) << samples;
        ASSERT_EQ(kept.frames.size(), whole.frames.size());
        for (std::size_t f = 0; f < whole.frames.size(); ++f) {
            int differ = 0;
            const auto& a = kept.frames[f].pixels;
            const auto& b = whole.frames[f].pixels;
            ASSERT_EQ(a.size(), b.size());
            // This counts differing bytes, not pixels, and no tolerance is given: one channel off
            // by one in any frame fails.
            for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
            EXPECT_EQ(differ, 0) << "MSAA " << samples << ", frame " << f;
        }
    }
}

// Parts that move are drawn together, placed in the world and coloured in their vertices; they
// must look as they do drawn one by one once they stand still: mirrored, turned, coloured in
// their vertices, sharing a material or not.
TEST_F(KeptSceneryTest, PartsDrawnTogetherLookAsDrawnApart) {
    RenderServer* rs = RenderServer::Get();
    // With keeping off, the two captures differ in how the parts are drawn, not in whether scenery
    // is reused.
    rs->setKeepScenery(false);
    for (int samples : {1, 4}) {
        Engine::Get().Reset();
        rs->setMsaaSamples(samples);
        Stage s = Build();
        // The two movers would add draws of their own, and the draw counts compared below should
        // change because of the parts alone.
        s.runner->SetActive(false);
        s.flyer->SetActive(false);
        auto shared = Material::Create(Color(1.0f, 0.54f, 0.24f));
        std::vector<GameObject*> parts;
        auto part = [&](PrimitiveType type, Vector3 pos, Vector3 euler, Vector3 scale, std::shared_ptr<Material> m) {
            GameObject* go = CreatePrimitive(type, "Part");
            go->transform()->setPosition(pos);
            go->transform()->setEulerAngles(euler);
            go->transform()->setLocalScale(scale);
            // Passing no material leaves the part with the one CreatePrimitive gave it.
            if (m) go->GetComponent<MeshRenderer>()->setSharedMaterial(std::move(m));
            parts.push_back(go);
            return go;
        };
        part(PrimitiveType::RoundedBox, {0.5f, 0.4f, -1.0f}, {0, 20, 0}, {1.1f, 0.4f, 0.7f}, shared);
        part(PrimitiveType::Cylinder, {0.5f, 0.4f, -1.5f}, {90, 0, 0}, {0.7f, 0.12f, 0.7f}, Material::Create(Color(0.48f, 0.38f, 1.0f)));
        // A negative scale on one axis reverses the winding of the triangles, so faces would be
        // culled or lit from the wrong side if placing them in the world ignored it.
        part(PrimitiveType::Sphere, {-0.8f, 0.6f, -1.2f}, {0, 30, 0}, {-0.8f, 0.8f, 0.8f}, shared);  // mirrored
        GameObject* painted = part(PrimitiveType::Capsule, {1.8f, 1.0f, -1.0f}, {0, 0, 20}, {0.6f, 0.8f, 0.6f}, nullptr);
        auto mesh = Mesh::Capsule(0.5f, 2.0f, 16, 6);
        // There must be one colour for each vertex. The capsule is centred on its origin, so y > 0
        // picks the upper half, which becomes green while the lower half stays white.
        mesh->colors.assign(mesh->vertices.size(), Color32(255, 255, 255, 255));
        for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
            if (mesh->vertices[i].y > 0) mesh->colors[i] = Color32(60, 200, 120, 255);
        mesh->MarkChanged();
        painted->GetComponent<MeshFilter>()->setSharedMesh(mesh);
        // Nudged every other frame, they never settle; frame 8 has them where they belong.
        ImageData together, apart;
        int drawsTogether = 0;
        for (int f = 0; f < 30; ++f) {
            const float nudge = f < 9 && f % 2 ? 0.01f : 0.0f;
            for (GameObject* go : parts) {
                Vector3 p = go->transform()->position();
                // Rounding keeps z on whole hundredths so that float error can't build up. From
                // -1.00, frames 1, 3, 5 and 7 each add 0.01 and reach -0.96; frames 8 to 29 keep
                // that value, so both captures show the parts in the same place.
                go->transform()->setPosition({p.x, p.y, std::round(p.z * 100.0f) / 100.0f + nudge});
            }
            rs->RenderFrame();
            if (f == 8) {
                together = rs->CaptureScreen();
                // The stats describe the latest frame, so they are read before the next one
                // replaces them.
                drawsTogether = rs->stats().drawCalls;
            }
        }
        apart = rs->CaptureScreen();
        // By now the stats are those of frame 29, when the parts have stood still since frame 8
        // and are drawn one by one.
        EXPECT_LT(drawsTogether, rs->stats().drawCalls) << "drawn together while they move";
        ASSERT_EQ(together.pixels.size(), apart.pixels.size());
        int differ = 0, orange = 0;
        for (std::size_t i = 0; i < apart.pixels.size(); i += 4) {
            int d = 0;
            // The largest difference among red, green and blue decides; alpha is left out. Steps
            // of up to 24 pass, which leaves room for rounding in the colours and normals of the
            // joined mesh.
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(together.pixels[i + c] - apart.pixels[i + c]));
            differ += d > 24;
            // The shared colour (1.0, 0.54, 0.24) is about (255, 138, 61) before lighting, and
            // these ranges allow for shading around it.
            orange += together.pixels[i] > 200 && together.pixels[i + 1] > 90 && together.pixels[i + 1] < 170 && together.pixels[i + 2] < 110;
        }
        // Fewer than one pixel in 500 may differ: a picture of 1000 x 500 would be allowed fewer
        // than 1000.
        EXPECT_LT(differ, static_cast<int>(apart.pixels.size() / 4 / 500)) << "MSAA " << samples;
        // Two captures that both lacked the parts would agree perfectly, so this makes sure there
        // is something to compare.
        EXPECT_GT(orange, 200) << "the shared material's parts are drawn";
    }
    rs->setKeepScenery(true);
    rs->setMsaaSamples(1);
    RenderSettings::Reset();
}

TEST(Scenery, ARendererSettlesAfterHoldingStillAndWaitsLongerEachTimeItMovesAgain) {
    Engine::Get().Reset();
    GameObject* go = CreatePrimitive(PrimitiveType::Box, "Box");
    Renderer* r = go->GetComponent<MeshRenderer>();
    SceneryWatch watch;
    // Counts the updates until the look is no longer 0, the value for a renderer that is not
    // settled. The limit of 1000 turns one that never settles into -1 instead of an endless loop.
    auto framesToSettle = [&] {
        for (int n = 1; n <= 1000; ++n) {
            watch.Update(Renderer::all());
            if (watch.SettledLook(*r)) return n;
        }
        return -1;
    };
    EXPECT_EQ(framesToSettle(), kScenerySettleFrames);
    // Each entry alters something else that affects the picture: the transform, a material colour,
    // a material number, the mesh, a shadow flag and the layer.
    const std::function<void()> changes[] = {
        [&] { go->transform()->setPosition({1, 0, 0}); },
        [&] { r->sharedMaterial()->setColor(Color(0.1f, 0.2f, 0.3f)); },
        [&] { r->sharedMaterial()->SetFloat("_Steps", 5); },
        [&] { go->GetComponent<MeshFilter>()->setSharedMesh(Mesh::Box({2, 1, 1})); },
        [&] { r->receiveShadows = false; },
        [&] { go->setLayer(3); },
    };
    int want = kScenerySettleFrames;
    for (const auto& change : changes) {
        const std::uint64_t before = watch.SettledLook(*r);
        change();
        watch.Update(Renderer::all());
        EXPECT_EQ(watch.SettledLook(*r), 0u) << "a change makes it move";
        // The wait doubles with each change: 2, 4, 8, 16 and 32 times the base. The sixth would be
        // 64 times and is held at 32.
        want = std::min(want * 2, kScenerySettleFrames * 32);
        const int n = framesToSettle();
        // The update made right after the change already counts as the first of the wait, so one
        // fewer is left.
        EXPECT_EQ(n, want - 1);
        // The look must also be a new one, or a picture kept from before the change would be taken
        // as still valid.
        EXPECT_NE(watch.SettledLook(*r), before);
    }
    // Switched off for a frame, it starts again.
    go->SetActive(false);
    // The watch learns what happened from its updates, so one has to run while the object is off
    // for the gap to be noticed.
    watch.Update(Renderer::all());
    go->SetActive(true);
    watch.Update(Renderer::all());
    EXPECT_EQ(watch.SettledLook(*r), 0u);
    Engine::Get().Reset();
}

}  // namespace
