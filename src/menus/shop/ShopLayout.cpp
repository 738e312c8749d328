/*
 * Builds the shop screen as a template: ShopMenuPrefab wraps a builder that gives a ShopMenu its
 * back button, title, shop data and three cards. PackCard assembles one card and hands its text,
 * icon slots and badges to the card's ShopItem by pointer. The id given to a card is also the key
 * by which ShopMenu later finds the pack's entry. Title and cards each get a landscape and a
 * portrait placement, and the cards share one container that is scaled to fit.
 */
#include "menus/shop/ShopLayout.h"

#include "shared/ui/ShapeLayout.h"

#include <cmath>
#include <memory>
#include <string>

#include "menus/core/MenuIcons.h"
#include "menus/core/MenuStyle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/resources/ResourceIconView.h"
#include "menus/resources/ResourceSprites.h"
#include "menus/shop/Flare.h"
#include "menus/shop/RotationView.h"
#include "menus/shop/ShopData.h"
#include "menus/shop/ShopItem.h"
#include "menus/shop/ShopMenu.h"
#include "shared/ui/ShapeLayout.h"

using namespace engine::ui;
using engine::Color;
using engine::Transform;
using engine::Vector2;

namespace shoplayout {

namespace {

constexpr Vector2 CARD_SIZE{460, 620};
constexpr Color FREE_GREEN = uistyle::SEATS[2];

// Loaded on the first call and kept in a static, because the menu holds just a raw pointer to the
// data. If the load yields null, the menu logs every id as not found.
const ShopData* PackagedShop() {
    static const std::unique_ptr<ShopData> shop = ShopData::LoadDefault();
    return shop.get();
}

// Soft rays turning slowly behind a pack's icons.
std::shared_ptr<engine::Sprite> Rays() {
    static auto sprite = ResourceSprites::Paint(
        "shopRays",
        [](float u, float v) {
            const float r = std::hypot(u, v);
            const float a = std::atan2(v, u);
            // Negative means inside, so a ray lies where |sin(5a)| is under 0.45. That happens
            // around ten angles, 36 degrees apart, each ray about 10.7 degrees wide. The factor r
            // makes the value grow with the ray's width towards the rim; the max below cuts the
            // rays off at radius 0.98.
            const float ray = (std::fabs(std::sin(a * 5.0f)) - 0.45f) * r;
            return std::max(r - 0.98f, ray);
        },
        [](float u, float v, float) {
            const float r = std::hypot(u, v);
            // Opacity falls from 0.6 at the centre to 0 at the rim (0.3 at r = 0.5). Corners lie
            // beyond r = 1, where the max keeps it from going negative.
            return Color{1.0f, 0.84f, 0.42f, std::max(0.0f, 0.6f * (1.0f - r))};
        });
    return sprite;
}

// A strip at the card's foot saying how the pack is paid for.
engine::GameObject* PriceStrip(const std::string& name, Transform* card, const std::string& key, Color color,
                               std::shared_ptr<engine::Sprite> icon) {
    Image* strip = uistyle::MakePanel(name, card, color, {0.5f, 0}, {0, 70}, {CARD_SIZE.x - 60, 96}, 6.0f);
    // Strip and face both ignore the pointer, as the button to press is the card itself.
    strip->raycastTarget = false;
    Image* face = uistyle::Face(strip);
    face->raycastTarget = false;
    Text* label = uistyle::MakeLabel("Label", face->transform(), key, 44, uistyle::WHITE);
    if (icon) {
        // Moves the label's left edge in by 80 to make room for the icon; a strip without one
        // skips this.
        label->rectTransform()->setOffsetMin({80, 0});
        uistyle::MakeIcon("Icon", face->transform(), std::move(icon), {0, 0.5f}, {70, 0}, {54, 54});
    }
    return strip->gameObject();
}

// Children are added from back to front: rays first, then the icons, with the sparkles over them.
ShopItem* PackCard(Transform* parent, const std::string& id, const std::string& titleKey, float x) {
    Image* card = uistyle::MakePanel(id, parent, uistyle::CARD, {0.5f, 0.5f}, {x, -50}, CARD_SIZE, 12.0f);
    card->setCornerRoundness(0.1f);
    uistyle::Face(card)->setCornerRoundness(0.1f);
    card->gameObject()->AddComponent<CanvasGroup>();
    auto* button = card->gameObject()->AddComponent<Button>();
    button->targetGraphic = uistyle::Face(card);
    button->pressedScale = 0.95f;
    auto* item = card->gameObject()->AddComponent<ShopItem>();
    item->_id = id;
    Transform* face = uistyle::Face(card)->transform();

    Image* rays = uistyle::MakeIcon("Rays", face, Rays(), {0.5f, 0.5f}, {0, 60}, {340, 340});
    rays->gameObject()->AddComponent<RotationView>();
    Text* title = uistyle::MakeLabel("TitleText", face, titleKey, 44, uistyle::TEXT_DARK);
    auto* trt = title->rectTransform();
    trt->SetAnchors({0, 1}, {1, 1});
    trt->setPivot({0.5f, 1});
    // The anchors span the face's top edge, so the width is relative: -40 leaves a 20 unit margin
    // on each side.
    trt->setSizeDelta({-40, 70});
    trt->setAnchoredPosition({0, -24});
    title->setResizeTextForBestFit(true);
    title->resizeTextMinSize = 24;
    title->resizeTextMaxSize = 44;

    // Up to two icons side by side; one pack icon sits in the middle.
    RectTransform* icons = uistyle::MakeRect("Icons", face, {0.5f, 0.5f}, {0, 70}, {340, 170});
    // Both slots start at the centre with a stand-by coin; ShopItem's spacing sets them apart. Two
    // icons of 160 at 164 apart take 324 of the row's 340. The order of the push_back is the order
    // of the granted resources.
    for (int i = 0; i < 2; ++i) {
        ResourceIconView* icon = uistyle::MakeResourceIcon("Icon" + std::to_string(i + 1), icons, "coin", {0.5f, 0.5f},
                                                           {0, 0}, {160, 160});
        item->_icons.push_back(icon);
    }
    const Vector2 sparkles[2] = {{-120, 160}, {130, 10}};
    for (int i = 0; i < 2; ++i) {
        Image* s = uistyle::MakeIcon("Flare" + std::to_string(i + 1), face, ResourceSprites::Sparkle(), {0.5f, 0.5f},
                                     sparkles[i], {90, 90});
        s->gameObject()->AddComponent<Flare>();
    }

    Text* value = uistyle::MakeLabel("ValueText", face, "", 64, uistyle::TEXT_DARK);
    auto* vrt = value->rectTransform();
    vrt->SetAnchors({0, 0}, {1, 0});
    vrt->setPivot({0.5f, 0});
    vrt->setSizeDelta({-40, 90});
    vrt->setAnchoredPosition({0, 136});
    item->_valueText = value;

    // Both strips occupy the same place, so they cover each other unless one is hidden; the item
    // keeps a pointer to each.
    item->_rewardBadge = PriceStrip("RewardBadge", face, "strWatchVideo", uistyle::PURPLE, menuicons::Play());
    item->_freeBadge = PriceStrip("FreeBadge", face, "strFree", FREE_GREEN, nullptr);
    return item;
}

}  // namespace

MenuTemplate ShopMenuPrefab() {
    return uistyle::MenuPrefab<ShopMenu>("ShopMenu", [](ShopMenu* m, Transform* root) {
        Button* back = uistyle::MakeRoundIconButton("CloseBtn", root, menuicons::Back(), uistyle::WHITE, {0, 1}, {110, -92}, 124, uistyle::TEXT_DARK);
        m->_closeBtn = back;
        Text* title = uistyle::MakeLabel("TitleText", root, "strShop", uistyle::TITLE_SIZE, uistyle::WHITE,
                                         TextAnchor::MiddleLeft);
        auto* trt = title->rectTransform();
        // With the pivot at the left, the landscape width of -(210 + COIN_BAR_ROOM) puts the right
        // end exactly COIN_BAR_ROOM short of the screen's edge.
        trt->setPivot({0, 1});
        uistyle::FitText(title, 56, uistyle::TITLE_SIZE);
        // Beside the back button up to the coin bar; portrait: the title under the coin bar, two
        // packs side by side over the third.
        uistyle::ShapeLayout::Add(trt, {{0, 1}, {210, -22}, {-(210 + uistyle::COIN_BAR_ROOM), 140}, {1, 1}},
                                  {{0, 1}, {60, -150}, {960, 140}});

        // Must be set before the menu's SetData runs, which looks up every pack in it.
        m->_shopData = PackagedShop();
        RectTransform* cards = uistyle::MakeStretched("Cards", root);
        // Scaled down to fit between the title and the screen's foot on a narrow screen.
        uistyle::FitRegion::Add(cards, {1560, 720}, {{0, 0}, {1, 1}, {40, 36}, {-40, -170}},
                                {{0, 0}, {1, 1}, {40, 36}, {-40, -280}}, {1000, 1320});
        // The order matters: the loop below places cards by index. In landscape the centres are
        // 520 apart, so the row is 1040 + 460 = 1500 wide and fits the 1560 region.
        m->_items = {PackCard(cards, "coins_pack", "strPackCoins", -520), PackCard(cards, "gems_pack", "strPackGems", 0),
                     PackCard(cards, "video_pack", "strPackVideo", 520)};
        // Two cards above, one below: 980 wide, and from 620 down to -660, so 1280 tall inside the
        // 1000 by 1320 region. The rows are 40 apart.
        const Vector2 portrait[3] = {{-260, 310}, {260, 310}, {0, -350}};
        for (int i = 0; i < 3; ++i)
            uistyle::ShapeLayout::Add(m->_items[i]->GetComponent<RectTransform>(),
                                      {{0.5f, 0.5f}, {-520.0f + 520.0f * static_cast<float>(i), 0}, CARD_SIZE},
                                      {{0.5f, 0.5f}, portrait[i], CARD_SIZE});
    });
}

}  // namespace shoplayout
