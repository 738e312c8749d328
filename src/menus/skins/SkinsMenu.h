#pragma once
// The players' skins menu: a tile per seat with the skin it plays with, the list of coloured skins
// and edit and delete for the player's own. Giving a seat a skin takes two taps: a skin in the
// list (the seat tiles start to pulse), then the seat's tile.
// Data: "FromMenu" (the menu to return to: "MainMenu", "SelectMiniGameMenu1" or
// "SelectMiniGameMenu234"); kept from the last show that named one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "menus/core/BaseMenu.h"

class ColoredSkinCellData;
class ColoredSkinData;
class GrayscaleButton;
class ScrollSkins;
class SelectedSkinCell;

class SkinsMenu : public BaseMenu {
public:
    // Authored.
    std::vector<SelectedSkinCell*> _playersCells;
    ScrollSkins* _scrollSkins = nullptr;
    engine::ui::Button* _closeBtn = nullptr;
    engine::ui::Button* _editBtn = nullptr;
    engine::ui::Button* _deleteBtn = nullptr;

    void SetData(const MenuTable* data) override;
    void ShowStart() override;
    void Start() override;
    void OnDestroy() override;
    void ClickBackButton() override { OnClickClose(); }

    // The chosen skin (kept as the skin, so scrolling its tile away changes nothing), or null.
    const std::shared_ptr<ColoredSkinData>& SelectedSkin() const { return _selectedSkin; }
    const std::optional<std::string>& FromMenu() const { return _fromMenu; }

    void OnClickClose();
    void OnClickEdit();
    void OnClickDelete();
    void OnDeleteSkinCallback(bool yes);

private:
    void SetSelectedColoredSkinCell(ColoredSkinCellData* cell);
    void OnClickSelectedCell(SelectedSkinCell* cell);
    void RefreshButtons();
    static void SetUsable(engine::ui::Button* button, bool usable);

    std::optional<std::string> _fromMenu;
    std::shared_ptr<ColoredSkinData> _selectedSkin;
    // The seat tiles subscribed to; children may be gone before this menu on teardown.
    std::vector<engine::Ref<SelectedSkinCell>> _wiredCells;
};
