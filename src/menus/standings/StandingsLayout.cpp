/*
 * Builds the standings screen as a tree of objects and stores its pieces in the fields that
 * StandingsMenu and SeatTile work through. StandingsMenuPrefab wraps one builder function, which
 * calls MakeTile for the four rows and KeyedLabel or Plain for the texts. Names, scores and titles
 * start empty and are filled when StandingsMenu refreshes, so mainly structure, size and colour
 * are settled here. Blocks that move with the screen's shape register two placements with
 * ShapeLayout, the first for a wide screen and the second for a tall one.
 */
#include "menus/standings/StandingsLayout.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "menus/core/MenuStyle.h"
#include "shared/ui/ShapeLayout.h"
#include "menus/standings/SeatTile.h"
#include "menus/standings/StandingsMenu.h"

using namespace engine::ui;
using engine::Color;
using engine::Vector2;
using org::quorvel::framework::LocalizedTextView;

namespace standings {

namespace {

constexpr float ROW_HEIGHT = 132;
// The step includes the row itself, so rows 132 high and 150 apart leave a gap of 18. The
// container's height is counted in steps: 4 * 150 = 600.
constexpr float ROW_STEP = 150;

// A label whose key the screen sets from code.
LocalizedTextView* KeyedLabel(const std::string& name, engine::Transform* parent, int size, Color color,
                              TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = uistyle::MakeLabel(name, parent, "", size, color, align);
    auto* view = t->gameObject()->AddComponent<LocalizedTextView>();
    // The view is tied to its Text by hand. The title's fitting below reaches the Text through
    // this field too, so it has to be set before the view is returned.
    view->_txt = t;
    view->_toUpper = true;
    return view;
}

// For numbers, symbols and ready-made strings that need no key. Overflow lets a wide value run
// past its box instead of breaking onto a second line.
Text* Plain(const std::string& name, engine::Transform* parent, int size, Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = uistyle::MakeLabel(name, parent, "", size, color, align);
    t->setHorizontalOverflow(HorizontalWrapMode::Overflow);
    return t;
}

// row is a place in the table counted from 0, not a player, and it must stay within
// uistyle::SEATS. StandingsMenu later passes whichever seat holds that place to the tile's Show,
// together with that seat's own index.
SeatTile* MakeTile(int row, engine::Transform* parent) {
    Image* panel = uistyle::MakePanel("Seat" + std::to_string(row + 1), parent, uistyle::SEATS[row], {0.5f, 0.5f}, {0, 0},
                                      {900, ROW_HEIGHT}, 8.0f);
    panel->raycastTarget = false;
    // The contents hang from the child named Face and not from the panel, which serves as the
    // edge. The lookup depends on MakePanel using exactly that name.
    engine::Transform* face = panel->transform()->Find("Face");
    auto* tile = panel->gameObject()->AddComponent<SeatTile>();
    tile->_face = uistyle::Face(panel);
    tile->_edge = panel;

    // Place in a white disc at the left, then the seat's symbol and name.
    Image* disc = uistyle::MakeRoundImage("RankDisc", face, uistyle::WHITE, {0, 0.5f}, {74, 0}, {96, 96});
    tile->_rankText = Plain("RankText", disc->transform(), 60, uistyle::TEXT_DARK);
    // Offsets are centres measured from the face's left edge. The 96 wide disc at 74 covers 26 to
    // 122, this 90 wide box at 176 covers 131 to 221, and the name begins at 230.
    RectTransform* symbol = uistyle::MakeRect("Symbol", face, {0, 0.5f}, {176, 0}, {90, 110});
    tile->_symbolText = Plain("SymbolText", symbol, 72, uistyle::TEXT_DARK);
    RectTransform* name = uistyle::MakeRect("Name", face, {0, 0.5f}, {390, 0}, {320, 110});
    tile->_nameText = KeyedLabel("NameText", name, 54, uistyle::TEXT_DARK, TextAnchor::MiddleLeft);

    // The total in a white pill at the right; this game's points pop up left of it.
    Image* pill = uistyle::MakePanel("Total", face, uistyle::WHITE, {1, 0.5f}, {-110, 0}, {180, 100}, 0.0f);
    pill->raycastTarget = false;
    uistyle::Round(pill, 0.5f);
    tile->_totalText = Plain("TotalText", pill->transform()->Find("Face"), 64, uistyle::TEXT_DARK);
    Image* gained = uistyle::MakePanel("Gained", face, uistyle::ORANGE, {1, 0.5f}, {-300, 0}, {130, 84}, 0.0f);
    gained->raycastTarget = false;
    uistyle::Round(gained, 0.5f);
    tile->_gainedText = Plain("GainedText", gained->transform()->Find("Face"), 50, uistyle::WHITE);
    tile->_gained = gained->rectTransform();
    return tile;
}

}  // namespace

MenuTemplate StandingsMenuPrefab() {
    return uistyle::MenuPrefab<StandingsMenu>("StandingsMenu", [](StandingsMenu* m, engine::Transform* root) {
        RawImage* bg = uistyle::MakeBackground(root);
        bg->raycastTarget = true;  // taps stop here, not on the seat blocks below

        Image* ribbon = uistyle::MakePanel("Ribbon", root, uistyle::ORANGE, {0.5f, 1}, {0, -84}, {720, 124}, 10.0f);
        ribbon->raycastTarget = false;
        m->_titleText = KeyedLabel("Title", ribbon->transform()->Find("Face"), uistyle::TITLE_SIZE - 12, uistyle::WHITE);
        // "Final standings" and its translations stay on one line inside the ribbon.
        m->_titleText->_txt->setHorizontalOverflow(HorizontalWrapMode::Overflow);
        // Best fit may shrink a long translation to 36, but does not grow a short one past the
        // size the label was made with.
        m->_titleText->_txt->setResizeTextForBestFit(true);
        m->_titleText->_txt->resizeTextMinSize = 36;
        m->_titleText->_txt->resizeTextMaxSize = uistyle::TITLE_SIZE - 12;
        // The 30 at either side narrows the box the fit is measured against, so a long title stops
        // short of the ribbon's ends.
        uistyle::SetInsets(m->_titleText->_txt->rectTransform(), 30, 0, 30, 0);
        RectTransform* game = uistyle::MakeRect("Game", root, {0.5f, 1}, {0, -186}, {600, 56});
        m->_gameText = KeyedLabel("GameText", game, uistyle::BODY_SIZE + 4, uistyle::WHITE);

        RectTransform* rows = uistyle::MakeRect("Rows", root, {0.5f, 0.5f}, {0, 0}, {900, 4 * ROW_STEP});
        for (int i = 0; i < 4; ++i) {
            SeatTile* tile = MakeTile(i, rows);
            auto* rt = static_cast<RectTransform*>(tile->transform());
            // Anchored to both top corners with no extra width, a row follows the container's
            // width, which is 880 or 980 depending on the screen's shape.
            rt->SetAnchors({0, 1}, {1, 1});
            rt->setSizeDelta({0, ROW_HEIGHT});
            // Measured from the container's top to the row's centre: row 0 is at -66 and row 3 at
            // -66 - 450 = -516, so the last row ends at -582, inside the 600.
            rt->setAnchoredPosition({0, -ROW_HEIGHT * 0.5f - ROW_STEP * i});
            // Order matters: Refresh puts table entry i into tile i, so the top row has to be
            // pushed first.
            m->_tiles.push_back(tile);
        }
        // Wide, the rows are centred 410 left of the middle; tall, they are centred 440 above it.
        // The card's placements below are chosen to match, so change them together.
        uistyle::ShapeLayout::Add(rows, {{0.5f, 0.5f}, {-410, 10}, {880, 4 * ROW_STEP}}, {{0.5f, 0.5f}, {0, 440}, {980, 4 * ROW_STEP}});

        // The next game's card: its name over its picture.
        Image* card = uistyle::MakePanel("NextCard", root, uistyle::CARD, {0.5f, 0.5f}, {0, 0}, {660, 560}, 8.0f);
        card->raycastTarget = false;
        engine::Transform* cardFace = card->transform()->Find("Face");
        RectTransform* label = uistyle::MakeRect("NextLabel", cardFace, {0.5f, 1}, {0, -50}, {600, 60});
        m->_nextLabel = KeyedLabel("NextLabelText", label, uistyle::BODY_SIZE, uistyle::PURPLE);
        Image* preview = uistyle::MakePanel("Preview", cardFace, uistyle::INDIGO, {0.5f, 0.5f}, {0, -6}, {584, 330}, 0.0f);
        preview->raycastTarget = false;
        Image* picture = uistyle::MakeIcon("PreviewImage", preview->transform()->Find("Face"), nullptr, {0.5f, 0.5f}, {0, 0},
                                           {576, 324});
        // The picture fills its 576 by 324 box whatever its own proportions, leaving a border of 4
        // at the sides and 3 above and below within the frame.
        picture->setPreserveAspect(false);
        m->_nextPreview = picture;
        Text* star = Plain("FinalMark", preview->transform()->Find("Face"), 230, uistyle::COIN);
        star->setText("\u2605");
        // The star shares the preview frame with the picture. Refresh switches it on only for a
        // finished tournament, when there is no next game to picture.
        m->_finalMark = star->gameObject();
        RectTransform* title = uistyle::MakeRect("NextTitle", cardFace, {0.5f, 0}, {0, 54}, {600, 80});
        m->_nextTitle = Plain("NextTitleText", title, 56, uistyle::TEXT_DARK);
        // Plain turned wrapping off; a long game name needs it back, so that best fit can use two
        // lines before shrinking towards 30.
        m->_nextTitle->setHorizontalOverflow(HorizontalWrapMode::Wrap);
        m->_nextTitle->setResizeTextForBestFit(true);
        m->_nextTitle->resizeTextMinSize = 30;
        m->_nextTitle->resizeTextMaxSize = 56;
        uistyle::ShapeLayout::Add(card->rectTransform(), {{0.5f, 0.5f}, {500, 10}, {660, 560}}, {{0.5f, 0.5f}, {0, -330}, {660, 560}});

        // Next, with the seconds left before it happens by itself; the way out beside it.
        m->_nextBtn = uistyle::MakeButton("NextBtn", root, "strNext", uistyle::ORANGE, {0.5f, 0}, {0, 0}, {440, 136}, 56);
        Image* clock = uistyle::MakeRoundImage("Countdown", m->_nextBtn->transform(), uistyle::WHITE, {1, 0.5f}, {-12, 0},
                                               {104, 104});
        m->_countdownText = Plain("CountdownText", clock->transform(), 56, uistyle::ORANGE);
        // Wide, the button shares the card's x of 500. Tall, it spans -70 to 370 and the leave
        // button -410 to -110, which leaves 40 between them.
        uistyle::ShapeLayout::Add(m->_nextBtn->rectTransform(), {{0.5f, 0}, {500, 110}, {440, 136}}, {{0.5f, 0}, {150, 130}, {440, 136}});
        m->_leaveBtn = uistyle::MakeButton("LeaveBtn", root, "strMenu", uistyle::PURPLE, {0.5f, 0}, {0, 0}, {300, 120}, 46);
        uistyle::ShapeLayout::Add(m->_leaveBtn->rectTransform(), {{0.5f, 0}, {-410, 110}, {300, 120}}, {{0.5f, 0}, {-260, 130}, {300, 120}});
    });
}

}  // namespace standings
