#pragma once
// The daily wheel's screen: the wheel, its spin button and a close button that waits while the
// wheel turns; the coin and experience bars above.
#include "engine/core/Object.h"
#include "menus/core/BaseMenu.h"

class ButtonSpin;
class Spin;

class SpinMenu : public BaseMenu {
public:
    // Authored.
    Spin* _spin = nullptr;
    ButtonSpin* _buttonSpin = nullptr;
    engine::ui::Button* _closeBtn = nullptr;

    void Start() override;
    void OnDestroy() override;
    void InitLinkMenus() override;

private:
    void OnSpinStart();
    void OnSpinEnd();
    // The wheel may go first when the scene unloads; the handle knows.
    engine::Ref<Spin> _subscribedSpin;
};
