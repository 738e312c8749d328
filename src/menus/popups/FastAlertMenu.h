#pragma once
// A short message over the current menu that closes itself when its show animation has played.
// Data: "text", a localization key (a text without a key shows as it is).
#include "menus/core/BaseMenu.h"

namespace org::quorvel::framework {
class LocalizedTextView;
}

class FastAlertMenu : public BaseMenu {
public:
    FastAlertMenu() { _needHideOtherMenus = false; }

    // Authored.
    org::quorvel::framework::LocalizedTextView* _localizedText = nullptr;

    void SetData(const MenuTable* data) override;
    void ShowComplete() override;
    // For an animation event.
    void AutoHide();
};
