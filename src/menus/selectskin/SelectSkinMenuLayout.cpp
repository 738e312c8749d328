/*
 * Builds the base-skin menu and the prefab of its list tile. SelectSkinMenuPrefab makes the back
 * button and title, then the preview side and the list, and each step stores its widgets in the
 * menu's authored pointers. In landscape the preview is a column at the left with the list beside
 * it; in portrait the list takes the lower 0.42 of the height and the preview the rest. The tile
 * prefab is handed to the list, and SkinCell later fills in its icon, name, price and lock state.
 */
#include "menus/selectskin/SelectSkinMenuLayout.h"

#include "shared/ui/ShapeLayout.h"

#include "menus/core/MenuStyle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/resources/ResourceIconView.h"
#include "menus/selectskin/ScrollDefaultSkins.h"
#include "menus/selectskin/SelectSkinMenu.h"
#include "menus/selectskin/SkinCell.h"
#include "menus/skins/SkinsLook.h"
#include "skins/preview/Object3DPreview.h"

using namespace engine::ui;
using engine::Transform;
using engine::Vector2;

namespace selectskinlayout {

namespace {

constexpr Vector2 CELL_SIZE{240, 290};
constexpr float PREVIEW_WIDTH = 700;
constexpr float TOP = skinslook::TITLE_ROW;
constexpr float PORTRAIT_TOP = 280;     // under the back button and the title's row
constexpr float PORTRAIT_SPLIT = 0.42f;  // the list below this share of the height, the preview above

// Finds the "Face" child that carries a widget's visible image; null when the component or that
// child is absent.
Image* FaceOf(engine::Component* c) {
    Transform* f = c ? c->transform()->Find("Face") : nullptr;
    return f ? f->gameObject()->GetComponent<Image>() : nullptr;
}

// The first size given to FitRegion, 700 by 1080 - TOP - 36, is the landscape region on a root
// 1080 high: 40 to 740 across, from 36 above the foot to TOP below the top. In portrait the region
// starts at PORTRAIT_SPLIT and keeps 40 free at each side.
void MakePreviewSide(SelectSkinMenu* m, Transform* root) {
    RectTransform* prt = uistyle::MakeSidePanel("PreviewPanel", root, PREVIEW_WIDTH, TOP);
    // Landscape: the left column; portrait: the upper part, over the list.
    uistyle::FitRegion::Add(prt, {PREVIEW_WIDTH, 1080 - TOP - 36},
                            {{0, 0}, {0, 1}, {40, 36}, {40 + PREVIEW_WIDTH, -TOP}},
                            {{0, PORTRAIT_SPLIT}, {1, 1}, {40, 0}, {-40, -PORTRAIT_TOP}});
    m->_object3DPreview = skinslook::MakePreview(prt, {0.5f, 1}, {0, -330}, 620);

    // Select and buy have the same place and size; SelectSkinMenu::OnSelectedCell shows one or the
    // other by lock state.
    m->_selectBtn = uistyle::MakeButton("SelectBtn", prt, "strSelect", uistyle::ORANGE, {0.5f, 0}, {0, 90}, {460, 120}, 54);
    m->_buyBtn = uistyle::MakeButton("BuyBtn", prt, "strBuy", uistyle::ORANGE, {0.5f, 0}, {0, 90}, {460, 120}, 50);
    Transform* face = m->_buyBtn->transform()->Find("Face");
    // Keeps the word out of the right-hand 200, where the price pill, 190 wide, is placed.
    if (auto* label = static_cast<RectTransform*>(face->Find("Label"))) label->setOffsetMax({-200, 0});
    RectTransform* price = uistyle::MakeRect("Price", face, {1, 0.5f}, {-110, 0}, {190, 84});
    Image* pill = UIFactory::CreateImage("Bg", price, {0, 0, 0, 0.18f});
    pill->setCornerRoundness(0.5f);
    pill->raycastTarget = false;
    pill->rectTransform()->StretchToParent();
    m->_priceText = uistyle::MakeLabel("PriceText", price, "", 46, uistyle::WHITE, TextAnchor::MiddleRight);
    uistyle::SetInsets(m->_priceText->rectTransform(), 8, 0, 76, 0);
    m->_priceResourceIconView = uistyle::MakeResourceIcon("PriceIcon", price, "coin", {1, 0.5f}, {-40, 0}, {58, 58});
    // Hidden until a locked skin is chosen, so that it does not cover the select button at first.
    m->_buyBtn->gameObject()->SetActive(false);
}

// The left inset is 780 (margin 40, preview 700, gap 40) and the right one 30, which as offset and
// size is (780 - 30) / 2 = 375 and -810. In portrait the size -56 and offset 8 leave 28 + 8 = 36
// below and 28 - 8 = 20 under the split, so the list keeps clear of the preview.
void MakeList(SelectSkinMenu* m, Transform* root) {
    RectTransform* window = uistyle::MakeStretched("ScrollDefaultSkins", root);
    window->setOffsetMin({40 + PREVIEW_WIDTH + 40, 0});
    window->setOffsetMax({-30, -TOP + 14});
    uistyle::ShapeLayout::Add(window, {{0, 0}, {(PREVIEW_WIDTH + 80 - 30) * 0.5f, (36 - TOP + 14) * 0.5f}, {-(PREVIEW_WIDTH + 110), -(36 + TOP - 14)}, {1, 1}},
                              {{0, 0}, {0, 8}, {-80, -56}, {1, PORTRAIT_SPLIT}});
    ScrollRect* scroll = uistyle::MakeScrollList(window).scroll;
    auto* list = window->gameObject()->AddComponent<ScrollDefaultSkins>();
    list->_scrollRect = scroll;
    list->_cellPrefab = SkinCellPrefab();
    m->_scrollDefaultSkins = list;
}

}  // namespace

// The function builds a complete tile under the parent it is given. The tap button sits on the
// card but uses the face as its target graphic.
engine::Prefab SkinCellPrefab() {
    return engine::Prefab("SkinCell", [](Transform* parent) {
        Image* card = uistyle::MakePanel("SkinCell", parent, uistyle::CARD, {0, 1}, {0, 0}, CELL_SIZE, 10.0f);
        card->rectTransform()->setPivot({0, 0});
        card->setCornerRoundness(0.12f);
        Image* face = FaceOf(card);
        face->setCornerRoundness(0.12f);
        auto* button = card->gameObject()->AddComponent<Button>();
        button->targetGraphic = face;
        button->pressedScale = 0.95f;
        auto* cell = card->gameObject()->AddComponent<SkinCell>();

        Image* outline = UIFactory::CreateImage("SelectedOutline", card->transform(), uistyle::ORANGE);
        outline->setCornerRoundness(0.12f);
        outline->raycastTarget = false;
        outline->rectTransform()->StretchToParent();
        // Negative insets push the outline 9 beyond each edge of the card.
        uistyle::SetInsets(outline->rectTransform(), -9, -9, -9, -9);
        // First among the siblings, so it is drawn behind the face and just its rim shows.
        outline->transform()->SetAsFirstSibling();
        outline->gameObject()->SetActive(false);

        // Greys the whole tile while the skin is locked.
        cell->_bgGrayscaleEffect = face->gameObject()->AddComponent<UIEffect>();
        // Off until SkinCell::Refresh finds the skin locked.
        cell->_bgGrayscaleEffect->setEnabled(false);
        cell->_iconImage = uistyle::MakeIcon("Icon", face->transform(), nullptr, {0.5f, 1}, {0, -108}, {196, 196});
        cell->_nameText = uistyle::MakeLabel("NameText", face->transform(), "", 30, uistyle::TEXT_DARK);
        // CELL_SIZE.y - 66 is 224, which leaves the name a low band under the icon and the price
        // tag.
        uistyle::SetInsets(cell->_nameText->rectTransform(), 10, 10, 10, CELL_SIZE.y - 66);

        // The price tag across the icon's foot, with a lock.
        Image* tag = UIFactory::CreateImage("PriceBg", card->transform(), uistyle::INDIGO);
        tag->setCornerRoundness(0.5f);
        tag->raycastTarget = false;
        tag->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
        tag->rectTransform()->setSizeDelta({190, 60});
        tag->rectTransform()->setAnchoredPosition({0, 96});
        uistyle::MakeIcon("Lock", tag->transform(), skinslook::LockIcon(), {0, 0.5f}, {32, 0}, {34, 34});
        cell->_priceValueText = uistyle::MakeLabel("PriceText", tag->transform(), "", 34, uistyle::WHITE);
        // Of the tag's 190 width, 50 is kept for the lock and 56 for the currency icon, leaving 84
        // for the number.
        uistyle::SetInsets(cell->_priceValueText->rectTransform(), 50, 0, 56, 0);
        cell->_priceIconImage = uistyle::MakeIcon("PriceIcon", tag->transform(), nullptr, {1, 0.5f}, {-32, 0}, {40, 40});
        // SkinCell shows or hides the whole tag through this image's object, and the lock, number
        // and icon go with it as its children.
        cell->_priceBgImage = tag;
        skinslook::AddTileAnimator(card->gameObject());
        return card->gameObject();
    });
}

MenuTemplate SelectSkinMenuPrefab() {
    return uistyle::MenuPrefab<SelectSkinMenu>("SelectSkinMenu", [](SelectSkinMenu* m, Transform* root) {
        m->_closeBtn = skinslook::MakeBackButton(root);
        skinslook::MakeTitle(root, "strChooseSkin");
        MakePreviewSide(m, root);
        MakeList(m, root);
    });
}

}  // namespace selectskinlayout
