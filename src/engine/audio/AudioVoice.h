#pragma once
// One playing clip as the mixer sees it; shared between the frame and the audio thread under
// the server's lock.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

struct AudioVoice {
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> group;
    const void* owner = nullptr;
    double position = 0.0;  // in clip frames
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playing = false;
    bool paused = false;
    bool oneShot = false;
};

}  // namespace engine
