#pragma once
// Colours one coloured skin: its body turning in a 3D preview, a row of its colour slots, a colour
// picker (and quick swatches) and a name field. Picking recolours the preview at once; the skin
// itself changes only on save, which stores it as the player's own skin with an 800 x 800 icon.
// Data: "ColoredSkinData", a std::shared_ptr<ColoredSkinData> (edited in place on save).
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "menus/core/BaseMenu.h"

namespace engine::ui {
class ColorPicker;
class InputField;
}  // namespace engine::ui
class ColorCell;
class ColoredSkinData;
class Object3DPreview;
class ScrollColors;
class SkinView;
struct SkinData;

class CustomizeSkinMenu : public BaseMenu {
public:
    static constexpr float PREVIEW_SCALE = 0.38f;
    static constexpr float ALERT_DELAY = 0.1f;

    // Authored.
    engine::ui::Button* _closeBtn = nullptr;
    engine::ui::Button* _saveBtn = nullptr;
    Object3DPreview* _object3DPreview = nullptr;
    ScrollColors* _scrollColors = nullptr;
    engine::ui::ColorPicker* _colorPickerControl = nullptr;
    engine::ui::InputField* _nameInputField = nullptr;

    void SetData(const MenuTable* data) override;
    void Start() override;
    void OnDestroy() override;
    void ClickBackButton() override { OnClickClose(); }

    void OnClickSave();
    void OnClickClose();
    // What the picker reports: recolours the chosen slot's swatch and the preview's body.
    void OnColorChanged(engine::Color color);
    // A quick swatch: the picker takes the colour and the chosen slot is coloured with it.
    void PickColor(engine::Color color);

    const std::shared_ptr<ColoredSkinData>& ColoredSkin() const { return _coloredSkinData; }
    ColorCell* SelectedCell() const { return _selectedCell; }
    SkinView* PreviewSkin() const { return _skinView; }

private:
    void OnSelectedCell(ColorCell* cell);

    std::shared_ptr<ColoredSkinData> _coloredSkinData;
    ColorCell* _selectedCell = nullptr;
    const SkinData* _skinData = nullptr;
    SkinView* _skinView = nullptr;
    engine::Ref<engine::ui::ColorPicker> _subscribed;  // the picker may be gone first on teardown
};
