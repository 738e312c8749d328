#include "menus/core/MenuStyle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/resources/ResourceIconView.h"

using namespace engine::ui;

namespace uistyle {

ResourceIconView* MakeResourceIcon(const std::string& name, engine::Transform* parent, const std::string& resourceId,
                                   engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    RectTransform* rt = MakeRect(name, parent, anchor, position, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->raycastTarget = false;
    auto* icon = rt->gameObject()->AddComponent<ResourceIconView>();
    icon->_resourceId = resourceId;
    icon->Refresh();
    return icon;
}

}  // namespace uistyle
