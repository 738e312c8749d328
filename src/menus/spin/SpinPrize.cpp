/*
 * Fills the banner, shows it and lets two chained timers take it away, so one prize stays up for
 * 2.3 seconds in all.
 */
#include "menus/spin/SpinPrize.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "menus/resources/ResourceIconView.h"

void SpinPrize::Awake() {
    _animator = GetComponent<engine::Animator>();
    gameObject()->SetActive(false);
}

void SpinPrize::Init(const SpinPrizeConfig& data) {
    if (_iconImage) _iconImage->SetResourceType(data.Name);
    if (_countText) _countText->setText("+" + std::to_string(data.Count));
    gameObject()->SetActive(true);
    // Drops timers left from an earlier prize; otherwise a second prize within those seconds would
    // be hidden by the first one's timer.
    CancelInvoke();
    if (_animator) {
        // Clears an unused trigger, which could otherwise start the opposite animation.
        _animator->ResetTrigger("hide");
        _animator->SetTrigger("show");
    }
    Invoke("Hide", SHOW_SECONDS, [this] {
        if (_animator) {
            _animator->ResetTrigger("show");
            _animator->SetTrigger("hide");
        }
        Invoke("Deactivate", HIDE_SECONDS, [this] { gameObject()->SetActive(false); });
    });
}
