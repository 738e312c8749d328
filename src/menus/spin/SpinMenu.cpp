/*
 * Locks the spin and close buttons from the wheel's OnStart until its OnEnd, so the player can
 * neither leave nor press spin again during a turn. Start subscribes to both events, and OnDestroy
 * takes the same two handlers off again.
 */
#include "menus/spin/SpinMenu.h"

#include "engine/ui/Selectable.h"
#include "menus/ingame/XpMenu.h"
#include "menus/main/MainMenu.h"
#include "menus/resources/CoinsMenu.h"
#include "menus/spin/ButtonSpin.h"
#include "menus/spin/Spin.h"

void SpinMenu::InitLinkMenus() {
    AddedLinkMenu<CoinsMenu>();
    AddedLinkMenu<XpMenu>();
}

void SpinMenu::Start() {
    AddedListenerToButton(_closeBtn, [] {
        if (auto* c = MenusController::Instance()) c->Show<MainMenu>();
    });
    if (_spin) {
        _spin->OnStart.Add({this, &SpinMenu::OnSpinStart});
        _spin->OnEnd.Add({this, &SpinMenu::OnSpinEnd});
        _subscribedSpin = _spin;
    }
}

void SpinMenu::OnDestroy() {
    // Goes through the tracked handle and not _spin, since a plain pointer would dangle once the
    // wheel is destroyed.
    if (Spin* spin = _subscribedSpin.get()) {
        spin->OnStart.Remove({this, &SpinMenu::OnSpinStart});
        spin->OnEnd.Remove({this, &SpinMenu::OnSpinEnd});
    }
    _subscribedSpin = nullptr;
    BaseMenu::OnDestroy();
}

void SpinMenu::OnSpinStart() {
    if (_buttonSpin) _buttonSpin->SetInteractable(false);
    if (_closeBtn) _closeBtn->setInteractable(false);
}

void SpinMenu::OnSpinEnd() {
    if (_buttonSpin) _buttonSpin->SetInteractable(true);
    if (_closeBtn) _closeBtn->setInteractable(true);
}
