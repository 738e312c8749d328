#pragma once
// The wheel's spin button: "free" while the day's free spin is there, the video look after it,
// and the spins left as "n/5". Greyed while the wheel turns, with no spin left, or when a paid
// spin has no video ready.
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine
class Spin;

class ButtonSpin : public engine::Component {
public:
    // Authored.
    engine::GameObject* _freeText = nullptr;
    engine::GameObject* _rewardBg = nullptr;
    engine::ui::Text* _countText = nullptr;
    Spin* _spin = nullptr;  // found in the scene when not authored

    void Start() override;
    void OnDestroy() override;
    void SetInteractable(bool value);
    void Click();
    void Refresh();

private:
    void OnRefreshVideoReward(std::string_view name, bool isAvailable);
    void Spinning();

    engine::ui::Button* _btn = nullptr;
    bool _subscribed = false;
};
