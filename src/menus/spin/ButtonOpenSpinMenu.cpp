/*
 * Opens the wheel's menu when its button is pressed and keeps the badge in step with the spins
 * left, refreshing once in Start and then on every OnRefresh of SpinController.
 */
#include "menus/spin/ButtonOpenSpinMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/core/MenusController.h"
#include "menus/spin/SpinController.h"
#include "menus/spin/SpinMenu.h"

void ButtonOpenSpinMenu::Start() {
    if (auto* button = GetComponent<engine::ui::Button>()) {
        button->onClick.Add([] {
            if (auto* c = MenusController::Instance()) c->Show<SpinMenu>();
        });
    }
    SpinController::Instance().OnRefresh.Add({this, &ButtonOpenSpinMenu::Refresh});
    _subscribed = true;
    Refresh();
}

void ButtonOpenSpinMenu::OnDestroy() {
    // The flag keeps a button destroyed before its Start from removing a subscription it never
    // made.
    if (_subscribed) SpinController::Instance().OnRefresh.Remove({this, &ButtonOpenSpinMenu::Refresh});
    _subscribed = false;
}

void ButtonOpenSpinMenu::Refresh() {
    const int count = SpinController::Instance().CountAvailableSpins();
    if (_badgeBg) _badgeBg->SetActive(count > 0);
    if (_countText) _countText->setText(std::to_string(count));
}
