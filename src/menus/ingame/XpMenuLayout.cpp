// The experience bar of the menu scene and its level-up popup.
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/core/CoreMenus.h"
#include "menus/core/MenuStyle.h"
#include "menus/ingame/InGameMenus.h"
#include "menus/ingame/IncLevelMenu.h"
#include "menus/ingame/XpMenu.h"
#include "menus/resources/ResourceIconView.h"
#include "shared/ui/ShapeLayout.h"

using namespace engine::ui;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace ingame {

// Builds the bar and hands XpMenu the parts it drives: the fill, the star, the level text and the
// icon template. The texts and fill made here are starting values that ShowStart replaces.
MenuTemplate XpMenuPrefab() {
    return uistyle::MenuPrefab<XpMenu>("XpMenu", [](XpMenu* m, engine::Transform* root) {
        // A dark pill with the fill bar, the level star overhanging its left end.
        Image* pill = uistyle::MakePanel("XpPill", root, uistyle::PILL, {0, 1}, {250, -70}, {330, 92}, 0.0f);
        uistyle::Round(pill, 0.5f);
        pill->raycastTarget = false;
        // A portrait screen has no room beside the coin bar: the bar takes the row below it, at the
        // right, clear of the back button.
        uistyle::ShapeLayout::Add(pill->rectTransform(), {{0, 1}, {250, -70}, {330, 92}}, {{1, 1}, {-205, -190}, {330, 92}});
        // The track spans 70 to 300 of the pill's 330 units. The star below, 124 wide around x 14,
        // reaches from -48 to 76, so it covers the track's left end and leaves no gap.
        RectTransform* track = uistyle::MakeRect("Track", pill->transform(), {0, 0.5f}, {185, 0}, {230, 34});
        auto* trackImg = track->gameObject()->AddComponent<Image>();
        trackImg->setColor(Color{1, 1, 1, 0.18f});
        trackImg->setCornerRoundness(0.5f);
        trackImg->raycastTarget = false;
        auto* fill = UIFactory::CreateImage("ProgressImage", track, uistyle::VIOLET, 0.0f);
        fill->setColor(Color{0.55f, 0.86f, 0.35f, 1});
        // The image covers the whole track and is revealed by its fill amount from the left, so
        // XpMenu::SetFill changes one number and no sizes.
        fill->rectTransform()->StretchToParent();
        fill->setType(Image::Type::Filled);
        fill->setFillMethod(Image::FillMethod::Horizontal);
        fill->setFillOrigin(0);
        fill->setCornerRoundness(0.5f);
        fill->setFillAmount(0.0f);
        fill->raycastTarget = false;
        m->_progressImage = fill;

        ResourceIconView* star = uistyle::MakeResourceIcon("XpIconImage", pill->transform(), "xp", {0, 0.5f}, {14, 2}, {124, 124});
        // This image is also the target of the flying icons, so moving the star moves where they
        // land.
        m->_xpIconImage = star->GetComponent<Image>();
        Text* level = UIFactory::CreateText("LevelText", star->transform(), "1", 46, uistyle::WHITE, TextAnchor::MiddleCenter,
                                            FontStyle::Bold);
        level->rectTransform()->StretchToParent();
        // Lowering the bottom edge by 4 moves the centred number down by 2, towards the star's
        // visual middle.
        level->rectTransform()->setOffsetMin({0, -4});
        level->raycastTarget = false;
        m->_levelText = level;
        // XpMenu::FlyXp looks for a FlyCoin on the root object of this template and gives up on
        // the flight without one.
        m->_flyCoinPrefab = coremenus::FlyCoinPrefab();
        m->_fakeTestTransform = uistyle::MakeRect("FakeTest", root, {0.5f, 0.5f}, {0, 0}, {10, 10});
    }, {0.0f, 1.0f});
}

// Builds the level-up popup that XpMenu::Refresh shows, and hands IncLevelMenu its level text,
// multiplier text and close button.
MenuTemplate IncLevelMenuPrefab() {
    return uistyle::MenuPrefab<IncLevelMenu>("IncLevelMenu", [](IncLevelMenu* m, engine::Transform* root) {
        m->_needHideOtherMenus = false;
        // The dim is made before the panel so that it lies beneath it.
        uistyle::MakeDim(root);
        Image* panel = uistyle::MakePanel("Panel", root, uistyle::WHITE, {0.5f, 0.5f}, {0, -10}, {820, 700}, 12.0f);
        // The content hangs from the panel's child named Face, not from the panel itself, whose
        // lower edge shows under the face. The name has to match the one MakePanel gives.
        engine::Transform* face = panel->transform()->Find("Face");
        // Centred on the face's top edge, the 140-high ribbon stands half above it.
        Image* ribbon = uistyle::MakePanel("Ribbon", face, uistyle::ORANGE, {0.5f, 1}, {0, 0}, {600, 140}, 8.0f);
        uistyle::MakeLabel("Title", ribbon->transform()->Find("Face"), "strLevelUp", uistyle::TITLE_SIZE);
        ResourceIconView* star = uistyle::MakeResourceIcon("Star", face, "xp", {0.5f, 0.5f}, {0, 40}, {280, 280});
        Text* level = UIFactory::CreateText("LevelText", star->transform(), "1", 110, uistyle::WHITE, TextAnchor::MiddleCenter,
                                            FontStyle::Bold);
        level->rectTransform()->StretchToParent();
        level->rectTransform()->setOffsetMin({0, -8});
        // Overflow keeps a level of several large digits on one line instead of wrapping it inside
        // the star.
        level->setHorizontalOverflow(HorizontalWrapMode::Overflow);
        level->raycastTarget = false;
        m->_levelText = level;
        Text* multiplier = uistyle::MakeLabel("CoinsMultiplierText", face, "strCoinsMultiplier", uistyle::BODY_SIZE,
                                              uistyle::TEXT_DARK, TextAnchor::MiddleCenter, true, false);
        multiplier->rectTransform()->SetAnchors({0, 0}, {1, 0});
        // Stretched between the side anchors, a width of -80 leaves a margin of 40 on each side.
        // The line stands from 170 to 230 above the bottom, just clear of the button, which ends
        // at 161.
        multiplier->rectTransform()->setSizeDelta({-80, 60});
        multiplier->rectTransform()->setAnchoredPosition({0, 200});
        m->_coinsMultiplierText = multiplier;
        m->_closeBtn = uistyle::MakeButton("CloseBtn", face, "strOk", uistyle::ORANGE, {0.5f, 0}, {0, 96}, {420, 130});
    });
}

}  // namespace ingame
