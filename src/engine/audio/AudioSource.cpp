/*
 * Connects a component's sound settings to the voices the mixer reads. Play keeps one main voice
 * per source and restarts it, while PlayOneShot adds a fresh voice each time; both go into the
 * server's voice list, marked with their owner. A listed voice is touched only under the server's
 * mutex, because the audio thread may be mixing it. Stop, isPlaying and SyncLocked find this
 * source's voices by owner, the other controls go straight to the main voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioServer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSource::AudioSource() = default;

// Repeats the removal from OnDestroy, so RemoveSource can run twice for the same source.
AudioSource::~AudioSource() { AudioServer::Get().RemoveSource(this); }

void AudioSource::Awake() { AudioServer::Get().AddSource(this); }

void AudioSource::OnEnable() {
    // Without the clip test, enabling a source that has no clip would log Play's error.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { AudioServer::Get().RemoveSource(this); }

// The caller must already hold the server's mutex. It is not recursive, so locking again here
// would deadlock Play.
void AudioSource::SyncLocked(const ListenerPose& listener) {
    float left = 1.0f, right = 1.0f;
    if (spatialBlend > 0.0f && gameObject())
        SpatialGains(listener, transform()->position(), spatialBlend, minDistance, maxDistance, left, right);
    AudioServer& server = AudioServer::Get();
    for (auto& v : server.voices_) {
        if (v->owner != this) continue;
        v->spatialLeft = left;
        v->spatialRight = right;
        // One-shots follow the source's position, but keep the group, volume, pitch and mute they
        // were fired with.
        if (v->oneShot) continue;
        v->group = outputAudioMixerGroup;
        v->volume = std::clamp(volume, 0.0f, 1.0f);
        v->pitch = pitch;
        v->loop = loop;
        v->mute = mute;
    }
}

void AudioSource::Play() {
    if (!clip) {
        Debug::LogError("AudioSource.Play: no clip on '" + (gameObject() ? gameObject()->name() : std::string()) + "'");
        return;
    }
    AudioServer& server = AudioServer::Get();
    std::lock_guard<std::mutex> lock(server.mutex_);
    if (!voice_) {
        voice_ = std::make_shared<AudioVoice>();
        voice_->owner = this;
        server.voices_.push_back(voice_);
    }
    // SyncLocked does not copy the clip, so a newly assigned clip is heard only from the next
    // Play.
    voice_->clip = clip;
    voice_->position = 0.0;
    voice_->playing = true;
    voice_->paused = false;
    voice_->mixedLeft = voice_->mixedRight = -1.0f;  // a fresh start does not glide from the last place
    // Runs before the lock is released, so the audio thread never mixes the restarted voice with
    // stale settings.
    SyncLocked(ListenerPose::Current());
}

void AudioSource::Stop() {
    AudioServer& server = AudioServer::Get();
    std::lock_guard<std::mutex> lock(server.mutex_);
    for (auto& v : server.voices_)
        if (v->owner == this) {
            v->playing = false;
            v->paused = false;
            v->position = 0.0;
        }
    // Only one-shots leave the list. If the main voice were erased too, the next Play would find
    // voice_ set and not add it again.
    auto& voices = server.voices_;
    voices.erase(std::remove_if(voices.begin(), voices.end(), [this](const auto& v) { return v->owner == this && v->oneShot; }),
                 voices.end());
}

void AudioSource::Pause() {
    std::lock_guard<std::mutex> lock(AudioServer::Get().mutex_);
    // Acts on the main voice alone; one-shots play on, and isPlaying stays true while one sounds.
    if (voice_ && voice_->playing) voice_->paused = true;
}

void AudioSource::UnPause() {
    std::lock_guard<std::mutex> lock(AudioServer::Get().mutex_);
    if (voice_) voice_->paused = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogError("AudioSource.PlayOneShot: no clip on '" + (gameObject() ? gameObject()->name() : std::string()) + "'");
        return;
    }
    // Filled in before taking the lock, since no other thread can see the voice until it is in the
    // list.
    auto v = std::make_shared<AudioVoice>();
    v->clip = std::move(oneShot);
    v->owner = this;
    v->oneShot = true;
    v->playing = true;
    v->group = outputAudioMixerGroup;
    // The product is clamped, not the factors: volume 0.5 with a scale of 3 gives 1.5 and plays at
    // 1.
    v->volume = std::clamp(volume * volumeScale, 0.0f, 1.0f);
    v->pitch = pitch;
    v->mute = mute;
    if (spatialBlend > 0.0f && gameObject())
        SpatialGains(ListenerPose::Current(), transform()->position(), spatialBlend, minDistance, maxDistance,
                     v->spatialLeft, v->spatialRight);
    AudioServer& server = AudioServer::Get();
    std::lock_guard<std::mutex> lock(server.mutex_);
    server.voices_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const {
    AudioServer& server = AudioServer::Get();
    std::lock_guard<std::mutex> lock(server.mutex_);
    return std::any_of(server.voices_.begin(), server.voices_.end(),
                       [this](const auto& v) { return v->owner == this && v->playing && !v->paused; });
}

float AudioSource::time() const {
    std::lock_guard<std::mutex> lock(AudioServer::Get().mutex_);
    if (!voice_ || !voice_->clip) return 0.0f;
    return static_cast<float>(voice_->position / voice_->clip->frequency());
}

void AudioSource::setTime(float seconds) {
    std::lock_guard<std::mutex> lock(AudioServer::Get().mutex_);
    if (!voice_ || !voice_->clip) return;
    const double frames = static_cast<double>(std::max(0.0f, seconds)) * voice_->clip->frequency();
    // Seeking beyond the clip lands on its end. Before the first Play there is no voice to seek,
    // and Play itself goes back to 0.
    voice_->position = std::min(frames, static_cast<double>(voice_->clip->samples()));
}

}  // namespace engine
