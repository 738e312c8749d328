/*
 * Lays one prize out as a slice turned by its index and tells from its world angle whether it is
 * the winner.
 */
#include "menus/spin/Pie.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "menus/resources/ResourceIconView.h"
#include "menus/spin/SpinTurn.h"

void Pie::Init(const SpinPrizeConfig& data, int index, int count, engine::Color color) {
    Data = data;
    if (_countText) _countText->setText(std::to_string(data.Count));
    if (_iconImage) _iconImage->SetResourceType(data.Name);
    _angleStep = 360.0f / static_cast<float>(count);
    transform()->setLocalEulerAngles({0, 0, _angleStep * static_cast<float>(index)});
    if (_image) {
        _image->setFillAmount(1.0f / static_cast<float>(count));
        _image->setColor(color);
    }
    if (_line2) _line2->setLocalEulerAngles({0, 0, -360.0f / static_cast<float>(count)});
    if (_prizeRt) _prizeRt->setLocalEulerAngles({0, 0, 180.0f - _angleStep / 2.0f});
}

bool Pie::IsWin() const {
    // With 8 segments the step is 45; at the wheel's first angle of 22.5, index 4 stands at 22.5 +
    // 180 = 202.5, inside 180 to 225.
    const float a = SpinTurn::Normalized(transform()->eulerAngles().z);
    return a >= 180.0f && a <= 180.0f + _angleStep;
}
