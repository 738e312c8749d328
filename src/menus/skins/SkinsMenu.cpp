/*
 * Turns taps on skin tiles, seat tiles and buttons into changes of the player record and moves
 * between menus. A chosen skin passes from the list's callback through SetSelectedColoredSkinCell,
 * which keeps it in _selectedSkin, sets the seat tiles and updates the buttons. A seat tap, edit
 * and delete then read _selectedSkin and do nothing while it is null. Start wires the buttons and
 * tiles, ShowStart begins each showing with nothing chosen, and OnDestroy takes the tile
 * subscriptions back.
 */
#include "menus/skins/SkinsMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/progress/UserDataController.h"
#include "framework/services/ads/ServiceAds.h"
#include "menus/customizeskin/CustomizeSkinMenu.h"
#include "menus/main/MainMenu.h"
#include "menus/select/SelectMiniGameMenu.h"
#include "menus/popups/PopupYesNo.h"
#include "menus/skins/ScrollSkins.h"
#include "menus/skins/SeatIds.h"
#include "menus/skins/SelectedSkinCell.h"
#include "skins/GrayscaleButton.h"
#include "skins/SkinsController.h"

using org::quorvel::framework::services::ServiceAds;

void SkinsMenu::SetData(const MenuTable* data) {
    std::string from;
    if (MenuText(data, "FromMenu", from)) _fromMenu = from;
}

void SkinsMenu::ShowStart() {
    if (_scrollSkins) {
        _scrollSkins->Init([this](ColoredSkinCellData* cell) { SetSelectedColoredSkinCell(cell); });
        _scrollSkins->SetSelectedCell(nullptr);
    }
    for (SelectedSkinCell* cell : _playersCells)
        if (cell) cell->Refresh();
    SetSelectedColoredSkinCell(nullptr);
    ServiceAds::Instance().ShowBannerIfNeeded();
}

void SkinsMenu::Start() {
    AddedListenerToButton(_closeBtn, [this] { OnClickClose(); });
    AddedListenerToButton(_editBtn, [this] { OnClickEdit(); });
    AddedListenerToButton(_deleteBtn, [this] { OnClickDelete(); });
    for (SelectedSkinCell* cell : _playersCells) {
        if (!cell) continue;
        cell->OnClick.Add({this, &SkinsMenu::OnClickSelectedCell});
        _wiredCells.emplace_back(cell);
    }
}

void SkinsMenu::OnDestroy() {
    // Goes through the tracked references rather than _playersCells, whose raw pointers can
    // outlive their tiles. A tile that is still being destroyed must drop this menu's handler too.
    for (auto& cell : _wiredCells)
        if (SelectedSkinCell* alive = cell.getEvenIfDying()) alive->OnClick.Remove({this, &SkinsMenu::OnClickSelectedCell});
    _wiredCells.clear();
    BaseMenu::OnDestroy();
}

void SkinsMenu::SetSelectedColoredSkinCell(ColoredSkinCellData* cell) {
    _selectedSkin = cell ? cell->Data() : nullptr;
    for (SelectedSkinCell* seat : _playersCells)
        if (seat) seat->SetSelected(_selectedSkin != nullptr);
    RefreshButtons();
}

void SkinsMenu::SetUsable(engine::ui::Button* button, bool usable) {
    if (!button) return;
    if (auto* grey = button->GetComponent<GrayscaleButton>()) grey->SetEnabled(!usable);
    button->setInteractable(usable);
}

void SkinsMenu::RefreshButtons() {
    const bool editable = _selectedSkin && !_selectedSkin->IsReadOnly;
    SetUsable(_editBtn, editable);
    SetUsable(_deleteBtn, editable);
}

void SkinsMenu::OnClickSelectedCell(SelectedSkinCell* cell) {
    if (!_selectedSkin || !cell) return;
    // The seat's id is the record key and the skin's id its value. It is stored before the refresh
    // below, so the list can show the new assignment.
    UserDataController::Instance().SetResource(cell->PlayerId(), _selectedSkin->Id);
    if (_scrollSkins) {
        _scrollSkins->SetSelectedCell(nullptr);
        _scrollSkins->Refresh();
    }
    SetSelectedColoredSkinCell(nullptr);
}

void SkinsMenu::OnClickEdit() {
    if (!_selectedSkin || _selectedSkin->IsReadOnly) return;
    if (auto* c = MenusController::Instance()) c->Show<CustomizeSkinMenu>({{"ColoredSkinData", _selectedSkin}});
}

void SkinsMenu::OnClickDelete() {
    if (!_selectedSkin || _selectedSkin->IsReadOnly) return;
    PopupYesNo::Answer answer = [this](bool yes) { OnDeleteSkinCallback(yes); };
    if (auto* c = MenusController::Instance())
        c->Show<PopupYesNo>({{"text", "delete skin '" + _selectedSkin->Name + "'?"}, {"callback", answer}});
}

void SkinsMenu::OnDeleteSkinCallback(bool yes) {
    if (!yes || !_selectedSkin) return;
    // The id is copied because clearing the selection below resets _selectedSkin. With id 7 on
    // seats 1 and 3, the loop then deletes both entries and leaves the others, and the list
    // refreshes last, after the record is settled.
    const int id = _selectedSkin->Id;
    SkinsController::Instance().RemoveColoredSkin(id);
    if (_scrollSkins) _scrollSkins->SetSelectedCell(nullptr);
    SetSelectedColoredSkinCell(nullptr);
    auto& user = UserDataController::Instance();
    for (std::string_view seat : skinsmenu::SEAT_IDS)
        if (user.GetResourceValue(seat) == id) user.DeleteResource(seat);
    if (_scrollSkins) _scrollSkins->Refresh();
}

void SkinsMenu::OnClickClose() {
    MenusController* c = MenusController::Instance();
    if (!c) return;
    // A menu that was never named becomes an empty string here, so it is logged as null and goes
    // to the main menu like an unknown name.
    const std::string from = _fromMenu.value_or("");
    if (from == "SelectMiniGameMenu1") {
        c->Show<SelectMiniGameMenu1>();
    } else if (from == "SelectMiniGameMenu234") {
        c->Show<SelectMiniGameMenu234>();
    } else {
        if (from != "MainMenu") Log::E("SkinsMenu.OnClickClose", "unknown from menu = " + (_fromMenu ? from : std::string("null")));
        c->Show<MainMenu>();
    }
}
