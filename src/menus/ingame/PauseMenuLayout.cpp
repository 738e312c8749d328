/*
 * Builds the pause screen's template: a dimmed backdrop with a card that carries the title ribbon,
 * four seat dots and three buttons. The lambda receives the PauseMenu and its root, and stores the
 * buttons in the menu's fields, which PauseMenu::Start later connects to their clicks.
 */
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/core/MenuStyle.h"
#include "menus/ingame/InGameMenus.h"
#include "menus/ingame/PauseMenu.h"

using namespace engine::ui;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace ingame {

MenuTemplate PauseMenuPrefab() {
    return uistyle::MenuPrefab<PauseMenu>("PauseMenu", [](PauseMenu* m, engine::Transform* root) {
        uistyle::MakeDim(root);
        Image* panel = uistyle::MakePanel("Panel", root, uistyle::WHITE, {0.5f, 0.5f}, {0, -10}, {760, 700}, 12.0f);
        // Ribbon, dots and buttons are children of this part of the panel, so their positions are
        // relative to it and move with the card.
        engine::Transform* face = panel->transform()->Find("Face");
        // A violet ribbon for the title that overhangs the card's top.
        Image* ribbon = uistyle::MakePanel("Ribbon", face, uistyle::PURPLE, {0.5f, 1}, {0, 0}, {560, 140}, 8.0f);
        Text* title = uistyle::MakeLabel("Title", ribbon->transform()->Find("Face"), "strPause", uistyle::TITLE_SIZE);
        (void)title;
        // Four seat dots under the ribbon: it is everyone's pause.
        for (int i = 0; i < 4; ++i)
            uistyle::MakeRoundImage("Seat" + std::to_string(i + 1), face, uistyle::SEATS[i], {0.5f, 1}, {-105.0f + 70.0f * i, -118}, {44, 44});
        // The buttons share the top-centre anchor, so y runs downwards from the card's top edge:
        // -245, -405, -555. Moving one means checking its neighbours, as nothing here spaces them
        // automatically.
        m->_continueBtn = uistyle::MakeButton("ContinueBtn", face, "strContinue", uistyle::ORANGE, {0.5f, 1}, {0, -245},
                                              {540, 136}, 56);
        m->_replayBtn = uistyle::MakeButton("ReplayBtn", face, "strReplay", uistyle::PURPLE, {0.5f, 1}, {0, -405},
                                            {540, 124});
        m->_menuBtn = uistyle::MakeButton("MenuBtn", face, "strMenu", uistyle::INDIGO, {0.5f, 1}, {0, -555},
                                          {540, 124});
    });
}

}  // namespace ingame
