/*
 * Builds the object trees of the skin-colouring menu and of one colour slot, and hands the parts
 * the menu must reach to it through its authored fields. The menu's builder sets the preview in
 * one region and stacks the name field, slot row, picker and swatches in another. Those parts
 * stand at fixed offsets from the editing panel's top, so a change in one part's height has to be
 * carried through to the offsets below it. The slot is only a template here: the row instantiates
 * it later, once per colour.
 */
#include "menus/customizeskin/CustomizeSkinMenuLayout.h"

#include "shared/ui/ShapeLayout.h"

#include "menus/core/MenuStyle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/customizeskin/ColorCell.h"
#include "menus/customizeskin/CustomizeSkinMenu.h"
#include "menus/customizeskin/ScrollColors.h"
#include "menus/skins/SkinsLook.h"
#include "skins/preview/Object3DPreview.h"

using namespace engine::ui;
using engine::Color;
using engine::Transform;
using engine::Vector2;

namespace customizeskinlayout {

namespace {

// Also sets the height of the row's window: 130 down, 170 + 20 high, so it ends at 320, just above
// the picker at 330. A cell taller than 180 would run into the picker unless the offsets in
// MakePicker move too.
constexpr Vector2 CELL_SIZE{150, 170};
constexpr float PREVIEW_WIDTH = 640;
constexpr float TOP = skinslook::TITLE_ROW;
// The size the editing panel's fixed offsets are drawn for. The swatches reach 490 + 460 = 950
// across and 330 + 336 = 666 down, which leaves the lowest part for the save button.
constexpr Vector2 EDIT_SIZE{1000, 800};
constexpr float PREVIEW_SHARE = 0.36f;  // of a landscape screen's width
constexpr float PORTRAIT_TOP = 280;      // under the back button and the title's row
constexpr float PORTRAIT_SPLIT = 0.55f;  // the editing panel below this share of the height

// Quick colours beside the picker: the seats' four, then bright and soft tones, white and ink.
const Color SWATCHES[12] = {
    uistyle::SEATS[0], uistyle::SEATS[1], uistyle::SEATS[2], uistyle::SEATS[3],
    uistyle::ORANGE,   uistyle::PURPLE,   {0.96f, 0.45f, 0.75f, 1}, {0.24f, 0.88f, 0.88f, 1},
    {0.96f, 0.86f, 0.78f, 1}, {0.55f, 0.36f, 0.22f, 1}, uistyle::WHITE, {0.16f, 0.15f, 0.22f, 1},
};

// The preview goes to the menu's field, while the panel and hint are only scenery. The height
// given to FitRegion is what a 1080 high screen leaves between the title row and the lower margin
// of 36.
void MakePreviewSide(CustomizeSkinMenu* m, Transform* root) {
    RectTransform* prt = uistyle::MakeSidePanel("PreviewPanel", root, PREVIEW_WIDTH, TOP);
    // Landscape: the left part; portrait: the upper part, over the editing panel.
    uistyle::FitRegion::Add(prt, {PREVIEW_WIDTH, 1080 - TOP - 36}, {{0, 0}, {PREVIEW_SHARE, 1}, {40, 36}, {0, -TOP}},
                            {{0, PORTRAIT_SPLIT}, {1, 1}, {40, 0}, {-40, -PORTRAIT_TOP}});
    m->_object3DPreview = skinslook::MakePreview(prt, {0.5f, 0.5f}, {0, 40}, 600);
    Text* hint = uistyle::MakeLabel("DragHint", prt, "strDragToTurn", 26, {1, 1, 1, 0.7f}, TextAnchor::MiddleCenter, false, false);
    // Stretched along the panel's lower edge: the width of -40 means 20 less at either side, so on
    // a 640 wide panel the hint gets 600.
    hint->rectTransform()->SetAnchors({0, 0}, {1, 0});
    hint->rectTransform()->setPivot({0.5f, 0});
    hint->rectTransform()->setSizeDelta({-40, 60});
    hint->rectTransform()->setAnchoredPosition({0, 24});
}

// Builds the field with its pivot at the top left, so that it starts exactly at the panel's corner
// and fills the first 96 units. The input component has to be given its text and placeholder by
// hand.
InputField* MakeNameField(Transform* parent) {
    RectTransform* rt = uistyle::MakeRect("NameInputField", parent, {0, 1}, {0, 0}, {620, 96});
    rt->setPivot({0, 1});
    auto* bg = rt->gameObject()->AddComponent<Image>();
    bg->setColor(uistyle::CARD);
    bg->setCornerRoundness(0.3f);
    auto* field = rt->gameObject()->AddComponent<InputField>();
    field->targetGraphic = bg;
    field->characterLimit = 16;
    Text* text = UIFactory::CreateText("Text", rt, "", 44, uistyle::TEXT_DARK, TextAnchor::MiddleLeft, FontStyle::Bold);
    text->rectTransform()->StretchToParent();
    uistyle::SetInsets(text->rectTransform(), 32, 0, 32, 0);
    // Lets taps through to the background image, which is the field's own target graphic.
    text->raycastTarget = false;
    field->textComponent = text;
    Text* placeholder = uistyle::MakeLabel("Placeholder", rt, "strSkinName", 40, {0.17f, 0.16f, 0.36f, 0.45f},
                                           TextAnchor::MiddleLeft, false, false);
    uistyle::SetInsets(placeholder->rectTransform(), 32, 0, 32, 0);
    field->placeholder = placeholder;
    return field;
}

// Makes the window and the row component but no cells; those come when ScrollColors::Init is
// called with the skin's colours.
ScrollColors* MakeColorRow(Transform* parent) {
    RectTransform* window = uistyle::MakeRect("ScrollColors", parent, {0, 1}, {0, 0}, {1060, CELL_SIZE.y + 20});
    // Replaces the fixed width given above: with anchors at both sides and a width delta of 0, the
    // window is as wide as the panel on every screen shape.
    window->SetAnchors({0, 1}, {1, 1});
    window->setPivot({0.5f, 1});
    window->setSizeDelta({0, CELL_SIZE.y + 20});
    window->setAnchoredPosition({0, -130});
    // Comes before the row component, whose Awake looks for a ScrollRect on this same object and
    // does not look again.
    uistyle::MakeScrollList(window, false);
    auto* row = window->gameObject()->AddComponent<ScrollColors>();
    // Init refuses to build anything while this template is unset.
    row->_cellPrefab = ColorCellPrefab();
    return row;
}

// Picker and swatches share one top edge at -330. The picker is 450 wide and the swatches start at
// 490, so 40 stays free between them.
void MakePicker(CustomizeSkinMenu* m, Transform* parent) {
    RectTransform* rt = uistyle::MakeRect("ColorPicker", parent, {0, 1}, {0, 0}, {450, 336});
    rt->setPivot({0, 1});
    rt->setAnchoredPosition({0, -330});
    m->_colorPickerControl = rt->gameObject()->AddComponent<ColorPicker>();

    // Four columns of quick colours, clear of the save button below on the widest screens.
    RectTransform* grid = uistyle::MakeRect("Swatches", parent, {0, 1}, {0, 0}, {460, 336});
    grid->setPivot({0, 1});
    grid->setAnchoredPosition({490, -330});
    for (int i = 0; i < 12; ++i) {
        // Index 6 falls in column 2 of row 1: x = 56 + 228 = 284 and y = -56 - 112 = -168.
        // Swatches of 96 set 114 and 112 apart leave gaps of 18 across and 16 down.
        const float x = 56.0f + 114.0f * static_cast<float>(i % 4);
        const float y = -56.0f - 112.0f * static_cast<float>(i / 4);
        RectTransform* s = uistyle::MakeRect("Swatch" + std::to_string(i + 1), grid, {0, 1}, {x, y}, {96, 96});
        auto* ring = s->gameObject()->AddComponent<Image>();
        ring->setColor({1, 1, 1, 0.9f});
        ring->setCornerRoundness(0.5f);
        Image* fill = UIFactory::CreateImage("Fill", s, SWATCHES[i]);
        fill->setCornerRoundness(0.5f);
        // The fill covers most of the ring, so it must not catch the taps meant for the ring's
        // button.
        fill->raycastTarget = false;
        fill->rectTransform()->StretchToParent();
        uistyle::SetInsets(fill->rectTransform(), 6, 6, 6, 6);
        auto* button = s->gameObject()->AddComponent<Button>();
        button->targetGraphic = ring;
        button->pressedScale = 0.9f;
        const Color c = SWATCHES[i];
        // The colour is captured as a copy, since each button needs its own. The menu is a plain
        // pointer, so the swatches must not outlive it.
        button->onClick.Add([m, c] { m->PickColor(c); });
    }
}

}  // namespace

// The builder runs anew for each instantiated cell and fills in the ColorCell's fields; the colour
// and position arrive later through ColorCell::Init.
engine::Prefab ColorCellPrefab() {
    return engine::Prefab("ColorCell", [](Transform* parent) {
        Image* card = uistyle::MakePanel("ColorCell", parent, uistyle::CARD, {0, 0.5f}, {0, 0}, CELL_SIZE, 8.0f);
        // With the pivot on the left edge, the x that ScrollColors hands out is where the cell
        // begins, so it can simply add up widths and gaps.
        card->rectTransform()->setPivot({0, 0.5f});
        // Face is the child MakePanel gives the card. It serves as the button's graphic and as the
        // parent of the swatch and the name.
        Transform* face = card->transform()->Find("Face");
        auto* button = card->gameObject()->AddComponent<Button>();
        button->targetGraphic = face->gameObject()->GetComponent<Image>();
        button->pressedScale = 0.94f;
        auto* cell = card->gameObject()->AddComponent<ColorCell>();
        cell->_rt = card->rectTransform();

        Image* marker = UIFactory::CreateImage("Selected", card->transform(), uistyle::ORANGE);
        marker->setCornerRoundness(0.2f);
        marker->raycastTarget = false;
        marker->rectTransform()->StretchToParent();
        // Negative insets push the marker 9 beyond each side: 168 x 188 round a 150 x 170 cell.
        // That still fits the 190 high window and the gap of 10 between cells.
        uistyle::SetInsets(marker->rectTransform(), -9, -9, -9, -9);
        // As first sibling it is drawn before the face, so that only its rim shows round the cell.
        marker->transform()->SetAsFirstSibling();
        cell->_selectedGO = marker->gameObject();

        Image* swatch = UIFactory::CreateImage("Swatch", face, Color::white());
        swatch->setCornerRoundness(0.5f);
        swatch->raycastTarget = false;
        swatch->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
        swatch->rectTransform()->setSizeDelta({100, 100});
        swatch->rectTransform()->setAnchoredPosition({0, -62});
        cell->_colorImage = swatch;
        cell->_nameText = uistyle::MakeLabel("NameText", face, "", 26, uistyle::TEXT_DARK);
        // The last inset is 170 - 50 = 120, which starts the name below the swatch, whose lower
        // edge lies 62 + 50 = 112 from the top.
        uistyle::SetInsets(cell->_nameText->rectTransform(), 6, 6, 6, CELL_SIZE.y - 50);
        cell->_nameText->setResizeTextForBestFit(true);
        cell->_nameText->resizeTextMinSize = 14;
        cell->_nameText->resizeTextMaxSize = 26;
        return card->gameObject();
    });
}

MenuTemplate CustomizeSkinMenuPrefab() {
    return uistyle::MenuPrefab<CustomizeSkinMenu>("CustomizeSkinMenu", [](CustomizeSkinMenu* m, Transform* root) {
        m->_closeBtn = skinslook::MakeBackButton(root);
        skinslook::MakeTitle(root, "strCustomizeSkin");
        MakePreviewSide(m, root);
        RectTransform* side = uistyle::MakeStretched("EditPanel", root);
        side->setOffsetMin({40 + PREVIEW_WIDTH + 50, 36});
        side->setOffsetMax({-40, -TOP});
        // Landscape starts 50 to the right of the line where the preview's share ends; portrait
        // takes the part below the split and leaves 20 free under the preview.
        uistyle::FitRegion::Add(side, EDIT_SIZE, {{PREVIEW_SHARE, 0}, {1, 1}, {50, 36}, {-40, -TOP}},
                                {{0, 0}, {1, PORTRAIT_SPLIT}, {40, 36}, {-40, -20}});
        m->_nameInputField = MakeNameField(side);
        m->_scrollColors = MakeColorRow(side);
        MakePicker(m, side);
        m->_saveBtn = uistyle::MakeButton("SaveBtn", side, "strSave", uistyle::ORANGE, {1, 0}, {-200, 60}, {400, 120}, 54);
    });
}

}  // namespace customizeskinlayout
