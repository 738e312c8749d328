/*
 * Builds the rating prompt's objects in code and links them to the fields of RateGameMenu. The
 * template's callback lays out the dimmed background, card, texts, stars and buttons, calling Star
 * once for each star. It attaches no click handlers: RateGameMenu::Start does that through the
 * pointers stored here, so they must be set before it runs.
 */
#include "menus/rate/RateLayout.h"

#include <string>

#include "menus/core/MenuIcons.h"
#include "menus/core/MenuStyle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/rate/ButtonStar.h"
#include "menus/rate/RateGameMenu.h"

using namespace engine::ui;
using engine::Color;
using engine::Transform;

namespace ratelayout {

namespace {

constexpr Color STAR_EMPTY{0.83f, 0.81f, 0.93f, 1};

// Positions step by 130 from -260, so indexes 0, 2 and 4 sit at -260, 0 and 260. The row is
// centred for five stars, with gaps of 10 between the 120-wide squares.
ButtonStar* Star(Transform* parent, int index) {
    RectTransform* rt = uistyle::MakeRect("Star" + std::to_string(index + 1), parent, {0.5f, 0.5f},
                                          {-260.0f + 130.0f * static_cast<float>(index), 20}, {120, 120});
    // This invisible image is the button's graphic and spans the whole square, a little more than
    // the 112-wide icons drawn on it.
    auto* hit = rt->gameObject()->AddComponent<Image>();
    hit->setColor({0, 0, 0, 0});
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = hit;
    button->pressedScale = 0.88f;
    uistyle::MakeIcon("Empty", rt, menuicons::Star(), {0.5f, 0.5f}, {0, 0}, {112, 112}, STAR_EMPTY);
    Image* filled = uistyle::MakeIcon("Filled", rt, menuicons::Star(), {0.5f, 0.5f}, {0, 0}, {112, 112}, uistyle::COIN);
    auto* star = rt->gameObject()->AddComponent<ButtonStar>();
    // Only the filled icon is handed over. The empty one has the same place and size, so it shows
    // when the filled one is hidden.
    star->_starGO = filled->gameObject();
    return star;
}

}  // namespace

MenuTemplate RateGameMenuPrefab() {
    return uistyle::MenuPrefab<RateGameMenu>("RateGameMenu", [](RateGameMenu* m, Transform* root) {
        // It replaces the results (their podium figures and labels would draw over a popup).
        uistyle::MakeDim(root);
        Image* card = uistyle::MakePanel("Panel", root, uistyle::CARD, {0.5f, 0.5f}, {0, 0}, {1000, 640}, 12.0f);
        Transform* face = uistyle::Face(card)->transform();
        Text* title = uistyle::MakeLabel("TitleText", face, "strRateTitle", 60, uistyle::TEXT_DARK);
        title->rectTransform()->setOffsetMin({80, 470});
        title->rectTransform()->setOffsetMax({-80, -40});
        // Best fit lets a long title shrink from 60 down to 30 instead of spilling out of its box.
        title->setResizeTextForBestFit(true);
        title->resizeTextMinSize = 30;
        title->resizeTextMaxSize = 60;
        Text* text = uistyle::MakeLabel("Text", face, "strRateText", 34, uistyle::VIOLET, TextAnchor::MiddleCenter,
                                        false, false);
        text->rectTransform()->setOffsetMin({80, 400});
        text->rectTransform()->setOffsetMax({-80, -150});
        text->setResizeTextForBestFit(true);
        text->resizeTextMinSize = 20;
        text->resizeTextMaxSize = 34;
        RectTransform* stars = uistyle::MakeStretched("Stars", face);
        // The order matters: RateGameMenu::Start numbers the stars by their index in this vector.
        for (int i = 0; i < 5; ++i) m->_starsBtns.push_back(Star(stars, i));
        // The two buttons mirror each other around the centre; at 380 wide and 215 off it they
        // leave a gap of 50.
        m->_laterBtn = uistyle::MakeButton("LaterBtn", face, "strLater", uistyle::PURPLE, {0.5f, 0}, {-215, 100}, {380, 120});
        m->_rateBtn = uistyle::MakeButton("RateBtn", face, "strRate", uistyle::ORANGE, {0.5f, 0}, {215, 100}, {380, 120});
        Button* close = uistyle::MakeRoundIconButton("CloseBtn", face, menuicons::Cross(), uistyle::WHITE, {1, 1}, {-30, -30}, 96, uistyle::TEXT_DARK);
        // The cross gets the same handler as the later button, so closing the card also postpones
        // the prompt.
        m->_closeBtn = close;
    });
}

}  // namespace ratelayout
