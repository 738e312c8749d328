/*
 * Shows one localized message and hides itself through MenusController once ShowComplete runs.
 * Without a "text" entry it logs an error and keeps its previous text.
 */
#include "menus/popups/FastAlertMenu.h"

#include "framework/localization/LocalizedTextView.h"

void FastAlertMenu::SetData(const MenuTable* data) {
    std::string text;
    if (!MenuText(data, "text", text)) {
        Log::E("FastAlertMenu.SetData", "data is null or not find key 'text'");
        return;
    }
    if (_localizedText) _localizedText->SetText(text);
}

void FastAlertMenu::ShowComplete() { AutoHide(); }

void FastAlertMenu::AutoHide() {
    if (MenusController* controller = MenusController::Instance()) controller->Hide<FastAlertMenu>();
}
