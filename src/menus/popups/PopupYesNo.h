#pragma once
// A yes/no question over the current menu. Data: "text" (shown as given) and "callback"
// (std::function<void(bool)>, called once with the answer).
#include <functional>

#include "menus/core/BaseMenu.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class PopupYesNo : public BaseMenu {
public:
    using Answer = std::function<void(bool)>;

    PopupYesNo() { _needHideOtherMenus = false; }

    // Authored.
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Button* _yesBtn = nullptr;
    engine::ui::Button* _noBtn = nullptr;

    void SetData(const MenuTable* data) override;
    void Start() override;
    void Close(bool answer);

private:
    Answer _callback;
};
