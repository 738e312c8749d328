/*
 * Turns a bool into animator triggers, resetting the opposite one first so that only the latest
 * request can be pending.
 */
#include "menus/settings/SwitchSettingButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

void SwitchSettingButton::Awake() {
    if (!_animator) _animator = GetComponent<engine::Animator>();
}

void SwitchSettingButton::Set(bool on) {
    if (!_animator) return;
    _animator->ResetTrigger(on ? "off" : "on");
    _animator->SetTrigger(on ? "on" : "off");
}
