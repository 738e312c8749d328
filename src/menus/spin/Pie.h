#pragma once
// One segment of the wheel: a radially filled slice in its colour with the prize's icon and count
// at its rim, and a divider line on its edge.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "menus/spin/SpinConfig.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class ResourceIconView;

class Pie : public engine::Component {
public:
    // Authored.
    engine::Transform* _line2 = nullptr;
    engine::Transform* _prizeRt = nullptr;
    ResourceIconView* _iconImage = nullptr;  // shows the prize's resource
    engine::ui::Text* _countText = nullptr;
    engine::ui::Image* _image = nullptr;

    SpinPrizeConfig Data;

    void Init(const SpinPrizeConfig& data, int index, int count, engine::Color color);
    // Under the pointer: the segment's world angle, in [0, 360), lies from 180 to 180 + its step.
    bool IsWin() const;
    float angleStep() const { return _angleStep; }

private:
    float _angleStep = 360.0f;
};
