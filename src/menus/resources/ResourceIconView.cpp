/*
 * Puts a resource's picture on the Image of its own object; Start and both setters end in Refresh,
 * which chooses the sprite.
 */
#include "menus/resources/ResourceIconView.h"

#include "engine/ui/Graphic.h"
#include "framework/progress/UserDataController.h"
#include "menus/resources/ResourceSprites.h"

void ResourceIconView::SetResourceType(const std::string& resourceId) {
    _resourceId = resourceId;
    Refresh();
}

void ResourceIconView::SetResourceType(PriceType priceType) {
    if (priceType == PriceType::COIN)
        SetResourceType(std::string("coin"));
    else if (priceType == PriceType::GEM)
        SetResourceType(std::string("gem"));
}

void ResourceIconView::Refresh() {
    // Looked up on first need, so a setter also works before Start, as when FlyCoin sets the type
    // right after creation.
    if (!_image) _image = GetComponent<engine::ui::Image>();
    if (!_image) return;
    auto sprite = UserDataController::Instance().GetResourceSprite(_resourceId);
    if (!sprite) sprite = ResourceSprites::Fallback(_resourceId);
    _image->setSprite(sprite);
    _image->setPreserveAspect(true);
}
