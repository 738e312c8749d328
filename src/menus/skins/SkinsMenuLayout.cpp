/*
 * Builds the players' skins menu in code and hands it out as templates. SkinsMenuPrefab makes the
 * back button, the title, the seat panel and the list, and stores the parts in the fields of
 * SkinsMenu that its Start and ShowStart work with. ColoredSkinCellPrefab serves twice, as the
 * list's cell template and as the base of the add tile. Where a part has two shapes,
 * ShapeLayout::Add takes the landscape placement first and the portrait one second, each as lower
 * anchor, position, size delta, upper anchor and pivot.
 */
#include "menus/skins/SkinsMenuLayout.h"

#include "menus/core/MenuStyle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "menus/customizeskin/CustomizeSkinMenuLayout.h"
#include "menus/selectskin/SelectSkinMenuLayout.h"
#include "menus/skins/ColoredSkinCell.h"
#include "menus/skins/PlayerBorder.h"
#include "menus/skins/ScrollSkins.h"
#include "menus/skins/SeatIds.h"
#include "menus/skins/SelectedSkinCell.h"
#include "menus/skins/SkinsLook.h"
#include "menus/skins/SkinsMenu.h"
#include "shared/ui/ShapeLayout.h"
#include "skins/GrayscaleButton.h"

using namespace engine::ui;
using engine::Color;
using engine::Transform;
using engine::Vector2;

namespace skinslayout {

namespace {

constexpr Vector2 CELL_SIZE{220, 250};
constexpr float SEATS_WIDTH = 560;
constexpr Vector2 SEAT_SIZE{236, 262};
constexpr float TOP = skinslook::TITLE_ROW;
constexpr float PORTRAIT_PANEL_HEIGHT = 600;
constexpr float PORTRAIT_TOP = 270;  // under the back button and the title's row

Image* FaceOf(engine::Component* c) {
    Transform* f = c ? c->transform()->Find("Face") : nullptr;
    return f ? f->gameObject()->GetComponent<Image>() : nullptr;
}

// One seat's tile: a frame in the seat's colour around the skin's icon and name, with the seat's
// number in a chip of its colour.
SelectedSkinCell* MakeSeatTile(Transform* parent, int seat, Vector2 position) {
    // One id ties the tile together: the cell and the chip both get it, and SkinsMenu writes the
    // chosen skin under it in the player record.
    const std::string id(skinsmenu::SEAT_IDS[seat]);
    RectTransform* rt = uistyle::MakeRect("Seat" + std::to_string(seat + 1), parent, {0.5f, 0.5f}, position, SEAT_SIZE);
    auto* hit = rt->gameObject()->AddComponent<Image>();
    // Fully transparent, it takes the taps for the whole tile, as the border, card, icon and chip
    // switch their raycast target off.
    hit->setColor({0, 0, 0, 0});
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->pressedScale = 0.95f;
    RectTransform* face = uistyle::MakeStretched("Face", rt);
    Image* border = UIFactory::CreateImage("Border", face, uistyle::SEATS[seat]);
    border->setCornerRoundness(0.14f);
    border->raycastTarget = false;
    border->rectTransform()->StretchToParent();
    Image* card = UIFactory::CreateImage("Card", face, uistyle::CARD);
    card->setCornerRoundness(0.12f);
    card->raycastTarget = false;
    card->rectTransform()->StretchToParent();
    // The card is 9 units smaller on each side, which leaves the border visible as a frame: 236 x
    // 262 outside, 218 x 244 inside.
    uistyle::SetInsets(card->rectTransform(), 9, 9, 9, 9);
    button->targetGraphic = card;

    RectTransform* iconRt = uistyle::MakeRect("Icon", card->transform(), {0.5f, 1}, {0, -92}, {170, 170});
    auto* icon = iconRt->gameObject()->AddComponent<RawImage>();
    icon->raycastTarget = false;
    Text* name = uistyle::MakeLabel("NameText", card->transform(), "", 28, uistyle::TEXT_DARK);
    uistyle::SetInsets(name->rectTransform(), 10, 6, 10, SEAT_SIZE.y - 62);
    name->setResizeTextForBestFit(true);
    name->resizeTextMinSize = 16;
    name->resizeTextMaxSize = 28;

    Image* chip = UIFactory::CreateImage("SeatChip", face, Color::white());
    chip->setCornerRoundness(0.5f);
    chip->raycastTarget = false;
    chip->rectTransform()->SetAnchors({0, 1}, {0, 1});
    chip->rectTransform()->setSizeDelta({58, 58});
    // The chip's centre sits 14 units in from the top left corner; at 58 across it reaches 15
    // units past the tile's edges.
    chip->rectTransform()->setAnchoredPosition({14, -14});
    chip->gameObject()->AddComponent<PlayerBorder>()->_playerId = id;
    Text* number = uistyle::MakeLabel("Number", chip->transform(), "", 34, uistyle::WHITE);
    number->setText(std::to_string(seat + 1));

    auto* cell = rt->gameObject()->AddComponent<SelectedSkinCell>();
    cell->_playerId = id;
    cell->_borderImage = border;
    cell->_iconImage = icon;
    cell->_nameText = name;
    skinslook::AddTileAnimator(rt->gameObject());
    return cell;
}

void MakeSeats(SkinsMenu* m, Transform* root) {
    // In landscape the panel stretches with the screen, 36 units off the bottom and TOP off the
    // top: the height gives up 36 + TOP and the centre moves by half their difference. In portrait
    // it is a fixed 600 tall, 36 from the bottom, with 40 free on each side.
    RectTransform* prt = uistyle::MakeSidePanel("SeatsPanel", root, SEATS_WIDTH, TOP);
    // Landscape: a column at the left; portrait: a band along the bottom, the seats at its left,
    // the hint and the buttons at its right.
    uistyle::ShapeLayout::Add(prt, {{0, 0}, {40, (36 - TOP) * 0.5f}, {SEATS_WIDTH, -(36 + TOP)}, {0, 1}, {0, 0.5f}},
                              {{0, 0}, {0, 36}, {-80, PORTRAIT_PANEL_HEIGHT}, {1, 0}, {0.5f, 0}});
    // Two rows of seats at the top; the hint and the buttons at the bottom (the panel is about
    // 760 units tall on the widest screens).
    RectTransform* grid = uistyle::MakeRect("Seats", prt, {0.5f, 1}, {0, -292}, {520, 544});
    // Centred 292 below the panel's top in landscape, the 544 tall grid ends at 564. On a 760 tall
    // panel that leaves 196, enough for the hint, whose top is at 130 + 44 = 174.
    uistyle::ShapeLayout::Add(grid, {{0.5f, 1}, {0, -292}, {520, 544}}, {{0, 0.5f}, {290, 0}, {520, 544}});
    // Offsets from the grid's centre in seat order, left to right and then down. Tiles of 236 x
    // 262 leave gaps of 24 and 20, and the two rows fill the height exactly: 262 + 20 + 262 = 544.
    const Vector2 at[4] = {{-130, 141}, {130, 141}, {-130, -141}, {130, -141}};
    for (int i = 0; i < 4; ++i) m->_playersCells.push_back(MakeSeatTile(grid, i, at[i]));

    Text* hint = uistyle::MakeLabel("HintText", prt, "strSkinsHint", 28, {1, 1, 1, 0.85f}, TextAnchor::MiddleCenter, false, false);
    hint->rectTransform()->SetAnchors({0, 0}, {1, 0});
    hint->rectTransform()->setPivot({0.5f, 0});
    hint->rectTransform()->setSizeDelta({-40, 44});
    hint->rectTransform()->setAnchoredPosition({0, 130});
    uistyle::ShapeLayout::Add(hint->rectTransform(), {{0, 0}, {0, 130}, {-40, 44}, {1, 0}},
                              {{0.58f, 0}, {0, 400}, {-40, 110}, {1, 0}});
    hint->setResizeTextForBestFit(true);
    hint->resizeTextMinSize = 18;
    hint->resizeTextMaxSize = 28;

    m->_editBtn = skinslook::MakeIconButton("EditBtn", prt, "strEdit", skinslook::PencilIcon(), {0, 0}, {140, 70}, {240, 96}, 38);
    m->_deleteBtn = skinslook::MakeIconButton("DeleteBtn", prt, "strDelete", skinslook::TrashIcon(), {1, 0}, {-140, 70}, {240, 96}, 38);
    // In portrait both buttons are centred at 0.79 of the width, the middle of the band from 0.58
    // to 1 that the hint spans, one above the other with 44 units between them.
    uistyle::ShapeLayout::Add(m->_editBtn->rectTransform(), {{0, 0}, {140, 70}, {240, 96}}, {{0.79f, 0}, {0, 250}, {240, 96}});
    uistyle::ShapeLayout::Add(m->_deleteBtn->rectTransform(), {{1, 0}, {-140, 70}, {240, 96}}, {{0.79f, 0}, {0, 110}, {240, 96}});
    // SkinsMenu::SetUsable looks for this component on the button and enables it while the button
    // cannot be used.
    for (Button* b : {m->_editBtn, m->_deleteBtn}) b->gameObject()->AddComponent<GrayscaleButton>()->_isGrayscale = true;
}

void MakeList(SkinsMenu* m, Transform* root) {
    RectTransform* window = uistyle::MakeStretched("ScrollSkins", root);
    window->setOffsetMin({40 + SEATS_WIDTH + 40, 0});
    window->setOffsetMax({-30, -TOP + 14});
    // The margins are turned into a centre and a size. Landscape leaves 640 at the left, 30 at the
    // right, 36 below and TOP - 14 above: the centre shifts by (640 - 30) / 2 = 305 and the width
    // shrinks by 670. Portrait leaves 40 at the sides, 270 above and 36 + 600 + 24 = 660 below,
    // which puts the list 24 above the seat panel.
    uistyle::ShapeLayout::Add(window, {{0, 0}, {(SEATS_WIDTH + 80 - 30) * 0.5f, (36 - TOP + 14) * 0.5f}, {-(SEATS_WIDTH + 110), -(36 + TOP - 14)}, {1, 1}},
                              {{0, 0}, {0, (36 + PORTRAIT_PANEL_HEIGHT + 24 - PORTRAIT_TOP) * 0.5f},
                               {-80, -(36 + PORTRAIT_PANEL_HEIGHT + 24 + PORTRAIT_TOP)}, {1, 1}});
    const uistyle::ScrollList scrolling = uistyle::MakeScrollList(window);
    ScrollRect* scroll = scrolling.scroll;
    RectTransform* content = scrolling.content;
    auto* list = window->gameObject()->AddComponent<ScrollSkins>();
    list->_scrollRect = scroll;
    list->_cellPrefab = ColoredSkinCellPrefab();

    // The add tile: the same card with a plus instead of an icon.
    engine::GameObject* add = ColoredSkinCellPrefab().Instantiate(content);
    add->setName("AddCell");
    auto* addCell = add->GetComponent<ColoredSkinCell>();
    if (addCell->_iconImage) addCell->_iconImage->gameObject()->SetActive(false);
    if (addCell->_nameText) {
        addCell->_nameText->setText("");
        auto* view = addCell->_nameText->gameObject()->AddComponent<org::quorvel::framework::LocalizedTextView>();
        view->_txt = addCell->_nameText;
        view->_toUpper = true;
        view->_localKey = "strNewSkin";
    }
    if (Image* face = FaceOf(addCell)) {
        face->setColor(uistyle::ORANGE);
        uistyle::MakeIcon("Plus", face->transform(), skinslook::PlusIcon(), {0.5f, 1}, {0, -100}, {110, 110});
    }
    if (addCell->_nameText) addCell->_nameText->setColor(uistyle::WHITE);
    list->_cellAdd = addCell;
    m->_scrollSkins = list;
}

}  // namespace

engine::Prefab ColoredSkinCellPrefab() {
    return engine::Prefab("ColoredSkinCell", [](Transform* parent) {
        Image* card = uistyle::MakePanel("ColoredSkinCell", parent, uistyle::CARD, {0, 1}, {0, 0}, CELL_SIZE, 10.0f);
        card->rectTransform()->setPivot({0, 0});
        card->setCornerRoundness(0.12f);
        // The panel must bring a Face child with an Image, since the button's target, the icon,
        // the name and the triangle all hang on it.
        Image* face = FaceOf(card);
        face->setCornerRoundness(0.12f);
        auto* button = card->gameObject()->AddComponent<Button>();
        button->targetGraphic = face;
        button->pressedScale = 0.95f;
        auto* cell = card->gameObject()->AddComponent<ColoredSkinCell>();

        // The chosen tile's outline.
        Image* outline = UIFactory::CreateImage("SelectedOutline", card->transform(), uistyle::ORANGE);
        outline->setCornerRoundness(0.12f);
        outline->raycastTarget = false;
        outline->rectTransform()->StretchToParent();
        // Negative insets push the outline 9 units beyond the card on each side, 238 x 268 in all,
        // and as first sibling it lies behind the face, so just the rim shows.
        uistyle::SetInsets(outline->rectTransform(), -9, -9, -9, -9);
        outline->transform()->SetAsFirstSibling();
        outline->gameObject()->SetActive(false);

        RectTransform* iconRt = uistyle::MakeRect("Icon", face->transform(), {0.5f, 1}, {0, -100}, {180, 180});
        auto* icon = iconRt->gameObject()->AddComponent<RawImage>();
        icon->raycastTarget = false;
        cell->_iconImage = icon;
        Text* name = uistyle::MakeLabel("NameText", face->transform(), "", 26, uistyle::TEXT_DARK);
        uistyle::SetInsets(name->rectTransform(), 10, 8, 10, CELL_SIZE.y - 62);
        name->setResizeTextForBestFit(true);
        name->resizeTextMinSize = 16;
        name->resizeTextMaxSize = 26;
        cell->_nameText = name;
        Image* triangle = UIFactory::CreateImage("Triangle", face->transform(), uistyle::SEATS[0]);
        triangle->setSprite(skinslook::CornerTriangle());
        triangle->raycastTarget = false;
        triangle->rectTransform()->SetAnchors({1, 1}, {1, 1});
        triangle->rectTransform()->setPivot({1, 1});
        triangle->rectTransform()->setSizeDelta({64, 64});
        triangle->rectTransform()->setAnchoredPosition({0, 0});
        triangle->gameObject()->SetActive(false);
        cell->_triangleImage = triangle;
        skinslook::AddTileAnimator(card->gameObject());
        return card->gameObject();
    });
}

MenuTemplate SkinsMenuPrefab() {
    return uistyle::MenuPrefab<SkinsMenu>("SkinsMenu", [](SkinsMenu* m, Transform* root) {
        m->_closeBtn = skinslook::MakeBackButton(root);
        skinslook::MakeTitle(root, "strSkins");
        MakeSeats(m, root);
        MakeList(m, root);
    });
}

void AddSkinsMenus(MenusData& data) {
    // Appends without looking for existing entries, so a second call on the same catalogue would
    // list the menus twice.
    data.MenusPrefabs.push_back(SkinsMenuPrefab());
    data.MenusPrefabs.push_back(selectskinlayout::SelectSkinMenuPrefab());
    data.MenusPrefabs.push_back(customizeskinlayout::CustomizeSkinMenuPrefab());
}

}  // namespace skinslayout
