#pragma once
// The mini-game selection menus: the list of games and the player-count panel (authored in the
// layout); the back button returns to the main menu. The two differ only in which mode they serve.
#include "menus/core/BaseMenu.h"

class SelectMiniGameMenu : public BaseMenu {
public:
    // Authored.
    engine::ui::Button* _backBtn = nullptr;

    void Start() override;
    void ShowStart() override;
    void ClickBackButton() override { PressButton(_backBtn); }
};

class SelectMiniGameMenu1 : public SelectMiniGameMenu {};
class SelectMiniGameMenu234 : public SelectMiniGameMenu {};
