#pragma once
// A sound that is quieter the farther its object is from a point, silent from 20 units on, with a
// little random pitch so repeats do not sound mechanical.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace org::quorvel::framework::widgets {

class SoundDistance : public engine::Component {
public:
    engine::AudioSource* audioSource = nullptr;
    std::shared_ptr<engine::AudioClip> clip;
    engine::Vector3 targetPosition;
    float koefVolume = 1.0f;
    static constexpr float SILENT_FROM = 20.0f;

    // The volume at a distance (0 when it would not be heard).
    static float VolumeAt(float distance, float koefVolume);

    bool IsFree() const;
    void Play();
    void Awake() override;
};

}  // namespace org::quorvel::framework::widgets
