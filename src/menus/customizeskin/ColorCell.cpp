/*
 * Shows one colour and reports taps to its owner: a click runs Activate, which calls the callback
 * given to Init. The cell doesn't mark itself; the owner answers with SetSelected.
 */
#include "menus/customizeskin/ColorCell.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

void ColorCell::Start() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add([this] { Activate(); });
}

void ColorCell::Init(const ColorSkinData& data, engine::Vector2 pos, Callback callback) {
    _data = data;
    _selectedCellCallback = std::move(callback);
    gameObject()->setName("Color" + data.Name);
    if (_rt) _rt->setAnchoredPosition(pos);
    if (_colorImage) _colorImage->setColor(data.Color);
    if (_nameText) _nameText->setText(data.Name);
    // Fetched here, so before Init SetSelected only switches the marker.
    _animator = GetComponent<engine::Animator>();
    if (_selectedGO) _selectedGO->SetActive(false);
}

void ColorCell::Activate() {
    if (_selectedCellCallback) _selectedCellCallback(this);
}

void ColorCell::SetSelected(bool value) {
    if (_selectedGO) _selectedGO->SetActive(value);
    if (_animator) _animator->SetBool("selected", value);
}

void ColorCell::ChangeColor(engine::Color color) {
    if (_colorImage) _colorImage->setColor(color);
}

engine::Vector2 ColorCell::Size() const {
    if (!_rt) return {};
    // The rect may be out of date until the layout has run.
    _rt->EnsureLayout();
    return _rt->rect().size();
}

// Reads the swatch, so it includes changes made by ChangeColor; _data.Color keeps the value from
// Init.
engine::Color ColorCell::Color() const { return _colorImage ? _colorImage->color() : _data.Color; }
