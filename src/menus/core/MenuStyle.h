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
namespace engine::ui {
class ScrollRect;
class Toggle;
}

namespace uistyle {

// A scrolling list on window (placed by the caller): drags anywhere on it scroll, what leaves it
// is clipped, and its "Content" grows from the start edge along the one axis that scrolls.
struct ScrollList {
    engine::ui::ScrollRect* scroll = nullptr;
    engine::ui::RectTransform* content = nullptr;
};
ScrollList MakeScrollList(engine::ui::RectTransform* window, bool vertical = true);

// The dark panel down a landscape screen's left side, width wide, from top units under the
// screen's top to near its foot; screens place it anew for a portrait one.
engine::ui::RectTransform* MakeSidePanel(const std::string& name, engine::Transform* root, float width, float top);

// An image showing a resource's icon.
ResourceIconView* MakeResourceIcon(const std::string& name, engine::Transform* parent, const std::string& resourceId,
                                   engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

// How much of a landscape screen's top edge, from its right, the coin and gem bar takes: a title
// beside the back button ends there.
inline constexpr float COIN_BAR_ROOM = 760.0f;

// The drop under text that sits over a 3D scene.
inline constexpr engine::Color DROP_SHADOW{0.10f, 0.08f, 0.24f, 0.55f};

engine::Color WithAlpha(engine::Color c, float a);
// A MakeButton's label text and face image, or null.
engine::ui::Text* ButtonText(engine::ui::Button* b);
engine::ui::Image* Face(engine::Component* c);
// Rounds an image and its face alike (0.5 makes a pill or a circle).
void Round(engine::Component* c, float roundness);
// A square button with a pictogram over a small label, like the corner buttons of the main menu.
engine::ui::Button* MakeIconButton(const std::string& name, engine::Transform* parent, const std::string& key,
                                   std::shared_ptr<engine::Sprite> icon, engine::Color face, engine::Vector2 anchor,
                                   engine::Vector2 position, engine::Vector2 size = {190, 170});
// A round button with only a pictogram.
engine::ui::Button* MakeRoundIconButton(const std::string& name, engine::Transform* parent,
                                        std::shared_ptr<engine::Sprite> icon, engine::Color face,
                                        engine::Vector2 anchor, engine::Vector2 position, float size,
                                        engine::Color iconColor = WHITE);
// A labelled switch row: the whole row is the toggle; the knob moves right and turns green while on.
engine::ui::Toggle* MakeSwitchRow(const std::string& name, engine::Transform* parent, const std::string& key,
                                  engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// A round, tinted image that takes no taps.
engine::ui::Image* MakeRoundImage(const std::string& name, engine::Transform* parent, engine::Color color,
                                  engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// A bold, overflowing text stretched over its parent with a soft drop shadow drop units below it,
// for text that sits over a 3D scene; returns the text (its shadow is the sibling name + "Shadow").
engine::ui::Text* MakeShadowedText(const std::string& name, engine::Transform* parent, const std::string& text,
                                   int size, engine::Color color, float drop);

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
