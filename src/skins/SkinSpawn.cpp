#include "skins/SkinSpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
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
    return SpawnColoredSkin(UserDataController::Instance().GetResourceValue(playerId), parent);
}
