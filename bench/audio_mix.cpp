// The mixer's cost: 32 looping voices of 44.1 kHz stereo mixed into one 10 ms buffer (441 frames)
// through a mixer group. "share_%" is the time per buffer as a share of the 10 ms it plays for.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"

namespace {

constexpr int kVoices = 32;
constexpr int kFrames = 441;  // 10 ms at 44.1 kHz

void MixVoices(benchmark::State& state, bool spatial) {
    engine::Engine::Get().Reset();
    engine::AudioServer::Install(engine::AudioMode::Silent);
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    auto mixer = engine::AudioMixer::Create();
    auto group = mixer->AddGroup("Game");
    std::vector<float> tone(2 * 44100);
    for (std::size_t i = 0; i < tone.size() / 2; ++i)
        tone[2 * i] = tone[2 * i + 1] = 0.02f * std::sin(static_cast<float>(i) * 0.05f);
    auto clip = engine::AudioClip::Create("tone", tone, 2, 44100);
    for (int v = 0; v < kVoices; ++v) {
        auto* s = engine::GameObject::Create("voice")->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->outputAudioMixerGroup = group;
        s->pitch = 1.0f + 0.01f * static_cast<float>(v);  // every voice reads between samples
        s->spatialBlend = spatial ? 1.0f : 0.0f;
        s->transform()->setPosition({static_cast<float>(v % 8) - 4.0f, 0, 8.0f + static_cast<float>(v / 8)});
        s->Play();
    }
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        engine::AudioServer::Get().Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["share_%"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 0.0001, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::Engine::Get().Reset();
    engine::AudioServer::Shutdown();
}

void BM_Mix32StereoVoices(benchmark::State& state) { MixVoices(state, false); }
void BM_Mix32Spatial(benchmark::State& state) { MixVoices(state, true); }

}  // namespace

BENCHMARK(BM_Mix32StereoVoices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix32Spatial)->Unit(benchmark::kMicrosecond);
