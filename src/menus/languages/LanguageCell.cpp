/*
 * Shows one language and reports taps with itself as the argument. The cell does not change the
 * language or its own mark on a tap; LanguagesMenu does both.
 */
#include "menus/languages/LanguageCell.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizationData.h"

void LanguageCell::Awake() {
    // Init places the cell through this pointer, so Awake has to run first; without it the cell
    // keeps its place and Position gives zero.
    _rt = dynamic_cast<engine::ui::RectTransform*>(transform());
    if (auto* b = GetComponent<engine::ui::Button>()) b->onClick.Add([this] { OnClick.Invoke(this); });
}

void LanguageCell::Init(std::shared_ptr<org::quorvel::framework::LocalizationData> data, float x, float y) {
    _data = std::move(data);
    // Named after its language, so scripts and tests can find the cell.
    if (_data) gameObject()->setName(_data->Name);
    if (_titleTxt) _titleTxt->setText(_data ? _data->LocalizedTitle : std::string());
    if (_rt) _rt->setAnchoredPosition({x, y});
    gameObject()->SetActive(true);
    // A new cell starts unmarked; LanguagesMenu::SelectLanguage marks the right one later.
    SetSelected(false);
}

void LanguageCell::SetSelected(bool value) {
    _isSelected = value;
    if (_bgImage) _bgImage->setColor(value ? _activeColor : _passiveColor);
    if (_selectedImage) _selectedImage->SetActive(value);
}

engine::Vector2 LanguageCell::Position() const { return _rt ? _rt->anchoredPosition() : engine::Vector2{0, 0}; }
