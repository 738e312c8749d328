/*
 * Asks a question and passes the answer to the stored callback, then hides the popup. SetData
 * needs both entries; if either is missing, nothing changes.
 */
#include "menus/popups/PopupYesNo.h"

#include "engine/ui/Text.h"

void PopupYesNo::SetData(const MenuTable* data) {
    std::string text;
    const Answer* callback = MenuValue<Answer>(data, "callback");
    if (!MenuText(data, "text", text) || !callback) {
        Log::E("PopupYesNo.SetData", "data is null or not find key 'text' or 'callback'");
        return;
    }
    if (_titleText) _titleText->setText(text);
    _callback = *callback;
}

void PopupYesNo::Start() {
    AddedListenerToButton(_yesBtn, [this] { Close(true); });
    AddedListenerToButton(_noBtn, [this] { Close(false); });
}

void PopupYesNo::Close(bool answer) {
    // The callback is emptied before it runs, so a second press cannot answer twice.
    if (auto cb = std::move(_callback)) {
        _callback = nullptr;
        cb(answer);
    }
    if (MenusController* controller = MenusController::Instance()) controller->Hide<PopupYesNo>();
}
