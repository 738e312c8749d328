#pragma once
// The title screen: party (2-4 players), single player (not yet), skins, shop and settings, with
// the coin and experience bars.
#include "menus/core/BaseMenu.h"

class MainMenu : public BaseMenu {
public:
    // Authored.
    engine::ui::Button* _player1GameBtn = nullptr;
    engine::ui::Button* _players234GameBtn = nullptr;
    engine::ui::Button* _skinsBtn = nullptr;
    engine::ui::Button* _shopBtn = nullptr;
    engine::ui::Button* _settingsBtn = nullptr;

    void Start() override;
    void ShowStart() override;
    void InitLinkMenus() override;

    void ClickPlayer1Game();
    void ClickPlayers234Game();
};
