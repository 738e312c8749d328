/*
 * Keeps a seat's tile in step with the user resource named by the seat's id, whose value is a
 * coloured skin's id. From Start on, changes arrive through OnUserUpdate; Refresh sends the
 * current value down the same path, so both draw the tile alike.
 */
#include "menus/skins/SelectedSkinCell.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/progress/UserDataController.h"
#include "party/data/PlayersData.h"
#include "skins/SkinsController.h"

void SelectedSkinCell::Awake() { _animator = GetComponent<engine::Animator>(); }

void SelectedSkinCell::Start() {
    auto& user = UserDataController::Instance();
    user.OnUserUpdate.Add({this, &SelectedSkinCell::OnUserUpdate});
    _subscribed = true;
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add([this] { OnClick.Invoke(this); });
    if (const PlayerData* seat = user.GetPlayerData(_playerId); seat && _borderImage) _borderImage->setColor(seat->Color);
}

void SelectedSkinCell::OnDestroy() {
    // The handler refers to this object, so it must be removed before the tile goes. The flag
    // covers a tile destroyed before its Start, which never subscribed.
    if (_subscribed) UserDataController::Instance().OnUserUpdate.Remove({this, &SelectedSkinCell::OnUserUpdate});
    _subscribed = false;
}

void SelectedSkinCell::Refresh() { OnUserUpdate(_playerId, UserDataController::Instance().GetResourceValue(_playerId), nullptr); }

void SelectedSkinCell::OnUserUpdate(std::string_view resourceId, int value, engine::Transform*) {
    // The event reports other resources too; just this seat's own id counts.
    if (resourceId != _playerId) return;
    // A skin that no longer exists keeps the tile as it was (the look-up logs it).
    if (auto skin = SkinsController::Instance().GetColoredSkinData(value)) {
        if (_iconImage) _iconImage->setTexture(skin->Texture());
        if (_nameText) _nameText->setText(skin->Name);
    }
    // Plays on each update of this seat, even when the skin was not found.
    if (_animator) _animator->SetTrigger("refresh");
}

void SelectedSkinCell::SetSelected(bool value) {
    if (_animator) _animator->SetBool("selected", value);
}
