/*
 * Plays a clip at a volume set by the distance to targetPosition. The volume is worked out once in
 * Play, so later movement does not alter a sound already started.
 */
#include "framework/widgets/SoundDistance.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace org::quorvel::framework::widgets {

void SoundDistance::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

// At 5 units with koef 0.8 the volume is 0.75 * 0.8 = 0.6.
float SoundDistance::VolumeAt(float distance, float koef) { return std::max(0.0f, 1.0f - distance / SILENT_FROM) * koef; }

bool SoundDistance::IsFree() const { return !audioSource || !audioSource->isPlaying(); }

void SoundDistance::Play() {
    if (!audioSource || !clip) return;
    const float volume = VolumeAt(engine::Vector3::Distance(transform()->position(), targetPosition), koefVolume);
    // Returns before touching the source, so a sound already playing on it carries on.
    if (volume <= 0.0f) return;
    audioSource->clip = clip;
    audioSource->volume = volume;
    // Thousandths around 1, so the pitch stays between 0.9 and 1.1.
    audioSource->pitch = 1.0f + static_cast<float>(engine::Random::Range(-100, 100)) / 1000.0f;
    audioSource->Play();
}

}  // namespace org::quorvel::framework::widgets
