/*
 * Switches a button between its normal and greyed look by toggling a UIEffect and rewriting the
 * alpha of the graphics below it.
 */
#include "skins/GrayscaleButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

void GrayscaleButton::Awake() {
    _uiEffect = GetComponent<engine::ui::UIEffect>();
    if (!_uiEffect) _uiEffect = gameObject()->AddComponent<engine::ui::UIEffect>();
    SetEnabled(_isGrayscale);
}

void GrayscaleButton::SetEnabled(bool value) {
    _isGrayscale = value;
    // Before Awake there is no effect yet; the flag is stored all the same, and Awake applies it
    // once the effect exists.
    if (_uiEffect) {
        _uiEffect->setEnabled(value);
        _uiEffect->effectMode = engine::ui::UIEffect::EffectMode::Grayscale;
    }
    for (engine::ui::Graphic* graphic : GetComponentsInChildren<engine::ui::Graphic>(true)) {
        engine::Color c = graphic->color();
        c.a = value ? 0.5f : 1.0f;
        graphic->setColor(c);
    }
}
