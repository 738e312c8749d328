#include "menus/champion/ChampionLayout.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "menus/champion/ChampionMenu.h"
#include "menus/champion/Confetti.h"
#include "menus/core/MenuStyle.h"
#include "menus/core/ShapeLayout.h"
#include "menus/ingame/ScreenPicture.h"
#include "menus/resources/ResourceIconView.h"

using namespace engine::ui;
using engine::Color;
using org::quorvel::framework::LocalizedTextView;

namespace champion {

MenuTemplate ChampionMenuPrefab(const ingame::PodiumStage& stage) {
    return uistyle::MenuPrefab<ChampionMenu>("ChampionMenu", [stage](ChampionMenu* m, engine::Transform* root) {
        RectTransform* pictureRt = uistyle::MakeStretched("Podium", root);
        auto* picture = pictureRt->gameObject()->AddComponent<RawImage>();
        picture->raycastTarget = true;  // taps stop here, not on the seat blocks below
        auto* screen = pictureRt->gameObject()->AddComponent<ingame::ScreenPicture>();
        screen->_camera = stage.camera;
        screen->_image = picture;
        m->_podium = stage.root.get();
        m->_podiumCamera = stage.camera.get();
        for (const auto& place : stage.places) m->_placesSpawners.push_back(place.get());
        m->_winRuntimeAnimatorController = ingame::PodiumWinController();
        m->_loseRuntimeAnimatorController = ingame::PodiumLoseController();
        m->_playerNameTMPPrefab = ingame::NameLabelPrefab();
        auto* shape = root->gameObject()->AddComponent<ShapeLayout>();

        RectTransform* confetti = uistyle::MakeStretched("Confetti", root);
        confetti->gameObject()->AddComponent<Confetti>();

        Image* ribbon = uistyle::MakePanel("Ribbon", root, uistyle::ORANGE, {0.5f, 1}, {0, -84}, {700, 128}, 10.0f);
        ribbon->raycastTarget = false;
        Text* title = uistyle::MakeLabel("Title", ribbon->transform()->Find("Face"), "", uistyle::TITLE_SIZE);
        auto* titleView = title->gameObject()->AddComponent<LocalizedTextView>();
        titleView->_txt = title;
        titleView->_toUpper = true;
        m->_titleText = titleView;
        RectTransform* nameRt = uistyle::MakeRect("ChampionName", root, {0.5f, 1}, {0, -200}, {1000, 80});
        m->_championText = uistyle::MakeShadowedText("ChampionText", nameRt, "", 64, uistyle::COIN, 5);

        // The final table.
        Image* table = uistyle::MakePanel("FinalTable", root, uistyle::PILL, {0.5f, 0.5f}, {0, 0}, {420, 380}, 0.0f);
        table->raycastTarget = false;
        for (int i = 0; i < 4; ++i) {
            RectTransform* row = uistyle::MakeRect("Row" + std::to_string(i + 1), table->transform(), {0.5f, 1},
                                                   {0, -62.0f - 84.0f * i}, {380, 76});
            Text* t = UIFactory::CreateText("RowText", row, "", 40, uistyle::WHITE, TextAnchor::MiddleLeft, FontStyle::Bold);
            t->rectTransform()->StretchToParent();
            t->setHorizontalOverflow(HorizontalWrapMode::Overflow);
            t->raycastTarget = false;
            m->_tableTexts.push_back(t);
        }
        shape->Add(table->rectTransform(), {{0, 0.5f}, {250, -10}, {420, 380}}, {{0.5f, 0}, {-230, 450}, {420, 380}});

        // The prize.
        Image* prize = uistyle::MakePanel("Prize", root, uistyle::PILL, {0.5f, 0.5f}, {0, 0}, {320, 380}, 0.0f);
        prize->raycastTarget = false;
        Text* prizeLabel = uistyle::MakeLabel("PrizeLabel", prize->transform(), "strReward", uistyle::SMALL_SIZE + 6);
        prizeLabel->rectTransform()->SetAnchors({0, 1}, {1, 1});
        prizeLabel->rectTransform()->setSizeDelta({0, 70});
        prizeLabel->rectTransform()->setAnchoredPosition({0, -40});
        uistyle::MakeResourceIcon("CoinIcon", prize->transform(), "coin", {0.5f, 0.5f}, {0, 10}, {150, 150});
        Text* coins = UIFactory::CreateText("CoinsText", prize->transform(), "0", 88, uistyle::COIN, TextAnchor::MiddleCenter,
                                            FontStyle::Bold);
        coins->rectTransform()->SetAnchors({0, 0}, {1, 0});
        coins->rectTransform()->setPivot({0.5f, 0});
        coins->rectTransform()->setSizeDelta({0, 110});
        coins->rectTransform()->setAnchoredPosition({0, 14});
        coins->setHorizontalOverflow(HorizontalWrapMode::Overflow);
        coins->raycastTarget = false;
        m->_coinsText = coins;
        shape->Add(prize->rectTransform(), {{1, 0.5f}, {-200, -10}, {320, 380}}, {{0.5f, 0}, {260, 450}, {320, 380}});

        m->_collectBtn = uistyle::MakeButton("CollectBtn", root, "strCollect", uistyle::ORANGE, {0.5f, 0}, {0, 108},
                                             {460, 136}, 52);
    });
}

}  // namespace champion
