/*
 * Plays the level-up in two beats. While the popup is appearing it shows the stored level with the
 * close button and multiplier text hidden; once it has appeared, the stored progress changes and
 * the number is redrawn.
 */
#include "menus/ingame/IncLevelMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"

void IncLevelMenu::Start() {
    AddedListenerToButton(_closeBtn, [this] { Hide(); });
}

void IncLevelMenu::ShowStart() {
    if (_closeBtn) _closeBtn->gameObject()->SetActive(false);
    if (_coinsMultiplierText) _coinsMultiplierText->gameObject()->SetActive(false);
    SetLevelText(UserDataController::Instance().GetResourceValue(Constants::RES_LEVEL));
}

void IncLevelMenu::ShowComplete() {
    auto& user = UserDataController::Instance();
    user.SetResource(Constants::RES_XP, 0);
    user.ChangeResource(Constants::RES_LEVEL, 1);
    // Read back after the change, so a level that opened as 4 now reads 5.
    SetLevelText(user.GetResourceValue(Constants::RES_LEVEL));
    if (_levelText) {
        engine::ui::Button* close = _closeBtn;
        // The callback runs later, so it holds a Ref it can test rather than the raw pointer.
        engine::Ref<engine::ui::Button> closeRef(close);
        engine::tween::PunchScale(_levelText->transform(), {1, 1, 1}, 0.2f, 1, 1.0f).OnComplete([closeRef] {
            if (closeRef) closeRef->gameObject()->SetActive(true);
        });
    } else if (_closeBtn) {
        // With no level text there is no tween to wait for, so the button returns at once.
        _closeBtn->gameObject()->SetActive(true);
    }
    if (_coinsMultiplierText) _coinsMultiplierText->gameObject()->SetActive(true);
}

void IncLevelMenu::SetLevelText(int level) {
    if (_levelText) _levelText->setText(std::to_string(level));
}
