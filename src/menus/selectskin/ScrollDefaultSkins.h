#pragma once
// The base-skin list, in catalogue order. It starts with the first skin chosen; a tap chooses a
// skin (tapping the chosen one keeps it chosen).
#include "engine/core/Callback.h"
#include "menus/scroll/BaseScrollView.h"
#include "menus/selectskin/SkinCell.h"

class ScrollDefaultSkins : public BaseScrollView {
public:
    engine::Event<const ::SkinData*> OnSelectedCell;

    void Start() override;
    void Refresh();
    // Chooses the entry of that base skin, as a tap on its tile would; false when it is not listed.
    bool Choose(const std::string& name);
    SkinCellData* SelectedCellData() const { return _selectedCellData; }

private:
    void OnClickCell(SkinCellData* data);
    SkinCellData* _selectedCellData = nullptr;
};
