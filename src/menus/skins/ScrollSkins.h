#pragma once
// The players' skins list: every default coloured skin, then the player's own, then the add tile.
// A tap chooses a skin (the same one again clears the choice); the add tile opens the base skins.
#include <functional>

#include "menus/scroll/BaseScrollView.h"
#include "menus/skins/ColoredSkinCell.h"

class ScrollSkins : public BaseScrollView {
public:
    // Told the chosen record, or null when the choice was cleared.
    using SelectCallback = std::function<void(ColoredSkinCellData*)>;

    // Authored.
    ColoredSkinCell* _cellAdd = nullptr;

    // Stores the callback and rebuilds the list.
    void Init(SelectCallback callback);
    // Rebuilds the records from the skins controller; the choice is kept (when its skin still exists).
    void Refresh();
    void SetSelectedCell(ColoredSkinCellData* data);
    ColoredSkinCellData* SelectedCell() const { return _selectedCell; }

private:
    void OnClickCell(ColoredSkinCellData* data);

    SelectCallback _callbackSelectCell;
    ColoredSkinCellData* _selectedCell = nullptr;
};
