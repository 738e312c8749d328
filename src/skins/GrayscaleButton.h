#pragma once
// Greys a button out: the greyscale effect on its object, and every graphic under it at half alpha.
#include "engine/core/Component.h"

namespace engine::ui {
class UIEffect;
}

class GrayscaleButton : public engine::Component {
public:
    bool _isGrayscale = false;  // authored start state

    void Awake() override;
    // True greys the button; false restores full alpha (an authored alpha below 1 is not kept).
    void SetEnabled(bool value);
    bool IsGrayscale() const { return _isGrayscale; }

private:
    engine::ui::UIEffect* _uiEffect = nullptr;
};
