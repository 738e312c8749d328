#pragma once
// Plays a clip into a mixer group. The settings below are read at Play and once per frame.
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
struct AudioVoice;
struct ListenerPose;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // none: straight to the output
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed; 2 plays twice as fast and an octave up
    // 0 sounds the same everywhere; 1 is heard from the listener: quieter with distance beyond
    // minDistance (by minDistance / distance, down to maxDistance) and panned to its side.
    float spatialBlend = 0.0f;
    float minDistance = 6.0f;
    float maxDistance = 60.0f;

    // Starts the clip from the beginning.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Fires the clip on top of whatever plays, with this source's group, pitch and volume.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    // The main clip or a one-shot is sounding (a paused source is not playing).
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    void setTime(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioServer;
    void SyncLocked(const ListenerPose& listener);  // copies the settings to the voice; the mix lock is held
    std::shared_ptr<AudioVoice> voice_;
};

}  // namespace engine
