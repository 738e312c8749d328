#include "menus/core/CoreMenus.h"

#include "menus/core/MenuAnimations.h"
#include "menus/core/MenuStyle.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/localization/LocalizedTextView.h"
#include "menus/popups/FastAlertMenu.h"
#include "menus/popups/PopupYesNo.h"
#include "menus/resources/CoinsMenu.h"
#include "menus/resources/FlyCoin.h"
#include "menus/resources/ResourceIconView.h"

using namespace engine::ui;
using engine::Vector2;

namespace coremenus {

namespace {

// One counter pill of the bar: dark rounded pill, icon overhanging its left end, number.
Text* MakeCounter(const std::string& name, engine::Transform* parent, const std::string& resourceId, Vector2 position,
                  Image*& icon) {
    Image* pill = uistyle::MakePanel(name + "Pill", parent, uistyle::PILL, {1, 1}, position, {300, 92}, 0.0f);
    pill->setCornerRoundness(0.5f);
    if (auto* f = pill->transform()->Find("Face")) f->gameObject()->GetComponent<Image>()->setCornerRoundness(0.5f);
    pill->raycastTarget = false;
    ResourceIconView* view =
        uistyle::MakeResourceIcon(name + "IconImage", pill->transform(), resourceId, {0, 0.5f}, {18, 4}, {108, 108});
    icon = view->GetComponent<Image>();
    Text* t = uistyle::MakeLabel(name + "Text", pill->transform(), "", 48, uistyle::WHITE, TextAnchor::MiddleCenter);
    t->setText("0");
    auto* rt = t->rectTransform();
    rt->setOffsetMin({80, 4});
    rt->setOffsetMax({-20, 0});
    return t;
}

}  // namespace

MenuTemplate CoinsMenuPrefab() {
    return uistyle::MenuPrefab<CoinsMenu>(
        "CoinsMenu",
        [](CoinsMenu* m, engine::Transform* root) {
            m->_gemsText = MakeCounter("Gems", root, "gem", {-220, -70}, m->_gemIconImage);
            m->_coinsText = MakeCounter("Coins", root, "coin", {-565, -70}, m->_coinIconImage);
            m->_coinIconImage->gameObject()->setName("CoinIconImage");
            m->_gemIconImage->gameObject()->setName("GemIconImage");
            // The shop button: a round orange "+" at the right of the gems.
            m->_shopBtn = uistyle::MakeButton("CoinsShopBtn", root, "", uistyle::ORANGE, {1, 1}, {-62, -70}, {84, 84}, 60);
            if (auto* f = m->_shopBtn->transform()->Find("Face/Label")) f->gameObject()->GetComponent<Text>()->setText("+");
            m->_shopBtn->gameObject()->GetComponent<Image>()->setCornerRoundness(0.5f);
            if (auto* f = m->_shopBtn->transform()->Find("Face")) f->gameObject()->GetComponent<Image>()->setCornerRoundness(0.5f);
            m->_flyCoinPrefab = FlyCoinPrefab();
            // Only the bar's own pieces take taps; the rest of the screen stays free.
        },
        {1, 1});
}

engine::Prefab FlyCoinPrefab() {
    return engine::Prefab("FlyCoin", [](engine::Transform* parent) {
        RectTransform* rt = uistyle::MakeRect("FlyCoin", parent, {0.5f, 0.5f}, {0, 0}, {84, 84});
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->raycastTarget = false;
        rt->gameObject()->AddComponent<ResourceIconView>();
        rt->gameObject()->AddComponent<FlyCoin>();
        return rt->gameObject();
    });
}

MenuTemplate FastAlertMenuPrefab() {
    return uistyle::MenuPrefab<FastAlertMenu>("FastAlertMenu", [](FastAlertMenu* m, engine::Transform* root) {
        // A light veil sets the message apart from the buttons under it; it lets taps through, as the
        // message closes by itself.
        uistyle::MakeDim(root, {0.06f, 0.05f, 0.16f, 0.55f})->raycastTarget = false;
        // Its own light card with a soft shadow, so it never reads as one of the menu's buttons.
        Image* shadow = uistyle::MakePanel("Shadow", root, {0.02f, 0.02f, 0.08f, 0.30f}, {0.5f, 0.5f}, {0, -18},
                                           {1010, 340}, 0.0f);
        shadow->raycastTarget = false;
        Image* panel = uistyle::MakePanel("Panel", root, uistyle::CARD, {0.5f, 0.5f}, {0, -10}, {1000, 330}, 10.0f);
        panel->raycastTarget = false;
        auto* accent = uistyle::MakeRect("Accent", panel->transform(), {0.5f, 1}, {0, -40}, {160, 14})
                           ->gameObject()->AddComponent<Image>();
        accent->setColor(uistyle::ORANGE);
        accent->setCornerRoundness(0.5f);
        accent->raycastTarget = false;
        Text* t = uistyle::MakeLabel("LocalizedText", panel->transform(), "", 54, uistyle::TEXT_DARK);
        t->rectTransform()->setOffsetMin({60, 30});
        t->rectTransform()->setOffsetMax({-60, -50});
        t->setResizeTextForBestFit(true);
        t->resizeTextMinSize = 28;
        t->resizeTextMaxSize = 54;
        auto* view = t->gameObject()->AddComponent<org::quorvel::framework::LocalizedTextView>();
        view->_txt = t;
        view->_toUpper = true;
        m->_localizedText = view;
        // The alert stays up for its show animation, which holds the message long enough to read.
        if (auto* a = m->GetComponent<engine::Animator>()) a->setRuntimeAnimatorController(menuanim::AlertController());
    });
}

MenuTemplate PopupYesNoPrefab() {
    return uistyle::MenuPrefab<PopupYesNo>("PopupYesNo", [](PopupYesNo* m, engine::Transform* root) {
        uistyle::MakeDim(root);
        Image* panel = uistyle::MakePanel("Panel", root, uistyle::WHITE, {0.5f, 0.5f}, {0, 0}, {980, 560}, 12.0f);
        engine::Transform* face = panel->transform()->Find("Face");
        // A violet header strip with a coloured dot per seat, so the popup reads as the game's.
        Text* title = uistyle::MakeLabel("TitleText", face, "", 56, uistyle::TEXT_DARK, TextAnchor::MiddleCenter);
        title->rectTransform()->setOffsetMin({60, 200});
        title->rectTransform()->setOffsetMax({-60, -60});
        title->setResizeTextForBestFit(true);
        title->resizeTextMinSize = 30;
        title->resizeTextMaxSize = 60;
        m->_titleText = title;
        m->_yesBtn = uistyle::MakeButton("YesBtn", face, "strYes", uistyle::ORANGE, {0.5f, 0}, {-215, 120}, {380, 130});
        m->_noBtn = uistyle::MakeButton("NoBtn", face, "strNo", uistyle::PURPLE, {0.5f, 0}, {215, 120}, {380, 130});
    });
}

}  // namespace coremenus
