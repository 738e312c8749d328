#pragma once
// A clean engine with a silent mixer (samples are pulled by hand or consumed by frames), private
// preferences, fresh sound services, and every log line kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "engine/audio/Haptics.h"
#include "framework/sound/ServiceAudio.h"
#include "framework/sound/ServiceSettings.h"
#include "framework/sound/SoundsController.h"
#include "storage/StorageTest.h"

namespace sound_test {

using namespace org::quorvel::framework::services;

// A tone of `seconds` at a steady level, so tests can tell when it ends and how loud it is.
inline std::shared_ptr<engine::AudioClip> Tone(const std::string& name, float seconds, float level = 0.5f) {
    const auto frames = static_cast<std::size_t>(seconds * 44100.0f);
    return engine::AudioClip::Create(name, std::vector<float>(frames, level), 1, 44100);
}

inline std::shared_ptr<SoundAssetData> Table(std::initializer_list<SoundData> sounds) {
    auto t = std::make_shared<SoundAssetData>();
    t->sounds = sounds;
    return t;
}

class SoundFixture : public storage_test::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        engine::Engine::Get().Reset();
        ASSERT_TRUE(engine::AudioServer::Install(engine::AudioMode::Silent));
        ServiceSettings::ResetInstance();
        ServiceAudio::ResetInstance();
        hook_ = engine::Callback<void(std::string_view, std::string_view, engine::LogKind)>(
            [this](std::string_view text, std::string_view, engine::LogKind) { lines_.emplace_back(text); });
        engine::Application::logMessageReceived.Add(hook_);
    }
    void TearDown() override {
        engine::Application::logMessageReceived.Remove(hook_);
        engine::Engine::Get().Reset();
        engine::AudioServer::Shutdown();
        ServiceSettings::ResetInstance();
        ServiceAudio::ResetInstance();
        StorageTest::TearDown();
    }

    // A controller with a table of short tones and one long loop, past its first frame.
    SoundsController* MakeController(std::shared_ptr<SoundAssetData> table = nullptr) {
        if (!table)
            table = Table({{"tap", Tone("tap", 0.05f), false, false, 1.0f},
                           {"boom", Tone("boom", 0.2f), false, false, 0.8f},
                           {"musicA", Tone("musicA", 2.0f), true, true, 0.5f},
                           {"musicB", Tone("musicB", 2.0f), true, true, 0.5f}});
        auto* go = engine::GameObject::Create("SoundsController");
        auto* c = go->AddComponent<SoundsController>();
        c->_soundAssetData = std::move(table);
        Frame();
        return c;
    }
    static void Frame() { engine::Engine::Get().Frame(1.0f / 60.0f); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static float Volume(SoundsController* c, std::string_view parameter) {
        float db = 1.0f;
        EXPECT_TRUE(c->_audioMixer->GetFloat(parameter, db)) << parameter;
        return db;
    }
    bool Logged(std::string_view part) const {
        for (const auto& l : lines_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines_;

private:
    engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> hook_;
};

}  // namespace sound_test
