/*
 * Shows one skin record as a tile and reports taps on it. The record's RefreshData finds its
 * current view and passes itself and its callback to Refresh; Activate later hands that same
 * record back to the callback.
 */
#include "menus/skins/ColoredSkinCell.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "framework/progress/UserDataController.h"
#include "menus/skins/SeatIds.h"
#include "party/data/PlayersData.h"
#include "skins/SkinsData.h"

void ColoredSkinCell::Awake() { _animator = GetComponent<engine::Animator>(); }

void ColoredSkinCell::Start() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add([this] { Activate(); });
}

void ColoredSkinCell::Activate() {
    if (_callbackClick) _callbackClick(_data);
}

// 0 stands for a tile without a skin, such as the add tile.
int ColoredSkinCell::SkinId() const { return _data && _data->Data() ? _data->Data()->Id : 0; }

void ColoredSkinCell::Refresh(ColoredSkinCellData* data, Click callback) {
    _data = data;
    _callbackClick = std::move(callback);
    if (!data || !data->Data()) return;
    const ColoredSkinData& skin = *data->Data();
    // Scripts and tests reach a tile by its skin's id.
    gameObject()->setName("Skin" + std::to_string(skin.Id));
    if (_nameText) _nameText->setText(org::quorvel::framework::LocalizedTextView::ToUpperUtf8(skin.Name));
    if (_iconImage) {
        if (auto texture = skin.Texture()) _iconImage->setTexture(texture);
    }
    if (!_triangleImage) return;
    // Hidden first, since a refreshed tile may still show the triangle from an earlier skin or
    // seat.
    _triangleImage->gameObject()->SetActive(false);
    auto& user = UserDataController::Instance();
    // The first match in seat order wins: if seats 2 and 4 both use this skin, the triangle takes
    // seat 2's colour.
    for (std::string_view seat : skinsmenu::SEAT_IDS) {
        if (user.GetResourceValue(seat) != skin.Id) continue;
        if (const PlayerData* player = user.GetPlayerData(seat)) _triangleImage->setColor(player->Color);
        _triangleImage->gameObject()->SetActive(true);
        break;
    }
}

void ColoredSkinCell::SetSelected(bool value) {
    BaseCellView::SetSelected(value);
    if (_animator) _animator->SetBool("selected", value);
}

void ColoredSkinCellData::RefreshData() {
    // With no view, or one of another type, the cast gives null and just the base part runs.
    if (auto* cell = dynamic_cast<ColoredSkinCell*>(View)) cell->Refresh(this, _callbackClick);
    BaseCellData::RefreshData();
}
