// CPU cost of one UI frame: canvas walk, layout, mesh (re)builds and batch building for 300
// elements (100 buttons: edge, face, label), no GL.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIServer.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct Scene {
    Canvas* canvas = nullptr;
    std::vector<Image*> faces;
    UIDrawList list;

    Scene() {
        Engine::Get().Reset();
        Screen::SetResolution(1920, 1080);
        UIServer::Install();
        canvas = UIFactory::CreateCanvas("Canvas");
        for (int i = 0; i < 100; ++i) {
            Button* b = UIFactory::CreateButton("B" + std::to_string(i), canvas->transform(), "item " + std::to_string(i),
                                                i % 2 ? palette::Orange : palette::Purple, palette::White, 36);
            auto* rt = b->rectTransform();
            rt->SetAnchors({0, 0}, {0, 0});
            rt->setSizeDelta({170, 90});
            rt->setAnchoredPosition({100.0f + (i % 10) * 180.0f, 80.0f + (i / 10) * 100.0f});
            faces.push_back(static_cast<Image*>(b->targetGraphic));
        }
        UIServer::Get()->BuildDrawList(1920, 1080, list);  // warm the glyph cache
    }
    ~Scene() { Engine::Get().Reset(); }
};

// Nothing changed since the last frame: walk and batch only.
void BM_UIFrameSteady(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        UIServer::Get()->BuildDrawList(1920, 1080, s.list);
        benchmark::DoNotOptimize(s.list.vertices.data());
    }
    state.counters["graphics"] = s.list.graphics;
    state.counters["drawCalls"] = static_cast<double>(s.list.commands.size());
}
BENCHMARK(BM_UIFrameSteady)->Unit(benchmark::kMicrosecond);

// A typical menu frame: a few buttons squash and tint, one moves.
void BM_UIFrameAnimated(benchmark::State& state) {
    Scene s;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 5; ++i) {
            Image* f = s.faces[(frame + i * 17) % s.faces.size()];
            f->transform()->parent()->setLocalScale(Vector3::one() * (0.93f + 0.07f * (frame % 2)));
            f->CrossFadeColor(frame % 2 ? Color::white() : Color{0.85f, 0.85f, 0.85f, 1}, 0.0f);
        }
        auto* rt = static_cast<RectTransform*>(s.faces[frame % s.faces.size()]->transform()->parent());
        rt->setSizeDelta({170.0f + (frame % 2), 90});
        UIServer::Get()->BuildDrawList(1920, 1080, s.list);
        benchmark::DoNotOptimize(s.list.vertices.data());
    }
}
BENCHMARK(BM_UIFrameAnimated)->Unit(benchmark::kMicrosecond);

// Worst case: the screen size changes every frame, so every rectangle, mesh and label relayouts.
void BM_UIFrameFullRelayout(benchmark::State& state) {
    Scene s;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        Screen::SetResolution(frame % 2 ? 1920 : 1918, 1080);
        UIServer::Get()->BuildDrawList(Screen::width(), 1080, s.list);
        benchmark::DoNotOptimize(s.list.vertices.data());
    }
}
BENCHMARK(BM_UIFrameFullRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace
