/*
 * Drives one audio source per player: Awake finds or adds it, and Play sets it up from a SoundData
 * record and a mixer group before starting it.
 */
#include "framework/sound/SoundPlayers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "framework/sound/SoundData.h"
#include "framework/sound/SoundsController.h"

namespace org::quorvel::framework::services {

void BaseSoundItem::Awake() {
    _source = GetComponent<engine::AudioSource>();
    if (!_source) _source = gameObject()->AddComponent<engine::AudioSource>();
}

bool BaseSoundItem::IsPlaying() const { return _source && _source->isPlaying(); }

void BaseSoundItem::Play(const SoundData& data, const std::shared_ptr<engine::AudioMixerGroup>& group) {
    // Null until Awake has run.
    if (!_source) return;
    _source->clip = data.Clip;
    _source->loop = data.Loop;
    _source->outputAudioMixerGroup = group;
    _source->volume = data.Volume;
    _source->Play();
}

void BaseSoundItem::Stop() {
    if (_source) _source->Stop();
}

void Sound3DItem::Attach(engine::Transform* parent) {
    if (!parent) return;
    transform()->SetParent(parent, false);
    // Clears any offset kept from an earlier parent, so the sound comes from the new parent's
    // origin.
    transform()->setLocalPosition(engine::Vector3::zero());
}

void Sound3DItem::OnDestroy() {
    // An attached player can be destroyed along with its parent, so it reports itself to the
    // controller, which may already be gone.
    if (auto* c = SoundsController::Instance()) c->Remove3DSound(this);
}

}  // namespace org::quorvel::framework::services
