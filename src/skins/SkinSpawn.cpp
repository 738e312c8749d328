/*
 * Turns a coloured skin, given as a record, an id or a seat, into a live body. The id and seat
 * forms find the record through SkinsController and hand it to the record form, which clones the
 * base skin's template, recolours the clone and moves it to the parent's origin. Callers must be
 * ready for null, since any look-up or the build itself can fail.
 */
#include "skins/SkinSpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/log/Log.h"
#include "framework/progress/UserDataController.h"
#include "skins/SkinView.h"
#include "skins/SkinsController.h"

SkinView* SpawnColoredSkin(const ColoredSkinData& coloredSkin, engine::Transform* parent) {
    const SkinData* base = SkinsController::Instance().GetSkinData(coloredSkin.SkinName);
    if (!base) return nullptr;
    SkinView* view = base->Prefab.Instantiate(parent);
    if (!view) return nullptr;
    view->ChangeColors(coloredSkin.Colors);
    view->transform()->setLocalPosition(engine::Vector3::zero());
    return view;
}

SkinView* SpawnColoredSkin(int coloredSkinId, engine::Transform* parent) {
    std::shared_ptr<ColoredSkinData> skin = SkinsController::Instance().GetColoredSkinData(coloredSkinId);
    return skin ? SpawnColoredSkin(*skin, parent) : nullptr;
}

SkinView* SpawnSeatSkin(std::string_view playerId, engine::Transform* parent) {
    UserDataController& user = UserDataController::Instance();
    const int chosen = user.GetResourceValue(playerId);
    if (auto skin = SkinsController::Instance().GetColoredSkinData(chosen)) {
        Log::D("SpawnSeatSkin", std::string(playerId) + " wears " + std::to_string(chosen) + " '" + skin->Name + "'");
        return SpawnColoredSkin(*skin, parent);
    }
    // The chosen skin is gone (its file was unreadable and kept aside, say): the seat shows its
    // default skin for this match; the choice itself is left as it was.
    const int fallback = user.GetUserData().DefaultValue(playerId);
    // If the missing skin is itself the seat's default, a second look-up would fail in the same
    // way, so the seat gets no body.
    if (fallback == chosen) return nullptr;
    Log::E("SpawnSeatSkin", "seat " + std::string(playerId) + " shows its default skin " + std::to_string(fallback) +
                                " instead of the missing " + std::to_string(chosen));
    return SpawnColoredSkin(fallback, parent);
}
