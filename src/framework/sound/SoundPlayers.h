#pragma once
// Pooled players of SoundsController: one audio source each. A 2D player sounds the same from
// everywhere; a 3D player follows the object it is attached to and is heard from the camera.
#include "engine/core/Component.h"
#include "framework/sound/SoundId.h"

namespace engine {
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace org::quorvel::framework::services {

struct SoundData;

class BaseSoundItem : public engine::Component {
public:
    void Awake() override;
    bool IsPlaying() const;
    virtual void Play(const SoundData& data, const std::shared_ptr<engine::AudioMixerGroup>& group);
    void Stop();
    engine::AudioSource* source() const { return _source; }

protected:
    engine::AudioSource* _source = nullptr;
};

class Sound2DItem : public BaseSoundItem {};

class Sound3DItem : public BaseSoundItem {
public:
    // Follows parent from its origin.
    void Attach(engine::Transform* parent);
    void OnDestroy() override;
};

}  // namespace org::quorvel::framework::services
