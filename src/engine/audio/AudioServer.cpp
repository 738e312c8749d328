#include "engine/audio/AudioServer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {

AudioServer& AudioServer::Get() {
    // Never destroyed: sources may still be torn down by the engine at process exit.
    static AudioServer* server = new AudioServer();
    return *server;
}

bool AudioServer::Install(AudioMode mode) {
    AudioServer& s = Get();
    if (s.installed_) Shutdown();
    s.installed_ = true;
    s.mode_ = AudioMode::Silent;
    s.rate_ = kDefaultRate;
    s.pendingFrames_ = 0.0;
    Engine::Get().AddServer(&s);
    if (mode == AudioMode::Silent) return true;

    if (Application::isHeadless() && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::LogError(std::string("AudioServer.Install: no audio, running silent: ") + SDL_GetError());
            return false;
        }
        s.ownsAudioSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = kDefaultRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &AudioServer::Callback;
    want.userdata = &s;
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        Debug::LogError(std::string("AudioServer.Install: cannot open the audio device, running silent: ") + SDL_GetError());
        if (s.ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.ownsAudioSubsystem_ = false;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex_);
        s.rate_ = have.freq;
        s.device_ = dev;
        s.mode_ = AudioMode::Device;
    }
    // Rumble needs the controller subsystem; headless runs have no pads to shake.
    if (!Application::isHeadless() && !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) s.ownsControllerSubsystem_ = true;
    }
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

void AudioServer::Shutdown() {
    AudioServer& s = Get();
    if (!s.installed_) return;
    if (s.device_) {
        SDL_CloseAudioDevice(s.device_);  // waits for a running callback
        s.device_ = 0;
    }
    Haptics::Shutdown();
    if (s.ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (s.ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.ownsControllerSubsystem_ = s.ownsAudioSubsystem_ = false;
    Engine::Get().RemoveServer(&s);
    s.installed_ = false;
    s.mode_ = AudioMode::Silent;
}

void AudioServer::Callback(void* user, unsigned char* stream, int len) {
    auto* s = static_cast<AudioServer*>(user);
    s->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void AudioServer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    MixLocked(out, frames);
}

// Linear interpolation between neighbouring frames; past the end reads silence (or wraps).
static inline float Read(const float* data, int frames, int channels, int channel, double pos, bool loop) {
    const int i0 = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - i0);
    int i1 = i0 + 1;
    if (i1 >= frames) i1 = loop ? 0 : -1;
    const float a = data[static_cast<std::size_t>(i0) * channels + channel];
    const float b = i1 < 0 ? a : data[static_cast<std::size_t>(i1) * channels + channel];
    return a + (b - a) * frac;
}

void AudioServer::MixLocked(float* out, int frames) {
    std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
    const float master = masterVolume();
    for (const auto& vp : voices_) {
        AudioVoice& v = *vp;
        if (!v.playing || v.paused || !v.clip || v.clip->samples() == 0) continue;
        const AudioClip& clip = *v.clip;
        const int clipFrames = clip.samples();
        const int ch = clip.channels();
        const float* data = clip.data().data();
        const double step = std::max(0.0f, v.pitch) * static_cast<double>(clip.frequency()) / rate_;
        const float gain = (v.mute ? 0.0f : v.volume) * master * (v.group ? v.group->EffectiveGain() : 1.0f);
        const int right = ch > 1 ? 1 : 0;
        double pos = v.position;
        for (int i = 0; i < frames; ++i) {
            if (pos >= clipFrames) {
                if (!v.loop) {
                    v.playing = false;
                    pos = 0.0;
                    break;
                }
                pos = std::fmod(pos, static_cast<double>(clipFrames));
            }
            if (gain != 0.0f) {
                out[2 * i] += Read(data, clipFrames, ch, 0, pos, v.loop) * gain;
                out[2 * i + 1] += Read(data, clipFrames, ch, right, pos, v.loop) * gain;
            }
            pos += step;
        }
        if (v.playing && pos >= clipFrames && !v.loop) {
            v.playing = false;
            pos = 0.0;
        }
        v.position = pos;
    }
    // Hard limit: many loud sounds at once must not wrap around.
    for (std::size_t i = 0, n = static_cast<std::size_t>(frames) * 2; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const std::shared_ptr<AudioVoice>& v) { return v->oneShot && !v->playing; }),
                  voices_.end());
}

std::size_t AudioServer::playingVoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(),
                                                  [](const auto& v) { return v->playing && !v->paused; }));
}

void AudioServer::StopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : voices_) v->playing = false;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const auto& v) { return v->oneShot; }), voices_.end());
}

void AudioServer::AddSource(AudioSource* s) {
    // Without Install the server still runs silent, so playback ends on time in plain tests.
    Engine::Get().AddServer(this);
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioServer::RemoveSource(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [s](const auto& v) { return v->owner == s; }),
                  voices_.end());
}

void AudioServer::OnFrameEnd() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (AudioSource* s : sources_) s->SyncLocked();
    if (mode_ != AudioMode::Silent) return;
    // Nobody pulls the stream: consume it at real time so sounds end when they would be heard to.
    pendingFrames_ += static_cast<double>(Time::unscaledDeltaTime()) * rate_;
    while (pendingFrames_ >= 1.0) {
        const int n = static_cast<int>(std::min(pendingFrames_, 4096.0));
        scratch_.resize(static_cast<std::size_t>(n) * 2);
        MixLocked(scratch_.data(), n);
        pendingFrames_ -= n;
    }
}

}  // namespace engine
