/*
 * Fills a horizontal scroll list with one cell per colour and reports the first as chosen. Awake
 * has to run before Init, which reaches the list's content through the ScrollRect found there.
 */
#include "menus/customizeskin/ScrollColors.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/log/Log.h"
#include "menus/customizeskin/ColorCell.h"

void ScrollColors::Awake() { _scrollRect = GetComponent<engine::ui::ScrollRect>(); }

void ScrollColors::Init(const std::vector<ColorSkinData>& colors, std::function<void(ColorCell*)> callback) {
    // A repeated Init destroys the old cells at once, so pointers kept from Cells() or the
    // callback end here.
    for (ColorCell* cell : _cells) engine::Object::DestroyImmediate(cell->gameObject());
    _cells.clear();
    engine::ui::RectTransform* content = _scrollRect ? _scrollRect->content : nullptr;
    if (!content || !_cellPrefab) {
        Log::E("ScrollColors.Init", "no scroll content or cell template");
        return;
    }
    float x = SPACE;
    const float y = 0.0f;
    for (const ColorSkinData& color : colors) {
        engine::GameObject* go = _cellPrefab.Instantiate(content);
        ColorCell* cell = go ? go->GetComponent<ColorCell>() : nullptr;
        if (!cell) {
            Log::E("ScrollColors.Init", "cell template has no ColorCell");
            if (go) engine::Object::DestroyImmediate(go);
            continue;
        }
        cell->Init(color, {x, y}, callback);
        _cells.push_back(cell);
        x += cell->Size().x + SPACE;
        // x already holds the closing gap: two cells 150 wide give 10 + 160 + 160 = 330.
        content->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, x);
    }
    // Reported only once the whole row stands; an empty row reports nothing.
    if (!_cells.empty() && callback) callback(_cells.front());
}
