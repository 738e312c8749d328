// Frames per second of the arena scene (60 meshes, one shadowed sun, fog) with the match's UI at
// 1280x720 on the offscreen driver. Each iteration is one full frame, finished on the GPU.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderServer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIServer.h"

using namespace engine;

namespace {

// Sets the scale directly on a unit primitive, so what a given scale measures depends on the
// primitive's type.
GameObject* Part(PrimitiveType type, Vector3 pos, Vector3 scale, Color c, Vector3 euler = {}) {
    GameObject* go = CreatePrimitive(type, "Part", c);
    go->transform()->setPosition(pos);
    go->transform()->setEulerAngles(euler);
    go->transform()->setLocalScale(scale);
    return go;
}

// Floor, four walls, four 11-part figures and eleven balls: 60 meshes.
int BuildArena() {
    RenderSettings::Reset();
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 25;
    RenderSettings::fogEndDistance = 70;
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform()->setPosition({0, 17, -13});
    camGo->transform()->setEulerAngles({55, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->backgroundColor = Color(0.80f, 0.86f, 0.96f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();

    // Raised by hand beside each Part call and reported as a counter, so a new part needs its own
    // increment: 1 + 4 + 4 * 11 + 11 = 60.
    int meshes = 0;
    Color sand = Color32(242, 226, 190, 255).ToColor(), rim = Color32(190, 160, 120, 255).ToColor();
    Part(PrimitiveType::Box, {0, -0.5f, 0}, {40, 1, 40}, sand); ++meshes;
    // s takes -1 and 1, so each turn adds a pair of walls, one at z = 10 * s and one at x = 10 *
    // s.
    for (int s = -1; s <= 1; s += 2) {
        Part(PrimitiveType::RoundedBox, {0, 1, 10.0f * s}, {20, 2, 1}, rim); ++meshes;
        Part(PrimitiveType::RoundedBox, {10.0f * s, 1, 0}, {1, 2, 20}, rim); ++meshes;
    }
    const Color32 seats[] = {{255, 90, 78, 255}, {63, 162, 255, 255}, {53, 208, 138, 255}, {255, 196, 61, 255}};
    const Vector3 feet[] = {{-3, 0, -3}, {3, 0, -3}, {-3, 0, 3}, {3, 0, 3}};
    for (int p = 0; p < 4; ++p) {
        Color c = seats[p].ToColor();
        Vector3 f = feet[p];
        Part(PrimitiveType::RoundedBox, f + Vector3{0, 1.0f, 0}, {0.4f, 0.25f, 0.25f}, c); ++meshes;
        Part(PrimitiveType::RoundedBox, f + Vector3{0, 1.35f, 0}, {0.45f, 0.35f, 0.25f}, c); ++meshes;
        Part(PrimitiveType::Sphere, f + Vector3{0, 1.7f, 0}, {0.3f, 0.3f, 0.3f}, Color::white()); ++meshes;
        // Mirrors the four limbs to both sides; with the three parts above that makes 3 + 2 * 4 =
        // 11 for a figure.
        for (int s = -1; s <= 1; s += 2) {
            // The arm capsules are turned by 90 degrees about z to lie along x; the legs stay
            // upright.
            Part(PrimitiveType::Capsule, f + Vector3{0.35f * s, 1.35f, 0}, {0.12f, 0.21f, 0.12f}, c, {0, 0, 90}); ++meshes;
            Part(PrimitiveType::Capsule, f + Vector3{0.65f * s, 1.35f, 0}, {0.10f, 0.20f, 0.10f}, c, {0, 0, 90}); ++meshes;
            Part(PrimitiveType::Capsule, f + Vector3{0.12f * s, 0.6f, 0}, {0.16f, 0.28f, 0.16f}, c); ++meshes;
            Part(PrimitiveType::Capsule, f + Vector3{0.12f * s, 0.15f, 0}, {0.14f, 0.27f, 0.14f}, c); ++meshes;
        }
    }
    for (int i = 0; i < 11; ++i) {
        float a = i * 2.399963f;  // golden-angle spiral: spread without a random source
        // The radius grows from 2 to 8, which keeps the balls inside the walls. Ball 1 has angle
        // 2.4 and radius 2.6, so it lies near x = -1.9, z = 1.8.
        float r = 2.0f + 0.6f * i;
        Part(PrimitiveType::Sphere, {std::cos(a) * r, 0.3f, std::sin(a) * r}, {0.6f, 0.6f, 0.6f},
             Color32(255, 210, 63, 255).ToColor()); ++meshes;
    }
    return meshes;
}

// The match's UI on top: a score bar and four corner seat blocks (panel, button, labels, lives).
int BuildUi() {
    using namespace engine::ui;
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    // Kept by hand like the mesh count: 3 for the bar and 13 for each of the four seats make 55.
    // The canvas itself is not counted.
    int elements = 0;
    auto stretchedPanel = [&](Transform* parent, Color c, float radius) {
        UIFactory::CreatePanel("Panel", parent, c, radius)->rectTransform()->StretchToParent();
        // Two, because the caller's rectangle is counted together with the panel that fills it.
        elements += 2;
    };
    // Anchored to the middle of the top edge, so the negative y moves the bar down into the
    // screen.
    RectTransform* bar = UIFactory::CreateRect("Bar", canvas->transform(), {0.5f, 1}, {0, -70}, {700, 110});
    stretchedPanel(bar, palette::Indigo, 28);
    UIFactory::CreateText("Score", bar, "ROUND 3 OF 5", 52); ++elements;
    const Color seats[] = {Color32(255, 90, 78, 255).ToColor(), Color32(63, 162, 255, 255).ToColor(),
                           Color32(53, 208, 138, 255).ToColor(), Color32(255, 196, 61, 255).ToColor()};
    const Vector2 corners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int p = 0; p < 4; ++p) {
        Vector2 a = corners[p];
        // The offset points inward from whichever corner the block is anchored to: corner (1, 0)
        // gives (-240, 170).
        Vector2 pos{a.x > 0.5f ? -240.0f : 240.0f, a.y > 0.5f ? -170.0f : 170.0f};
        RectTransform* block = UIFactory::CreateRect("Seat" + std::to_string(p + 1), canvas->transform(), a, pos, {420, 280});
        stretchedPanel(block, UIFactory::Darker(seats[p], 0.55f), 36);
        RectTransform* nameRow = UIFactory::CreateRect("NameRow", block, {0.5f, 1}, {0, -45}, {400, 60});
        UIFactory::CreateText("Name", nameRow, "PLAYER " + std::to_string(p + 1), 40); elements += 2;
        for (int l = 0; l < 3; ++l) {
            // The three lives sit at x = -60, 0 and 60 around the middle of the block.
            RectTransform* life = UIFactory::CreateRect("Life", block, {0.5f, 1}, {-60.0f + 60.0f * l, -110}, {44, 44});
            UIFactory::CreateImage("Heart", life, palette::Coin, 22)->rectTransform()->StretchToParent();
            elements += 2;
        }
        Button* b = UIFactory::CreateButton("Push", block, "push", seats[p], palette::White, 44);
        // Both anchors meet in one point at the bottom middle, so the size delta below is the
        // button's plain size and the position an offset from that point.
        b->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
        b->rectTransform()->setSizeDelta({300, 100});
        b->rectTransform()->setAnchoredPosition({0, 70});
        elements += 3;
    }
    return elements;
}

// Filled once by Setup and read by each later run, which does not build the scene again.
int gMeshes = 0, gUiElements = 0;

bool Setup() {
    // The static's initializer runs once in the process. Both sample counts and all repetitions
    // share one window and one scene, and a failed setup is remembered instead of tried again.
    static bool ok = [] {
        Screen::SetResolution(1280, 720);
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        Window::Open(WindowMode::Headless, o);
        RenderServer::Install(WindowMode::Headless);
        ui::UIServer::Install();
        // The reset comes before building, as it would otherwise clear the new scene.
        Engine::Get().Reset();
        gMeshes = BuildArena();
        gUiElements = BuildUi();
        // One full engine frame runs before any timing, so work done on the first frame stays out
        // of the results.
        Engine::Get().Frame(1.0f / 60);
        // Opening the window is no proof of a GL context; without one the benchmark is skipped
        // instead of measured.
        return Window::hasGL();
    }();
    return ok;
}

void BM_RenderFrame(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("no GL context");
        return;
    }
    RenderServer* rs = RenderServer::Get();
    rs->setMsaaSamples(static_cast<int>(state.range(0)));
    // An untimed frame after the change of sample count takes any setup that change brings.
    // Finishing it keeps its GPU work out of the first iteration.
    rs->RenderFrame();
    glFinish();
    for (auto _ : state) {
        // Only drawing is timed: Engine::Frame is not called here, so the scene stands still and
        // each iteration draws the same picture.
        rs->RenderFrame();
        glFinish();  // llvmpipe works on its own threads; count the finished frame
    }
    // CP_BENCH_PNG=file.png keeps the measured frame, to look at what was timed.
    if (const char* png = std::getenv("CP_BENCH_PNG"); png && state.range(0) == 1) rs->CaptureScreen().SavePNG(png);
    // As a rate the iterations are divided by the measured time: 100 frames in 0.5 s read as 200.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = gMeshes;
    state.counters["uiElements"] = gUiElements;
    // The renderer's figures are read once after the loop and are not summed over the iterations.
    state.counters["draws"] = rs->stats().drawCalls;
    state.counters["shadowDraws"] = rs->stats().shadowDrawCalls;
}
// Wall time decides here, because the main thread's CPU time would miss the work of the renderer's
// own threads.
BENCHMARK(BM_RenderFrame)->Arg(1)->Arg(4)->ArgName("msaa")->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace
