/*
 * Builds the main menu's object tree in code and hands its buttons to MainMenu. Creation order
 * matters: the figures come first so that the title and buttons draw over them. The same builder
 * gives LobbyFigures the rectangles it arranges the figures around, so moving or resizing a button
 * here also moves the figures.
 */
#include "menus/main/MainMenuLayout.h"

#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/core/MenuIcons.h"
#include "menus/core/MenuStyle.h"
#include "menus/main/FigureStage.h"
#include "menus/main/LobbyFigures.h"
#include "menus/main/MainMenu.h"
#include "menus/main/PhonesPanel.h"
#include "menus/spin/SpinLayout.h"
#include "shared/ui/ShapeLayout.h"

using namespace engine::ui;
using engine::Color;
using engine::Component;
using engine::Transform;
using engine::Vector2;

namespace mainmenus {

namespace {

// "CORNER PARTY" with each letter in a seat colour, over a soft drop shadow. A thin space between
// letters keeps the bold capitals from touching; on a portrait screen the words take two lines.
RectTransform* MakeTitle(Transform* root) {
    RectTransform* title = uistyle::MakeRect("Title", root, {0.5f, 1}, {0, -265}, {1400, 180});
    // Portrait: the room between the bars at the top and the party button, however short the
    // screen (4:3 with an ad banner leaves little); the words shrink to it.
    uistyle::ShapeLayout::Add(title, {{0.5f, 1}, {0, -265}, {1300, 180}, {-1, -1}, {0.5f, 0.5f}},
                              {{0, 0.5f}, {0, -75}, {-120, -370}, {1, 1}, {0.5f, 0.5f}});
    const std::string gap = "\xE2\x80\x89";  // U+2009
    // The two strings are built side by side with the same letters and gaps; only the colour tags
    // differ, so the shadow's letters fall under the coloured ones.
    std::string colored, plain;
    int seat = 0;
    for (char ch : std::string("CORNER PARTY")) {
        if (ch == ' ') {
            colored += ' ';
            plain += ' ';
            continue;
        }
        // A gap goes before each letter except the first of a word, which keeps the plain space as
        // the place where the two words can break.
        const bool first = plain.empty() || plain.back() == ' ';
        if (!first) {
            colored += gap;
            plain += gap;
        }
        // The seat counter moves on letters only, not on the space: CORNER uses 0 to 5, so the P
        // of PARTY is number 6 and takes colour 6 % 4 = 2.
        colored += "<color=#" + uistyle::SEATS[seat++ % SEAT_COUNT].ToHexRGBA() + ">" + ch + "</color>";
        plain += ch;
    }
    Text* shadow = uistyle::MakeLabel("Shadow", title, "", 150, {0.08f, 0.05f, 0.2f, 0.45f});
    shadow->setText(plain);
    // Lowering both offsets by the same 10 shifts the shadow down without changing its size.
    shadow->rectTransform()->setOffsetMin({0, -10});
    shadow->rectTransform()->setOffsetMax({0, -10});
    Text* text = uistyle::MakeLabel("Text", title, "", 150, uistyle::WHITE);
    text->setSupportRichText(true);
    text->setText(colored);
    // Both texts get the same limits, so they shrink alike and the shadow keeps its place under
    // the letters.
    for (Text* t : {shadow, text}) uistyle::FitText(t, 72, 150);
    // The title breathes gently while the menu is up.
    engine::tween::Scale(title, 1.04f, 1.3f)
        .SetEase(engine::tween::Ease::InOutSine)
        .SetLoops(-1, engine::tween::LoopType::Yoyo)
        .SetUpdate(true)
        .SetTarget(title->gameObject());
    return title;
}

}  // namespace

MenuTemplate MainMenuPrefab() {
    return uistyle::MenuPrefab<MainMenu>("MainMenu", [](MainMenu* m, Transform* root) {
        // The seats' figures, behind everything else on the menu.
        RectTransform* figures = uistyle::MakeStretched("Figures", root);
        figures->gameObject()->AddComponent<uistyle::CoverScreen>();
        auto* stage = figures->gameObject()->AddComponent<FigureStage>();
        auto* lobby = figures->gameObject()->AddComponent<LobbyFigures>();
        // LobbyFigures only decides where the figures go and what they do; without this link its
        // methods return at once.
        lobby->_stage = stage;

        lobby->_title = MakeTitle(root);

        // The party button: the game's main way in, with a dot per seat.
        Button* party =
            uistyle::MakeButton("Players234GameBtn", root, "strParty", uistyle::ORANGE, {0.5f, 0.5f}, {0, -30}, {680, 240}, 96);
        uistyle::Round(party, 0.22f);
        Transform* face = uistyle::Face(party)->transform();
        if (Text* label = uistyle::ButtonText(party)) {
            label->rectTransform()->setOffsetMin({20, 104});
            label->rectTransform()->setOffsetMax({-20, -12});
            label->setResizeTextForBestFit(true);
            label->resizeTextMinSize = 48;
            label->resizeTextMaxSize = 96;
        }
        Text* sub = uistyle::MakeLabel("PlayersText", face, "strPlayers234", 36, uistyle::WithAlpha(uistyle::WHITE, 0.92f));
        sub->rectTransform()->setOffsetMin({20, 62});
        sub->rectTransform()->setOffsetMax({-20, -128});
        for (int i = 0; i < 4; ++i) {
            // The dots stand at -78, -26, 26 and 78, evenly about the middle, with 52 - 36 = 16
            // units between neighbours.
            Image* dot = uistyle::MakePanel("Seat" + std::to_string(i + 1), face, uistyle::SEATS[i], {0.5f, 0},
                                            {-78.0f + 52.0f * static_cast<float>(i), 34}, {36, 36}, 4.0f);
            uistyle::Round(dot, 0.5f);
            // The dot must not take the press, which belongs to the button under it.
            dot->raycastTarget = false;
        }
        m->_players234GameBtn = party;

        m->_player1GameBtn =
            uistyle::MakeButton("Player1GameBtn", root, "strOnePlayer", uistyle::PURPLE, {0.5f, 0.5f}, {0, -265}, {500, 124}, 50);
        uistyle::Round(m->_player1GameBtn, 0.3f);
        // Keeps the label's left part free for the icon placed there next.
        if (Text* label = uistyle::ButtonText(m->_player1GameBtn)) label->rectTransform()->setOffsetMin({70, 0});
        uistyle::MakeIcon("Icon", uistyle::Face(m->_player1GameBtn)->transform(), menuicons::Person(), {0, 0.5f}, {70, 0}, {64, 64});

        m->_skinsBtn = uistyle::MakeIconButton("SkinsBtn", root, "strSkins", menuicons::Shirt(), uistyle::SEATS[1], {0, 0}, {150, 125});
        spinlayout::OpenSpinButton(root, {0, 0}, {360, 125}, {190, 170});
        m->_shopBtn = uistyle::MakeIconButton("ShopBtn", root, "strShop", menuicons::Bag(), uistyle::SEATS[2], {1, 0}, {-360, 125});
        m->_settingsBtn = uistyle::MakeIconButton("SettingsBtn", root, "strSettings", menuicons::Gear(), uistyle::PURPLE, {1, 0}, {-150, 125});
        PhonesPanel* phones = PhonesPanel::Make(root);
        // The link stays null when there is no card or its transform is not a RectTransform, and
        // the row of figures then uses the full width.
        if (phones->_card) lobby->_avoid = dynamic_cast<RectTransform*>(phones->_card->transform());
        // LobbyFigures::Arrange does nothing until the title, party, one-player and bottom-row
        // links are all set, so dropping one of these would leave the figures unplaced.
        lobby->_party = party->rectTransform();
        lobby->_onePlayer = m->_player1GameBtn->rectTransform();
        // The skins button stands for the whole bottom row: its top edge sets the floor the
        // figures stand on.
        lobby->_bottomButton = m->_skinsBtn->rectTransform();
    });
}

}  // namespace mainmenus
