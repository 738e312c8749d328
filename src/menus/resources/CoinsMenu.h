#pragma once
// The coin bar (a link menu): coins and gems, with icons flying in when a gain names where it came
// from; the numbers change when the first icon lands.
#include <string_view>

#include "engine/core/Prefab.h"
#include "menus/core/BaseMenu.h"

namespace engine {
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class CoinsMenu : public BaseMenu {
public:
    static constexpr int MAX_FLY_COINS = 10;

    // Authored.
    engine::ui::Button* _shopBtn = nullptr;
    engine::Prefab _flyCoinPrefab;
    engine::ui::Text* _coinsText = nullptr;
    engine::ui::Image* _coinIconImage = nullptr;
    engine::ui::Text* _gemsText = nullptr;
    engine::ui::Image* _gemIconImage = nullptr;

    void Start() override;
    void OnDestroy() override;
    void Refresh();

    int coinsValue() const { return _coinsValue; }
    int gemsValue() const { return _gemsValue; }

private:
    void OnUserUpdate(std::string_view resourceId, int value, engine::Transform* from);
    void FlyCoins(std::string_view resourceId, engine::Transform* from, engine::ui::Image* target);
    void Sparkle(engine::ui::Image* icon);

    int _coinsValue = 0;
    int _gemsValue = 0;
    bool _subscribed = false;
};
