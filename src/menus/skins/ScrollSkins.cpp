/*
 * Turns the skins controller's two lists into cell records and keeps track of the chosen one. Each
 * record carries a click that leads to OnClickCell, which either opens the base skins or changes
 * the choice and tells the owner.
 */
#include "menus/skins/ScrollSkins.h"

#include "menus/core/MenusController.h"
#include "menus/selectskin/SelectSkinMenu.h"
#include "skins/SkinsController.h"

void ScrollSkins::Init(SelectCallback callback) {
    BaseScrollView::Init();
    _callbackSelectCell = std::move(callback);
    Refresh();
}

void ScrollSkins::Refresh() {
    // Records are rebuilt, so the choice is carried over by skin, not by record.
    const int chosenId = _selectedCell && _selectedCell->Data() ? _selectedCell->Data()->Id : 0;
    // Dropped before the old records are cleared, so it can't point at one that is gone. If the
    // skin no longer exists, the choice stays empty and the callback is not told.
    _selectedCell = nullptr;
    Clear();
    auto click = [this](ColoredSkinCellData* data) { OnClickCell(data); };
    const SkinsController& skins = SkinsController::Instance();
    for (const auto* list : {&skins.DefaultColoredSkinsData(), &skins.UserColoredSkinsData()}) {
        for (const auto& skin : list->Skins) {
            _cells.push_back(std::make_unique<ColoredSkinCellData>(skin, click));
            auto* record = static_cast<ColoredSkinCellData*>(_cells.back().get());
            if (chosenId && skin->Id == chosenId) {
                _selectedCell = record;
                record->SetSelected(true);
            }
        }
    }
    if (_cellAdd) {
        AddedStaticCell(_cellAdd);
        // A null record still stores the click, so a tap on this tile reaches OnClickCell with
        // null.
        _cellAdd->Refresh(nullptr, click);
    }
    RefreshCells();
    CheckCellsVisible();
}

void ScrollSkins::SetSelectedCell(ColoredSkinCellData* data) {
    ColoredSkinCellData* previous = _selectedCell;
    if (previous) previous->SetSelected(false);
    // Null or the already chosen record clears the choice; the previous tile was switched off just
    // above.
    if (!data || data == previous) {
        _selectedCell = nullptr;
        return;
    }
    _selectedCell = data;
    data->SetSelected(true);
}

void ScrollSkins::OnClickCell(ColoredSkinCellData* data) {
    if (!data || !data->View) {
        if (auto* c = MenusController::Instance()) c->Show<SelectSkinMenu>();
        return;
    }
    SetSelectedCell(data);
    // Passes the resulting choice, not the tapped record, so a second tap on the same skin reports
    // null.
    if (_callbackSelectCell) _callbackSelectCell(_selectedCell);
}
