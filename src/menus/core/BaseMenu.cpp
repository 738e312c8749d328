/*
 * Takes a menu through showing and hiding and tells the subclass when each starts and ends. Show
 * and Hide flip _isShow first, so a repeated call does nothing, then call the start hook and fire
 * a trigger; Tick polls the animator until the matching state has played out and calls the
 * complete hook. Without an animator the complete hook runs inside the same call. Ticks come from
 * the Updater, or from Update when there is no Updater.
 */
#include "menus/core/BaseMenu.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

using org::quorvel::framework::Updater;

void BaseMenu::Awake() { _animator = GetComponent<engine::Animator>(); }

void BaseMenu::Init() {
    _isShow = false;
    gameObject()->SetActive(false);
    for (BaseMenu* link : _linkMenus)
        if (link) link->Init();
}

void BaseMenu::StartTicking() {
    if (Updater* updater = Updater::Instance()) {
        updater->Add(this);
        _selfTick = false;
    } else {
        _selfTick = true;
    }
    _ticking = true;
}

void BaseMenu::StopTicking() {
    if (_ticking && !_selfTick) {
        if (Updater* updater = Updater::Instance()) updater->Remove(this);
    }
    _ticking = false;
    _selfTick = false;
}

void BaseMenu::PlayTrigger(const char* trigger) {
    StartTicking();
    _animator->setEnabled(true);
    // Clears both triggers so that one left over from an interrupted animation cannot fire after
    // the new one.
    _animator->ResetTrigger("show");
    _animator->ResetTrigger("hide");
    _animator->SetTrigger(trigger);
}

void BaseMenu::Show() {
    if (_isShow) return;
    _isShow = true;
    gameObject()->SetActive(true);
    transform()->SetAsLastSibling();
    ShowStart();
    if (!_animator) {
        ShowComplete();
        return;
    }
    PlayTrigger("show");
}

void BaseMenu::Hide() {
    if (!_isShow) return;
    _isShow = false;
    HideStart();
    if (_animator) {
        PlayTrigger("hide");
        return;
    }
    gameObject()->SetActive(false);
    StopTicking();
    HideComplete();
}

void BaseMenu::Tick() {
    if (!_animator || !_animator->enabled()) return;
    const engine::AnimatorStateInfo state = _animator->GetCurrentAnimatorStateInfo(0);
    if (_isShow) {
        // The name check matters: right after the trigger the animator can still be in an earlier,
        // finished state.
        if (state.IsName("show") && state.normalizedTime >= 1.0f) {
            Log::D("end show " + gameObject()->name());
            _animator->setEnabled(false);
            StopTicking();
            ShowComplete();
        }
    } else if (state.IsName("hide") && state.normalizedTime >= 1.0f) {
        Log::S("end hide " + gameObject()->name());
        gameObject()->SetActive(false);
        StopTicking();
        // Comes last, so that a Show() made from this hook keeps the ticking it starts.
        HideComplete();
    }
}

void BaseMenu::Update() {
    if (_selfTick) Tick();
}

// The Updater must not keep a pointer to a destroyed menu.
void BaseMenu::OnDestroy() { StopTicking(); }

void BaseMenu::AddedListenerToButton(engine::ui::Button* button, std::function<void()> action) {
    if (button && action) button->onClick.Add(std::move(action));
}

void BaseMenu::PressButton(engine::ui::Button* button) {
    if (button && button->gameObject()->activeInHierarchy() && button->interactable()) button->onClick.Invoke();
}
