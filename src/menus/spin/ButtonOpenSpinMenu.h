#pragma once
// A button on another screen that opens the wheel, with a badge counting the spins left today.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

class ButtonOpenSpinMenu : public engine::Component {
public:
    // Authored.
    engine::GameObject* _badgeBg = nullptr;
    engine::ui::Text* _countText = nullptr;

    void Start() override;
    void OnDestroy() override;
    void Refresh();

private:
    bool _subscribed = false;
};
