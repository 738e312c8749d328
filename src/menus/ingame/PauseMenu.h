#pragma once
// The pause screen: continue the match, play it again, or leave for the main menu.
#include "menus/core/BaseMenu.h"

class PauseMenu : public BaseMenu {
public:
    // Authored.
    engine::ui::Button* _continueBtn = nullptr;
    engine::ui::Button* _replayBtn = nullptr;
    engine::ui::Button* _menuBtn = nullptr;

    void Start() override;
    void ShowStart() override;
    // The back key continues the match, the way it opened the pause.
    void ClickBackButton() override { ClickContinue(); }

    void ClickContinue();
    void ClickReplay();
    void ClickMenu();
};
