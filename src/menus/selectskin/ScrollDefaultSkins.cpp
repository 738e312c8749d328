/*
 * Keeps one record per base skin and makes sure a single one is marked as chosen. Taps, Start and
 * Choose end in OnClickCell, which moves the mark and raises OnSelectedCell. Refresh marks the
 * first record but raises no event, so a caller must follow it with a choice.
 */
#include "menus/selectskin/ScrollDefaultSkins.h"

#include "skins/SkinsController.h"

void ScrollDefaultSkins::Start() {
    Refresh();
    if (_cells.empty()) return;
    auto* first = static_cast<SkinCellData*>(_cells.front().get());
    // A tile on show is activated as by a tap; a record without one is chosen directly.
    if (auto* view = dynamic_cast<SkinCell*>(first->View)) {
        view->Activate();
    } else {
        OnClickCell(first);
    }
}

void ScrollDefaultSkins::Refresh() {
    Init();
    // Dropped before Clear, because it points to a record owned by _cells.
    _selectedCellData = nullptr;
    Clear();
    auto click = [this](SkinCellData* data) { OnClickCell(data); };
    bool first = true;
    for (const SkinData& skin : SkinsController::Instance().Skins()) {
        _cells.push_back(std::make_unique<SkinCellData>(&skin, click, first));
        if (first) _selectedCellData = static_cast<SkinCellData*>(_cells.back().get());
        first = false;
    }
    RefreshCells();
    CheckCellsVisible();
}

bool ScrollDefaultSkins::Choose(const std::string& name) {
    for (auto& record : _cells) {
        auto* data = static_cast<SkinCellData*>(record.get());
        if (data->SkinData() && data->SkinData()->Name == name) {
            OnClickCell(data);
            return true;
        }
    }
    return false;
}

void ScrollDefaultSkins::OnClickCell(SkinCellData* data) {
    if (!data) return;
    if (_selectedCellData && _selectedCellData != data) _selectedCellData->SetSelected(false);
    _selectedCellData = data;
    data->SetSelected(true);
    OnSelectedCell.Invoke(data->SkinData());
}
