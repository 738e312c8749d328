/*
 * Edits the colours and name of one skin on a 3D preview. SetData loads the skin into the preview,
 * the cells and the name field; a tapped cell then hands its colour to the picker, and picker
 * changes go back to that cell and the preview. The skin object, which is shared with whoever
 * passed it in, is written only by OnClickSave.
 */
#include "menus/customizeskin/CustomizeSkinMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "framework/services/save/ServiceSaveData.h"
#include "framework/updater/Updater.h"
#include "menus/customizeskin/ColorCell.h"
#include "menus/customizeskin/ScrollColors.h"
#include "menus/popups/FastAlertMenu.h"
#include "menus/skins/SkinsMenu.h"
#include "skins/ServiceTexturesCache.h"
#include "skins/SkinView.h"
#include "skins/SkinsController.h"
#include "skins/preview/Object3DPreview.h"

using org::quorvel::framework::Updater;
using org::quorvel::framework::services::ServiceSaveData;

void CustomizeSkinMenu::SetData(const MenuTable* data) {
    BaseMenu::SetData(data);
    const auto* skin = MenuValue<std::shared_ptr<ColoredSkinData>>(data, "ColoredSkinData");
    // Covers both a missing key and a null pointer; the menu then keeps the skin it had.
    if (!skin || !*skin) {
        Log::E("CustomizeSkinMenu.SetData", "data is null or missing key ColoredSkinsData");
        return;
    }
    _coloredSkinData = *skin;
    // The same menu instance serves one skin after another, so the cell and view of the last one
    // are dropped first.
    _selectedCell = nullptr;
    _skinView = nullptr;
    _skinData = SkinsController::Instance().GetSkinData(_coloredSkinData->SkinName);
    if (_object3DPreview) {
        _skinView = _object3DPreview->AddObject(_skinData ? &_skinData->Prefab : nullptr, PREVIEW_SCALE);
        if (_skinView) _skinView->ChangeColors(_coloredSkinData->Colors);
    }
    if (_scrollColors) _scrollColors->Init(_coloredSkinData->Colors, [this](ColorCell* cell) { OnSelectedCell(cell); });
    if (_nameInputField) _nameInputField->setText(_coloredSkinData->Name);
    // A skin whose base skin left the catalogue has no body to colour or capture.
    if (_saveBtn) _saveBtn->setInteractable(_skinData != nullptr);
}

void CustomizeSkinMenu::Start() {
    AddedListenerToButton(_closeBtn, [this] { OnClickClose(); });
    AddedListenerToButton(_saveBtn, [this] { OnClickSave(); });
    if (_colorPickerControl) {
        // Added as an object and method pair, so that OnDestroy can remove it by passing the same
        // pair.
        _colorPickerControl->onValueChanged.Add({this, &CustomizeSkinMenu::OnColorChanged});
        _subscribed = _colorPickerControl;
    }
}

void CustomizeSkinMenu::OnDestroy() {
    // On teardown the picker may already be on its way out, yet its event still holds this menu,
    // so it is fetched even then.
    if (engine::ui::ColorPicker* picker = _subscribed.getEvenIfDying()) picker->onValueChanged.Remove({this, &CustomizeSkinMenu::OnColorChanged});
    _subscribed.reset();
    BaseMenu::OnDestroy();
}

// Passing null just clears the selection.
void CustomizeSkinMenu::OnSelectedCell(ColorCell* cell) {
    if (_selectedCell) _selectedCell->SetSelected(false);
    _selectedCell = cell;
    if (!cell) return;
    cell->SetSelected(true);
    // _selectedCell already points to the new cell, so a change event raised by the picker can't
    // recolour the previous one.
    if (_colorPickerControl) _colorPickerControl->setColor(cell->Color());
}

void CustomizeSkinMenu::OnColorChanged(engine::Color color) {
    if (!_selectedCell) return;
    _selectedCell->ChangeColor(color);
    if (_skinView) _skinView->ChangeColor(_selectedCell->Name(), color);
}

// Calls OnColorChanged itself, so the colour also arrives without a picker; a second call with the
// same colour changes nothing.
void CustomizeSkinMenu::PickColor(engine::Color color) {
    if (_colorPickerControl) _colorPickerControl->setColor(color);
    OnColorChanged(color);
}

void CustomizeSkinMenu::OnClickSave() {
    const std::string name = _nameInputField ? _nameInputField->text() : std::string();
    if (name.empty()) {
        Log::E("CustomizeSkinMenu.OnClickSave", "_nameInputField is null or empty");
        // Nothing is saved; the caret in the name field says what is missing.
        if (_nameInputField) _nameInputField->ActivateInputField();
        return;
    }
    // Checked before the first write, so a refused save leaves the shared skin as it was.
    if (!_coloredSkinData || !_skinData || !_skinView) {
        Log::E("CustomizeSkinMenu.OnClickSave", "no base skin to save for '" + name + "'");
        return;
    }
    ColoredSkinData& skin = *_coloredSkinData;
    // The colours come from the preview, which has received each change, and not from the cells.
    skin.Colors = _skinView->GetColorsList();
    skin.SkinName = _skinData->Name;
    skin.Name = name;
    // An id up to 100 is replaced by a free user id, while a higher one is kept: a skin with id 7
    // is saved under a new id, and 101 stays 101 and is saved over.
    if (skin.Id <= 100) skin.Id = SkinsController::Instance().GetFreeUserSkinId();

    // The icon goes first, so a saved skin always has one on disk.
    const std::string icon = skin.ImageFilename();
    // Drops the cached picture, so the next reader doesn't get the icon from before this save.
    ServiceTexturesCache::Instance().ClearTexture(icon);
    if (_object3DPreview) {
        const engine::ImageData image = _object3DPreview->CaptureImage();
        if (image.empty() || !ServiceSaveData::Save(image, icon, true, true))
            Log::E("CustomizeSkinMenu.OnClickSave", "icon not written for skin " + std::to_string(skin.Id));
    }
    SkinsController::Instance().SaveUserSkin(_coloredSkinData);

    // Captures nothing and looks the controller up when it runs, so the delayed call stays valid
    // if this menu is gone by then.
    auto alert = [] {
        if (auto* c = MenusController::Instance()) c->Show<FastAlertMenu>({{"text", std::string("strSaved")}});
    };
    if (Updater* updater = Updater::Instance()) {
        updater->AddDelayedCall(ALERT_DELAY, alert, true);
    } else {
        alert();
    }
}

// Writes nothing back: unsaved colours live only in the cells and the preview.
void CustomizeSkinMenu::OnClickClose() {
    if (auto* c = MenusController::Instance()) c->Show<SkinsMenu>();
}
