/*
 * Shows one base skin in a list tile and reports taps on it. SkinCellData::RefreshData hands
 * itself and the click callback to the tile it is bound to, and Refresh redraws from the skin and
 * its present lock state. Activate passes the bound record back through the callback, so a tap and
 * a call from the list take the same path.
 */
#include "menus/selectskin/SkinCell.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "menus/resources/ResourceSprites.h"
#include "skins/SkinsController.h"

void SkinCell::Awake() { _animator = GetComponent<engine::Animator>(); }

void SkinCell::Start() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add([this] { Activate(); });
}

void SkinCell::Activate() {
    if (_callbackClick) _callbackClick(_data);
}

void SkinCell::Refresh(SkinCellData* data, Click callback) {
    // Record and callback are replaced even when there is no skin to draw; the visuals then stay
    // as they were.
    _data = data;
    _callbackClick = std::move(callback);
    const ::SkinData* skin = data ? data->SkinData() : nullptr;
    if (!skin) return;
    gameObject()->setName("Skin" + skin->Name);
    if (_iconImage) _iconImage->setSprite(skin->Icon);
    if (_nameText) _nameText->setText(org::quorvel::framework::LocalizedTextView::ToUpperUtf8(skin->Name));
    const bool locked = !SkinsController::Instance().IsOpen(skin->Name);
    if (_bgGrayscaleEffect) _bgGrayscaleEffect->setEnabled(locked);
    if (_priceBgImage) _priceBgImage->gameObject()->SetActive(locked);
    if (_priceValueText) _priceValueText->setText(std::to_string(skin->PriceValue));
    if (_priceIconImage) {
        // A price type other than coin or gem has no icon here, so the image is hidden.
        const bool known = skin->PriceType == PriceType::COIN || skin->PriceType == PriceType::GEM;
        _priceIconImage->gameObject()->SetActive(known);
        if (known) {
            const std::string_view resource = skin->PriceType == PriceType::COIN ? Constants::RES_COIN : Constants::RES_GEM;
            auto sprite = UserDataController::Instance().GetResourceSprite(resource);
            // Uses the fallback picture when the user data has no sprite for the resource.
            _priceIconImage->setSprite(sprite ? sprite : ResourceSprites::Fallback(resource));
            _priceIconImage->setPreserveAspect(true);
        }
    }
}

void SkinCell::SetSelected(bool value) {
    BaseCellView::SetSelected(value);
    if (_animator) _animator->SetBool("selected", value);
}

void SkinCellData::RefreshData() {
    // The cast gives null when the record has no tile, and the drawing is skipped; the base
    // refresh still runs.
    if (auto* cell = dynamic_cast<SkinCell*>(View)) cell->Refresh(this, _callbackClick);
    BaseCellData::RefreshData();
}
