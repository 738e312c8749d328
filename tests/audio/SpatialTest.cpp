#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// A camera at the origin looking along +z (its right is +x), and a steady 3D source.
struct SpatialTest : ::testing::Test {
    void SetUp() override {
        Engine::Get().Reset();
        ASSERT_TRUE(AudioServer::Install(AudioMode::Silent));
        GameObject::Create("Main Camera")->AddComponent<Camera>()->gameObject()->setTag("MainCamera");
    }
    void TearDown() override {
        Engine::Get().Reset();
        AudioServer::Shutdown();
    }
    AudioSource* Source(Vector3 at, float blend = 1.0f) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->transform()->setPosition(at);
        s->clip = AudioClip::Create("dc", std::vector<float>(44100, 0.5f), 1, 44100);
        s->loop = true;
        s->spatialBlend = blend;
        s->minDistance = 5.0f;
        s->maxDistance = 40.0f;
        return s;
    }
    // Mean level of each channel over one buffer, after a first buffer lets any glide settle.
    static std::pair<float, float> Levels() {
        std::vector<float> out(2 * 256);
        AudioServer::Get().Mix(out.data(), 256);
        AudioServer::Get().Mix(out.data(), 256);
        double l = 0, r = 0;
        for (int i = 0; i < 256; ++i) l += out[2 * i], r += out[2 * i + 1];
        return {static_cast<float>(l / 256), static_cast<float>(r / 256)};
    }
};

TEST_F(SpatialTest, DistanceAndSideShapeTheStereoGains) {
    struct Case {
        Vector3 at;
        float blend;
        float left, right;
    };
    const Case cases[] = {
        {{0, 0, 3}, 1.0f, 0.5f, 0.5f},                // inside minDistance, straight ahead: full
        {{0, 0, 10}, 1.0f, 0.25f, 0.25f},             // twice minDistance: half
        {{0, 0, 400}, 1.0f, 0.0625f, 0.0625f},        // beyond maxDistance: held at min / max
        {{4, 0, 0}, 1.0f, 0.15f, 0.5f},               // hard right: the left ear keeps 30 %
        {{-2, 0, 2}, 1.0f, 0.5f, 0.5f * (1 - 0.7f * 0.70710677f)},
        {{40, 0, 0}, 0.0f, 0.5f, 0.5f},               // 2D: no place at all
        {{10, 0, 0}, 0.5f, 0.5f * 0.575f, 0.5f * 0.75f},  // half 3D: halfway to (0.15, 0.5)
    };
    for (const Case& k : cases) {
        AudioSource* s = Source(k.at, k.blend);
        s->Play();
        const auto [l, r] = Levels();
        EXPECT_NEAR(l, k.left, 1e-3f) << k.at.x << "," << k.at.z;
        EXPECT_NEAR(r, k.right, 1e-3f) << k.at.x << "," << k.at.z;
        Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(SpatialTest, AMovingSourceGlidesAndTheListenerWins) {
    AudioSource* s = Source({0, 0, 3});
    s->Play();
    Levels();
    // Moved to the far right: the next buffer slides the left ear down instead of jumping.
    s->transform()->setPosition({3, 0, 0});
    Engine::Get().Frame(0.0f);
    std::vector<float> out(2 * 256);
    AudioServer::Get().Mix(out.data(), 256);
    EXPECT_NEAR(out[0], 0.5f, 0.01f);
    EXPECT_NEAR(out[2 * 255], 0.15f, 0.01f);
    for (int i = 1; i < 256; ++i) EXPECT_LE(out[2 * i], out[2 * (i - 1)] + 1e-6f);

    // An explicit listener turned to face +x hears the same source straight ahead.
    auto* ear = GameObject::Create("Ear")->AddComponent<AudioListener>();
    ear->transform()->setEulerAngles({0, 90, 0});
    Engine::Get().Frame(0.0f);
    const auto [l, r] = Levels();
    EXPECT_NEAR(l, 0.5f, 1e-3f);
    EXPECT_NEAR(r, 0.5f, 1e-3f);
}

TEST_F(SpatialTest, MeteringAndClipCountingSeeEachGroup) {
    auto mixer = AudioMixer::Create();
    auto music = mixer->AddGroup("Music");
    auto game = mixer->AddGroup("Game");
    AudioServer& server = AudioServer::Get();
    server.SetMetering(true);
    AudioSource* a = Source({0, 0, 1}, 0.0f);
    a->outputAudioMixerGroup = music;
    AudioSource* b = Source({0, 0, 1}, 0.0f);
    b->outputAudioMixerGroup = game;
    b->clip = AudioClip::Create("loud", std::vector<float>(44100, 0.9f), 1, 44100);
    a->Play();
    b->Play();
    const std::uint64_t before = server.clippedSamples();
    Levels();
    EXPECT_EQ(server.clippedSamples() - before, 2u * 2 * 256);  // 0.5 + 0.9 is over full scale
    music->setVolumeDb(-80.0f);
    std::vector<float> out(2 * 256);
    server.Mix(out.data(), 256);  // the music glides out over this buffer
    server.SetMetering(true);     // fresh meters
    server.Mix(out.data(), 256);
    for (const auto& m : server.Meters()) {
        if (m.group == "Music") {
            EXPECT_FLOAT_EQ(m.peak, 0.0f);
        } else {
            EXPECT_NEAR(m.rms(), 0.9f, 1e-3f) << m.group;
        }
    }
    EXPECT_EQ(server.Meters().size(), 2u);
}

}  // namespace
