#pragma once
// The level-up popup over the current menu: when it has appeared the collected experience is
// cleared and the level goes up by one; its close button hides only the popup.
#include "menus/core/BaseMenu.h"

namespace engine::ui {
class Text;
}

class IncLevelMenu : public BaseMenu {
public:
    // Authored.
    engine::ui::Button* _closeBtn = nullptr;
    engine::ui::Text* _levelText = nullptr;
    engine::ui::Text* _coinsMultiplierText = nullptr;  // shown once the level has risen

    void Start() override;
    void ShowStart() override;
    void ShowComplete() override;
    void ClickBackButton() override { PressButton(_closeBtn); }

private:
    void SetLevelText(int level);
};
