#pragma once
// The customise menu's row of colour slots: one cell per slot, laid out left to right with a gap
// of SPACE before, between and after them; the first slot starts chosen.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "skins/SkinsData.h"

namespace engine::ui {
class ScrollRect;
}
class ColorCell;

class ScrollColors : public engine::Component {
public:
    static constexpr float SPACE = 10.0f;

    // Authored.
    engine::Prefab _cellPrefab;

    void Awake() override;
    void Init(const std::vector<ColorSkinData>& colors, std::function<void(ColorCell*)> callback);
    const std::vector<ColorCell*>& Cells() const { return _cells; }

private:
    engine::ui::ScrollRect* _scrollRect = nullptr;
    std::vector<ColorCell*> _cells;
};
