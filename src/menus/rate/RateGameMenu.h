#pragma once
// The rating prompt over the results: five stars, rate, later and close. Rating, later and close
// all take the players back to the main menu.
#include <vector>

#include "menus/core/BaseMenu.h"

class ButtonStar;

class RateGameMenu : public BaseMenu {
public:
    // Authored.
    std::vector<ButtonStar*> _starsBtns;  // first star first
    engine::ui::Button* _closeBtn = nullptr;
    engine::ui::Button* _laterBtn = nullptr;
    engine::ui::Button* _rateBtn = nullptr;

    void Start() override;
    void ShowStart() override;
    void SetCountStars(int value);
    int countStars() const { return _countStart; }

private:
    void LoadMain();
    int _countStart = 0;
};
