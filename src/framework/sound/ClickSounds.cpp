/*
 * Answers button presses with a sound and, for SoundUIClickItem, a haptic that is still requested
 * when the id is empty or no SoundsController exists.
 */
#include "framework/sound/ClickSounds.h"

#include "framework/sound/ServiceAudio.h"
#include "framework/sound/SoundsController.h"

namespace org::quorvel::framework::services {

void SoundUIClickItem::OnPointerClick(engine::PointerEventData&) {
    if (!_soundId.empty())
        if (auto* c = SoundsController::Instance()) c->PlaySound2D(_soundId, AudioGroup::UI);
    ServiceAudio::Instance().Vibration(VibrationType::VERY_LIGHT);
}

// Needs a "click" entry in ServiceAudio's own table; without one PlaySound logs an error.
void SoundClick::OnPointerDown(engine::PointerEventData&) { ServiceAudio::Instance().PlaySound("click", 1.0f); }

}  // namespace org::quorvel::framework::services
