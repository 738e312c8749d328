/*
 * Mixes the playing voices into one stereo float stream, pulled either by SDL's audio callback or,
 * in silent mode, by OnFrameEnd at the pace of frame time. Each frame the sources sync their state
 * under the mutex; the mix then reads the voices, advances them, limits the sum, feeds meters and
 * tap, and drops finished one-shots. mutex_ guards what both sides share: voices, meters and the
 * tap.
 */
#include "engine/audio/AudioServer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioListener.h"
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
    // Silent is the starting state, so each early return below leaves a server that still advances
    // its sounds. A false result means no device, not an unusable server.
    s.mode_ = AudioMode::Silent;
    s.rate_ = kDefaultRate;
    s.pendingFrames_ = 0.0;
    Engine::Get().AddServer(&s);
    if (mode == AudioMode::Silent) return true;

    // An SDL_AUDIODRIVER set in the environment wins; otherwise headless runs get SDL's dummy
    // driver, which needs no sound hardware.
    if (Application::isHeadless() && !std::getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Debug::LogError(std::string("AudioServer.Install: no audio, running silent: ") + SDL_GetError());
            return false;
        }
        // Shutdown quits only the subsystems started here, so one that the program had already
        // initialised stays up.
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
    // Only the frequency may differ from the request, so the callback can count on stereo floats.
    // The device opens paused and stays so until the end of Install, when rate and mode are set.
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
    // A device's own motor, where SDL has one; none is fine.
    if (!Application::isHeadless() && !SDL_WasInit(SDL_INIT_HAPTIC)) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) s.ownsHapticSubsystem_ = true;
    }
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

void AudioServer::Shutdown() {
    AudioServer& s = Get();
    if (!s.installed_) return;
    // mutex_ must not be held here: closing waits for the callback, which may itself be waiting
    // for that lock.
    if (s.device_) {
        SDL_CloseAudioDevice(s.device_);  // waits for a running callback
        s.device_ = 0;
    }
    Haptics::Shutdown();
    if (s.ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (s.ownsHapticSubsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    if (s.ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.ownsControllerSubsystem_ = s.ownsAudioSubsystem_ = s.ownsHapticSubsystem_ = false;
    Engine::Get().RemoveServer(&s);
    s.installed_ = false;
    s.mode_ = AudioMode::Silent;
}

void AudioServer::Callback(void* user, unsigned char* stream, int len) {
    auto* s = static_cast<AudioServer*>(user);
    // len is in bytes and a stereo float frame takes 8, so 4096 bytes are 512 frames.
    s->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void AudioServer::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    MixLocked(out, frames);
}

// Linear interpolation between neighbouring frames; past the end reads silence (or wraps).
static inline float Read(const float* data, int frames, int channels, int channel, double pos, bool loop) {
    // pos must lie in [0, frames). At 2.25, with samples 0.4 and 0.8 in frames 2 and 3, the result
    // is 0.5.
    const int i0 = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - i0);
    int i1 = i0 + 1;
    if (i1 >= frames) i1 = loop ? 0 : -1;
    const float a = data[static_cast<std::size_t>(i0) * channels + channel];
    // The last frame of an unlooped clip has no right neighbour, so its own value is held.
    const float b = i1 < 0 ? a : data[static_cast<std::size_t>(i1) * channels + channel];
    return a + (b - a) * frac;
}

// The caller holds mutex_. Voices are summed first, then the whole sum is limited, so meters see
// each group before limiting and the tap gets the final output.
void AudioServer::MixLocked(float* out, int frames) {
    if (metering_)
        for (GroupMeter& m : meters_) m.scratch.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
    const float master = masterVolume();
    const float invFrames = 1.0f / static_cast<float>(frames);
    for (const auto& vp : voices_) {
        AudioVoice& v = *vp;
        if (!v.playing || v.paused || !v.clip || v.clip->samples() == 0) continue;
        const AudioClip& clip = *v.clip;
        const int clipFrames = clip.samples();
        const int ch = clip.channels();
        const float* data = clip.data().data();
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps by
        // 0.5. Negative pitch counts as 0 and holds the position.
        const double step = std::max(0.0f, v.pitch) * static_cast<double>(clip.frequency()) / rate_;
        const float gain = (v.mute ? 0.0f : v.volume) * master * (v.group ? v.group->EffectiveGain() : 1.0f);
        // Mono feeds both sides from channel 0; of clips with more than two channels, only the
        // first two are heard.
        const int right = ch > 1 ? 1 : 0;
        // Each channel glides from the gain it was last mixed with to this buffer's.
        const float toL = gain * v.spatialLeft, toR = gain * v.spatialRight;
        // A negative stored gain means there is no earlier one to glide from, so the voice starts
        // at its target without a fade.
        const float fromL = v.mixedLeft < 0.0f ? toL : v.mixedLeft;
        const float fromR = v.mixedRight < 0.0f ? toR : v.mixedRight;
        const float dL = (toL - fromL) * invFrames, dR = (toR - fromR) * invFrames;
        float gL = fromL, gR = fromR;
        // Fetched anew for each voice, because adding a meter can move the others in memory,
        // though their scratch data keeps its place.
        float* groupOut = metering_ ? MeterBuffer(v.group.get(), frames) : nullptr;
        double pos = v.position;
        for (int i = 0; i < frames; ++i) {
            if (pos >= clipFrames) {
                if (!v.loop) {
                    v.playing = false;
                    pos = 0.0;
                    break;
                }
                // The remainder keeps the fractional position and copes with steps longer than the
                // clip: 250.5 in a 100-frame clip becomes 50.5.
                pos = std::fmod(pos, static_cast<double>(clipFrames));
            }
            gL += dL;
            gR += dR;
            // A silent voice skips the reads but still advances, so a muted sound is at the right
            // place when unmuted.
            if (gL != 0.0f || gR != 0.0f) {
                const float l = Read(data, clipFrames, ch, 0, pos, v.loop) * gL;
                const float r = Read(data, clipFrames, ch, right, pos, v.loop) * gR;
                out[2 * i] += l;
                out[2 * i + 1] += r;
                if (groupOut) {
                    groupOut[2 * i] += l;
                    groupOut[2 * i + 1] += r;
                }
            }
            pos += step;
        }
        v.mixedLeft = toL;
        v.mixedRight = toR;
        // Catches a clip that ends exactly on the buffer's edge, so it counts as finished now and
        // not one buffer later.
        if (v.playing && pos >= clipFrames && !v.loop) {
            v.playing = false;
            pos = 0.0;
        }
        v.position = pos;
    }
    // Many loud sounds at once are bent softly under full scale above a knee instead of being cut
    // flat (which crackles). Samples that went past full scale are counted, so a level check can tell.
    constexpr float kKnee = 0.8f;
    std::size_t clipped = 0;
    for (std::size_t i = 0, n = static_cast<std::size_t>(frames) * 2; i < n; ++i) {
        const float s = out[i];
        const float a = std::fabs(s);
        if (a <= kKnee) continue;
        if (a > 1.0f) ++clipped;
        // The curve meets the straight part at the knee with equal slope: 0.8 stays 0.8, 1.0
        // becomes about 0.952, and louder sums approach 1.
        out[i] = std::copysign(kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee)), s);
    }
    if (clipped) clippedSamples_.fetch_add(clipped, std::memory_order_relaxed);
    if (metering_) {
        for (GroupMeter& m : meters_) {
            for (std::size_t i = 0, n = static_cast<std::size_t>(frames) * 2; i < n; ++i) {
                const float x = m.scratch[i];
                m.sumSquares += static_cast<double>(x) * x;
                m.peak = std::max(m.peak, std::fabs(x));
            }
            m.samples += static_cast<std::uint64_t>(frames) * 2;
        }
    }
    // Runs with mutex_ held, so a tap must not call server methods that lock it, such as Meters or
    // SetTap.
    if (tap_) tap_(out, frames);
    // Only one-shots are dropped. A paused one still has playing set and stays; other voices
    // remain in the list after ending.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const std::shared_ptr<AudioVoice>& v) { return v->oneShot && !v->playing; }),
                  voices_.end());
}

// Meters are keyed by name, so equally named groups of different mixers share one. A new meter
// missed the clearing at the start of the mix, so its scratch is zeroed here.
float* AudioServer::MeterBuffer(const AudioMixerGroup* group, int frames) {
    const std::string name = group ? group->name() : std::string("(none)");
    auto it = std::find_if(meters_.begin(), meters_.end(), [&](const GroupMeter& m) { return m.group == name; });
    if (it == meters_.end()) {
        meters_.push_back(GroupMeter{name});
        it = meters_.end() - 1;
        it->scratch.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    }
    return it->scratch.data();
}

void AudioServer::SetMetering(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    metering_ = on;
    // Clears on both switches, so every metering run starts from zero and results must be fetched
    // before switching off.
    meters_.clear();
}

std::vector<AudioServer::GroupMeter> AudioServer::Meters() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return meters_;
}

void AudioServer::SetTap(MixTap tap) {
    std::lock_guard<std::mutex> lock(mutex_);
    tap_ = std::move(tap);
}

std::size_t AudioServer::playingVoiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(),
                                                  [](const auto& v) { return v->playing && !v->paused; }));
}

void AudioServer::StopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Voices that are not one-shots only stop; they stay in the list.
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
    // The mix never reads sources_, so only the voices need the lock. One-shots owned by the
    // source go too, even in mid-play.
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [s](const auto& v) { return v->owner == s; }),
                  voices_.end());
}

void AudioServer::OnFrameEnd() {
    // Taken once, so all sources are placed against the same pose in this frame.
    const ListenerPose listener = ListenerPose::Current();
    std::lock_guard<std::mutex> lock(mutex_);
    for (AudioSource* s : sources_) s->SyncLocked(listener);
    if (mode_ != AudioMode::Silent) return;
    // Nobody pulls the stream: consume it at real time so sounds end when they would be heard to.
    pendingFrames_ += static_cast<double>(Time::unscaledDeltaTime()) * rate_;
    // The fraction carries over: at 48000 Hz a 10.1 ms frame is 484.8 frames, so 484 are mixed and
    // 0.8 waits.
    while (pendingFrames_ >= 1.0) {
        // Long frames are mixed in pieces, which bounds the scratch buffer: 10000 frames go as
        // 4096, 4096 and 1808. MixLocked is called directly because Mix would lock the mutex a
        // second time.
        const int n = static_cast<int>(std::min(pendingFrames_, 4096.0));
        scratch_.resize(static_cast<std::size_t>(n) * 2);
        MixLocked(scratch_.data(), n);
        pendingFrames_ -= n;
    }
}

}  // namespace engine
