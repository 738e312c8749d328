/*
 * Links a record to the view showing it; the selection is stored in the record, so it outlasts
 * unbinding and is pushed again to the next view.
 */
#include "menus/scroll/BaseCell.h"

#include "engine/core/Transform.h"

void BaseCellData::SetCell(BaseCellView* view) {
    View = view;
    if (!View) return;
    RefreshData();
    View->transform()->setLocalPosition({Rect.x, Rect.y, 0.0f});
}

void BaseCellData::SetSelected(bool value) {
    _isSelected = value;
    if (View) View->SetSelected(value);
}

void BaseCellData::RefreshData() {
    if (View) View->SetSelected(_isSelected);
}
