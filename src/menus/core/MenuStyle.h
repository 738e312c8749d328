#pragma once
// Menu roots and templates in the game's look: a menu is a stretched root with its component and
// the shared show/hide animator.
//
//   MenuTemplate t = uistyle::MenuPrefab<PauseMenu>("PauseMenu", [](PauseMenu* m, engine::Transform* root) {
//       m->_continueBtn = uistyle::MakeButton("ContinueBtn", root, "strContinue", uistyle::ORANGE,
//                                             {0.5f, 0.5f}, {0, 60}, {520, 130});
//   });
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "menus/core/MenuAnimations.h"
#include "menus/core/MenusData.h"
#include "shared/ui/UiStyle.h"

class ResourceIconView;

namespace uistyle {

// An image showing a resource's icon.
ResourceIconView* MakeResourceIcon(const std::string& name, engine::Transform* parent, const std::string& resourceId,
                                   engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

// A menu root stretched over the parent, named, with its CanvasGroup, the menu component T and
// the shared show/hide animator; pivot says what the animation scales about.
template <class T>
T* MakeMenuRoot(const std::string& name, engine::Transform* parent, engine::Vector2 pivot = {0.5f, 0.5f}) {
    engine::ui::RectTransform* rt = MakeStretched(name, parent);
    SetPivotKeepingPlace(rt, pivot);
    T* menu = rt->gameObject()->template AddComponent<T>();
    menuanim::AddMenuAnimator(rt->gameObject());
    return menu;
}
// A menu template: fill builds the menu's contents under its root and sets its fields.
template <class T>
MenuTemplate MenuPrefab(const std::string& name, std::function<void(T*, engine::Transform*)> fill,
                        engine::Vector2 pivot = {0.5f, 0.5f}) {
    return MenuTemplate::Of<T>(engine::Prefab(name, [name, fill, pivot](engine::Transform* parent) {
        T* menu = MakeMenuRoot<T>(name, parent, pivot);
        if (fill) fill(menu, menu->transform());
        return menu->gameObject();
    }));
}

}  // namespace uistyle
