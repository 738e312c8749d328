#pragma once
// Components that make a button audible. SoundUIClickItem clicks through the sound controller's
// interface group and gives a very light haptic; SoundClick plays "click" through ServiceAudio
// as soon as the finger lands.
#include <string>

#include "engine/core/Component.h"
#include "engine/input/EventSystem.h"

namespace org::quorvel::framework::services {

class SoundUIClickItem : public engine::Component, public engine::IPointerClickHandler {
public:
    std::string _soundId = "ui_click";
    void SetSoundId(std::string id) { _soundId = std::move(id); }
    void OnPointerClick(engine::PointerEventData& e) override;
};

class SoundClick : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData& e) override;
};

}  // namespace org::quorvel::framework::services
