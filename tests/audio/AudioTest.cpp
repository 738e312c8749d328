/*
 * Checks the audio engine sample by sample and by the clock: clip creation, sources, mixer groups,
 * server modes, synthesised sounds and rumble. The fixture installs a silent server, and its tests
 * build constant-level clips, play them through a source and pull mixed stereo frames by hand, so
 * expected values follow from plain arithmetic. Tests about ending on time run engine frames
 * instead, which move sounds forward without a pull. The engine and the audio server are shared by
 * the whole process, so tests that use them reset or shut them down around their work. The synth
 * and haptics tests stand apart from the fixture; the last one listens through a virtual SDL pad.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/audio/SynthSound.h"

using namespace engine;

namespace {

constexpr int kRate = AudioServer::kDefaultRate;

// A clip whose samples all hold one value, so a pulled sample shows the gain directly, whichever
// frame is read. Rounding the frame count keeps float error from dropping a frame: 0.2 s at 22050
// Hz gives 4410.
std::shared_ptr<AudioClip> Constant(float value, float seconds, int channels = 1, int rate = kRate) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    return AudioClip::Create("dc", std::vector<float>(frames * channels, value), channels, rate);
}

// Silent server, no frames run: every sample comes from pulling the mixer by hand.
struct AudioTest : ::testing::Test {
    void SetUp() override {
        Engine::Get().Reset();
        ASSERT_TRUE(AudioServer::Install(AudioMode::Silent));
        // Full master volume leaves the clip level and the gains under test as the only factors in
        // a pulled sample.
        AudioServer::Get().setMasterVolume(1.0f);
    }
    void TearDown() override {
        Engine::Get().Reset();
        AudioServer::Shutdown();
    }
    AudioSource* Source(std::shared_ptr<AudioClip> clip) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    std::vector<float> Pull(int frames) {
        // Two interleaved channels: frame i has its left sample at 2 * i and its right at 2 * i +
        // 1.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        AudioServer::Get().Mix(out.data(), frames);
        return out;
    }
    // Pulls until the source stops (or limit frames pass) and gives the frames it sounded.
    int FramesUntilStopped(AudioSource* s, int limit) {
        // Counts in whole blocks of 64, so the result can overshoot the real end by up to a block.
        // A source that never stops returns the first multiple of 64 at or above limit.
        int n = 0;
        while (s->isPlaying() && n < limit) {
            Pull(64);
            n += 64;
        }
        return n;
    }
};

TEST_F(AudioTest, GroupVolumesInDecibelsScaleTheMix) {
    struct Case {
        float parentDb, childDb, expectedGain;
    };
    // Gain is 10^(dB / 20), and nested groups multiply: -6 dB gives 0.501, and -6 under -6 gives
    // 0.501 * 0.501 = 0.251. At -80 dB and below the expected level is zero, within the tolerance
    // of the check.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},   {0.0f, -6.0f, 0.501f}, {-6.0f, -6.0f, 0.251f},
        {0.0f, -80.0f, 0.0f}, {-80.0f, 0.0f, 0.0f},  {0.0f, -120.0f, 0.0f},
    };
    for (const Case& c : cases) {
        auto mixer = AudioMixer::Create("game");
        auto music = mixer->AddGroup("Music");
        auto loops = mixer->AddGroup("Loops", music);
        ASSERT_TRUE(mixer->ExposeParameter("musicVolume", music));
        ASSERT_TRUE(mixer->ExposeParameter("loopsVolume", loops));
        ASSERT_TRUE(mixer->SetFloat("musicVolume", c.parentDb));
        ASSERT_TRUE(mixer->SetFloat("loopsVolume", c.childDb));
        AudioSource* s = Source(Constant(0.8f, 0.1f));
        s->outputAudioMixerGroup = loops;
        s->Play();
        const auto out = Pull(32);
        // Samples 20 and 21 are the left and right of frame 10.
        EXPECT_NEAR(out[20], 0.8f * c.expectedGain, 1e-3f) << c.parentDb << " / " << c.childDb;
        EXPECT_NEAR(out[21], out[20], 1e-6f);  // mono lands on both sides
        // Removed at once, so this looping case's source cannot add to the next one's mix.
        Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioTest, ExposedParametersReadBackAndUnknownNamesFail) {
    int errors = 0;
    // Counts only errors; logs of other kinds leave the total alone.
    decltype(Application::logMessageReceived)::Listener listener(
        [&errors](std::string_view, std::string_view, LogKind k) { errors += k == LogKind::Error; });
    Application::logMessageReceived.Add(listener);

    auto mixer = AudioMixer::Create();
    auto ui = mixer->AddGroup("UI");
    EXPECT_EQ(mixer->AddGroup("UI"), ui);  // repeated: logged, same group
    EXPECT_EQ(mixer->FindGroup("Master"), mixer->master());
    EXPECT_EQ(ui->parent(), mixer->master());
    mixer->ExposeParameter("uiVolume", ui);
    // Starts away from the expected 0 dB, so the check proves that GetFloat wrote the value.
    float db = 1.0f;
    ASSERT_TRUE(mixer->GetFloat("uiVolume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
    mixer->SetFloat("uiVolume", -80.0f);
    ASSERT_TRUE(mixer->GetFloat("uiVolume", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
    mixer->ClearFloat("uiVolume");
    mixer->GetFloat("uiVolume", db);
    EXPECT_FLOAT_EQ(db, 0.0f);

    // A failed GetFloat must leave the caller's variable as it was, which the odd value 7 makes
    // visible.
    db = 7.0f;
    EXPECT_FALSE(mixer->SetFloat("nope", -10.0f));
    EXPECT_FALSE(mixer->GetFloat("nope", db));
    EXPECT_FLOAT_EQ(db, 7.0f);
    EXPECT_FALSE(mixer->SetFloat("uiVolume", NAN));
    // The four are the repeated AddGroup, SetFloat and GetFloat on an unknown name, and the NaN
    // volume.
    EXPECT_EQ(errors, 4);
    // The listener holds a reference to the local error count, so it is removed before that goes
    // out of scope.
    Application::logMessageReceived.Remove(listener);
}

TEST_F(AudioTest, PitchChangesDurationByResampling) {
    struct Case {
        float pitch;
        int clipRate;
        float expectedSeconds;
    };
    // Expected time is clip length divided by pitch: 0.2 s at pitch 2 lasts 0.1 s. The 22050 Hz
    // clip has fewer frames but must still last 0.2 s, which shows that the clip's own rate is
    // taken into account.
    const Case cases[] = {{1.0f, kRate, 0.2f}, {2.0f, kRate, 0.1f}, {0.5f, kRate, 0.4f}, {1.0f, 22050, 0.2f}};
    for (const Case& c : cases) {
        AudioSource* s = Source(Constant(0.5f, 0.2f, 1, c.clipRate));
        s->pitch = c.pitch;
        s->Play();
        const float seconds = static_cast<float>(FramesUntilStopped(s, kRate)) / kRate;
        // The tolerance is one 64-frame block, the step in which FramesUntilStopped counts.
        EXPECT_NEAR(seconds, c.expectedSeconds, 64.0f / kRate) << "pitch " << c.pitch << " at " << c.clipRate;
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
        Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioTest, LoopingSourceWrapsAndKeepsPlaying) {
    std::vector<float> ramp(kRate / 10);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / ramp.size();
    AudioSource* s = Source(AudioClip::Create("ramp", ramp, 1, kRate));
    s->loop = true;
    s->Play();
    Pull(kRate * 35 / 100);  // 3.5 passes of 0.1 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.05f, 1e-3f);
    const auto out = Pull(1);
    EXPECT_NEAR(out[0], 0.5f, 1e-2f);  // half-way up the ramp again

    s->loop = false;
    s->Play();  // Play reads the settings again
    // Play starts again from the beginning, so a full pass is counted. Integer division drops the
    // part block and one block is added: a 4410-frame clip would give 68 * 64 + 64 = 4416.
    EXPECT_EQ(FramesUntilStopped(s, kRate), kRate / 10 / 64 * 64 + 64);
}

TEST_F(AudioTest, PauseStopOneShotsAndClipping) {
    AudioSource* s = Source(Constant(0.6f, 0.5f));
    s->Play();
    Pull(kRate / 10);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(Pull(16)[8], 0.0f);
    // Pausing keeps the position: the silent pull above did not move it past the 0.1 s already
    // played.
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());

    s->PlayOneShot(Constant(0.6f, 0.05f), 1.0f);
    const float loud = Pull(16)[8];  // 1.2 summed: bent under full scale
    EXPECT_LT(loud, 1.0f);
    EXPECT_GT(loud, 0.95f);
    // The one-shot has a voice of its own beside the clip's, and Stop below ends both.
    EXPECT_EQ(AudioServer::Get().playingVoiceCount(), 2u);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioServer::Get().playingVoiceCount(), 0u);
    EXPECT_FLOAT_EQ(Pull(16)[8], 0.0f);

    // A one-shot alone keeps the source playing until it ends.
    s->PlayOneShot(Constant(-0.3f, 0.01f), 0.5f);
    // Level times one-shot volume: -0.3 * 0.5 = -0.15. Index 9 is the right side of frame 4.
    EXPECT_NEAR(Pull(16)[9], -0.15f, 1e-5f);
    EXPECT_TRUE(s->isPlaying());
    // 20 ms, well past the end of the 10 ms one-shot.
    Pull(kRate / 50);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, StereoClipsKeepTheirSidesAndMuteSilences) {
    AudioSource* s = Source(AudioClip::Create("lr", {0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f}, 2, kRate));
    s->Play();
    auto out = Pull(2);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    s->mute = true;
    // Only one of the clip's three frames is left after the pull, so it is started again to have
    // something to mute.
    s->Play();
    Engine::Get().Frame(0.0f);  // settings reach a playing voice at the end of the frame
    EXPECT_FLOAT_EQ(Pull(2)[0], 0.0f);
}

TEST_F(AudioTest, DestroyedOrDisabledSourcesFallSilent) {
    AudioSource* a = Source(Constant(0.4f, 1.0f));
    AudioSource* b = Source(Constant(0.2f, 1.0f));
    a->Play();
    b->Play();
    EXPECT_NEAR(Pull(4)[2], 0.6f, 1e-5f);
    b->gameObject()->SetActive(false);
    EXPECT_NEAR(Pull(4)[2], 0.4f, 1e-5f);
    Object::Destroy(a->gameObject());
    // Destroy is carried out during a frame; a zero-length one does that without moving the sounds
    // on in time.
    Engine::Get().Frame(0.0f);
    EXPECT_FLOAT_EQ(Pull(4)[2], 0.0f);
    EXPECT_EQ(AudioServer::Get().playingVoiceCount(), 0u);
}

TEST_F(AudioTest, SilentModeEndsSoundsAtFrameTime) {
    AudioSource* s = Source(Constant(0.5f, 0.1f));
    s->Play();
    // Five frames are 83 ms, short of the 100 ms clip; the two that follow bring it to 117 ms.
    Engine::Get().RunFrames(5, 1.0f / 60.0f);
    EXPECT_TRUE(s->isPlaying());
    Time::setTimeScale(0.0f);  // a paused match does not hold the sound back
    Engine::Get().RunFrames(2, 1.0f / 60.0f);
    Time::setTimeScale(1.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioWithoutInstallTest, SourcesStillEndOnTime) {
    Engine::Get().Reset();
    AudioServer::Shutdown();
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = Constant(0.5f, 0.05f);
    s->Play();
    // Four frames are 67 ms, past the 50 ms clip, though no server was installed.
    Engine::Get().RunFrames(4, 1.0f / 60.0f);
    EXPECT_FALSE(s->isPlaying());
    Engine::Get().Reset();
}

TEST_F(AudioTest, BadClipsAreRejected) {
    // Three samples cannot be split into whole stereo frames.
    EXPECT_EQ(AudioClip::Create("odd", {0.1f, 0.2f, 0.3f}, 2, kRate), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", {0.1f}, 1, 0), nullptr);
    EXPECT_EQ(AudioClip::Load("/nonexistent/none.wav"), nullptr);
    AudioSource* s = Source(nullptr);
    s->Play();  // logged, nothing plays
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioDeviceTest, DummyDriverOpensADevice) {
    // The final 0 means do not overwrite, so a driver already chosen in the environment stays in
    // use.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const bool opened = AudioServer::Install(AudioMode::Device);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(AudioServer::Get().hasDevice());
    EXPECT_GT(AudioServer::Get().outputRate(), 0);
    AudioServer::Shutdown();
    EXPECT_FALSE(AudioServer::Get().hasDevice());
    EXPECT_FALSE(AudioServer::Get().installed());
}

// No sound device at all: a logged error, and the game plays on silently with sounds ending on time.
TEST(AudioDeviceTest, NoDeviceRunsSilent) {
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    const std::string before = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> errors;
    Callback<void(std::string_view, std::string_view, LogKind)> hook(
        [&](std::string_view text, std::string_view, LogKind kind) {
            if (kind == LogKind::Error) errors.emplace_back(text);
        });
    // Hooked up before Install, since that call logs the error being checked.
    Application::logMessageReceived.Add(hook);
    Engine::Get().Reset();
    EXPECT_FALSE(AudioServer::Install(AudioMode::Device));
    EXPECT_EQ(AudioServer::Get().mode(), AudioMode::Silent);
    EXPECT_FALSE(AudioServer::Get().hasDevice());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("running silent"), std::string::npos) << errors[0];
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = AudioClip::Create("dc", std::vector<float>(4410, 0.5f), 1, 44100);
    s->Play();
    // Twelve frames are 0.2 s, twice the length of the 4410-sample clip.
    for (int i = 0; i < 12; ++i) Engine::Get().Frame(1.0f / 60.0f);
    EXPECT_FALSE(s->isPlaying());
    Application::logMessageReceived.Remove(hook);
    Engine::Get().Reset();
    AudioServer::Shutdown();
    if (saved) setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

// ---------------------------------------------------------------------------------------------

TEST(SynthSoundTest, TonesLandWhereTheyArePlaced) {
    // 0.3 s at 8000 Hz is 2400 samples, and the tone fills 800 to 1600. With no attack or release
    // it runs at full level from end to end.
    SynthSound synth(0.3f, 8000);
    SynthTone t;
    t.frequency = 1000.0f;
    t.start = 0.1f;
    t.duration = 0.1f;
    t.attack = 0.0f;
    t.release = 0.0f;
    synth.Add(t);
    auto samples = synth.Render();
    ASSERT_EQ(samples.size(), 2400u);
    // Captures samples by reference, so it also measures the wrapped render assigned to that
    // variable later.
    auto energy = [&](int from, int to) {
        float e = 0.0f;
        for (int i = from; i < to; ++i) e += samples[i] * samples[i];
        return e;
    };
    EXPECT_FLOAT_EQ(energy(0, 800), 0.0f);
    EXPECT_NEAR(energy(800, 1600) / 800.0f, 0.5f, 0.01f);  // a full sine has mean square 1/2
    EXPECT_FLOAT_EQ(energy(1600, 2400), 0.0f);

    // Wrapped, a tone running past the end comes back at the start.
    SynthSound loop(0.15f, 8000);
    loop.Wrap(true).Add(t);
    samples = loop.Render();
    EXPECT_GT(energy(0, 400), 100.0f);

    SynthSound::NormalizeLoudness(samples, 8000, 0.1f, 0.95f);
    EXPECT_NEAR(SynthSound::LoudestRms(samples, 8000), 0.1f, 1e-3f);
    // An RMS of 0.9 would need a sine peak near 1.27, so the 0.5 limit decides the scale.
    SynthSound::NormalizeLoudness(samples, 8000, 0.9f, 0.5f);  // the peak limit wins
    float peak = 0.0f;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.5f, 1e-4f);
    // Note numbers follow MIDI: 69 is 440 Hz, and 12 semitones higher doubles it.
    EXPECT_NEAR(SynthSound::Note(69), 440.0f, 1e-3f);
    EXPECT_NEAR(SynthSound::Note(81), 880.0f, 1e-2f);
}

TEST(HapticsTest, KindsScaleAndNothingHappensWithoutPads) {
    const auto light = Haptics::PatternFor(HapticFeedback::Light);
    const auto medium = Haptics::PatternFor(HapticFeedback::Medium);
    const auto heavy = Haptics::PatternFor(HapticFeedback::Heavy);
    EXPECT_LT(light.highFrequency + light.lowFrequency, medium.highFrequency + medium.lowFrequency);
    EXPECT_LT(medium.highFrequency + medium.lowFrequency, heavy.highFrequency + heavy.lowFrequency);
    EXPECT_STREQ(Haptics::Name(HapticFeedback::VeryLight), "VERY_LIGHT");
    EXPECT_STREQ(Haptics::Name(static_cast<HapticFeedback>(9)), "SELECTION");
    // The counters run on across tests, so only differences from these starting values are
    // compared.
    const int before = Haptics::requestCount();
    const int rumbles = Haptics::rumbleCount();
    for (int k = 0; k <= 9; ++k) {
        const auto p = Haptics::PatternFor(static_cast<HapticFeedback>(k));
        EXPECT_GT(p.durationMs, 0);
        Haptics::Vibrate(static_cast<HapticFeedback>(k));
    }
    // Requests are counted even when no pad is there to rumble.
    EXPECT_EQ(Haptics::requestCount(), before + 10);
    EXPECT_EQ(Haptics::rumbleCount(), rumbles);
}

// A connected pad (a virtual one here) feels each kind as a rumble of that kind's strength.
TEST(HapticsTest, KindsBecomeRumbleOnAConnectedPad) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // SDL keeps a pointer to this record through userdata, so it has to outlive the attached
    // device.
    struct Felt { int calls = 0; Uint16 low = 0, high = 0; } felt;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = &felt;
    // SDL takes a plain C function pointer, so the lambda captures nothing and reaches the record
    // through user. Returning 0 reports success.
    desc.Rumble = [](void* user, Uint16 low, Uint16 high) {
        auto* f = static_cast<Felt*>(user);
        ++f->calls;
        f->low = low;
        f->high = high;
        return 0;
    };
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));

    const int rumbles = Haptics::rumbleCount();
    Haptics::Vibrate(HapticFeedback::Heavy);
    EXPECT_EQ(Haptics::rumbleCount(), rumbles + 1);
    ASSERT_EQ(felt.calls, 1);
    const auto heavy = Haptics::PatternFor(HapticFeedback::Heavy);
    // Strengths from 0 to 1 map onto SDL's 16-bit range; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(felt.low, heavy.lowFrequency * 65535.0f, 1.0f);
    EXPECT_NEAR(felt.high, heavy.highFrequency * 65535.0f, 1.0f);
    Haptics::Vibrate(HapticFeedback::Light);
    EXPECT_LT(felt.high, heavy.highFrequency * 65535.0f) << "a light tap is weaker than a heavy one";

    // Unplugged while the game runs.
    SDL_JoystickDetachVirtual(device);
    Haptics::Vibrate(HapticFeedback::Heavy);
    // The two are the heavy and light rumbles felt while attached; the request after detaching
    // adds none.
    EXPECT_EQ(Haptics::rumbleCount(), rumbles + 2) << "no pad, no rumble";
    // Haptics lets go of its pads before the SDL subsystem they belong to is closed.
    Haptics::Shutdown();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
