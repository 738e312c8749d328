#pragma once
// The look of a settings switch: its animator slides the knob with the triggers "on" and "off".
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

class SwitchSettingButton : public engine::Component {
public:
    engine::Animator* _animator = nullptr;  // authored; found on the same object when empty
    void Awake() override;
    void Set(bool on);
};
