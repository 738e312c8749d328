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
    // Per-channel gains from the source's place relative to the listener (1, 1 for a 2D sound).
    // The mix glides from the gains it last used to these over one buffer, so moving sounds do not crackle.
    float spatialLeft = 1.0f;
    float spatialRight = 1.0f;
    float mixedLeft = -1.0f;  // < 0: not mixed yet, start at the target
    float mixedRight = -1.0f;
    bool loop = false;
    bool mute = false;
    bool playing = false;
    bool paused = false;
    bool oneShot = false;
};

}  // namespace engine
