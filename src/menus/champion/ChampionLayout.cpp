/*
 * Builds the champion screen's widget tree and hands the parts that change to ChampionMenu's
 * members. Texts start empty here, and ChampionMenu fills them when the screen is shown. The
 * movable blocks are given two placements through ShapeLayout, the first for a wide screen and the
 * second for a tall one, so the zero positions passed at creation are placeholders.
 */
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
#include "shared/ui/ShapeLayout.h"
#include "menus/ingame/PodiumScreen.h"

using namespace engine::ui;
using engine::Color;
using org::quorvel::framework::LocalizedTextView;

namespace champion {

// The stage is captured by value, so the builder doesn't depend on the caller's object still being
// alive.
MenuTemplate ChampionMenuPrefab(const ingame::PodiumStage& stage) {
    return uistyle::MenuPrefab<ChampionMenu>("ChampionMenu", [stage](ChampionMenu* m, engine::Transform* root) {
        ingame::AttachPodium(m, ingame::MakePodiumPicture(root, stage));

        RectTransform* confetti = uistyle::MakeStretched("Confetti", root);
        confetti->gameObject()->AddComponent<Confetti>();

        // The title and the champion's name keep clear of the coin bar: beside it when the screen
        // is wide, under it when it is tall.
        Image* ribbon = uistyle::MakePanel("Ribbon", root, uistyle::ORANGE, {0, 1}, {0, 0}, {640, 128}, 10.0f);
        ribbon->raycastTarget = false;
        // The label hangs under the panel's child named Face, not the panel itself, so it relies
        // on MakePanel creating that child.
        Text* title = uistyle::MakeLabel("Title", ribbon->transform()->Find("Face"), "", uistyle::TITLE_SIZE);
        title->setHorizontalOverflow(HorizontalWrapMode::Overflow);
        // A long translation shrinks from TITLE_SIZE down to 36 to fit between the insets of 30,
        // which leave 580 of the ribbon's 640 units.
        title->setResizeTextForBestFit(true);
        title->resizeTextMinSize = 36;
        title->resizeTextMaxSize = uistyle::TITLE_SIZE;
        uistyle::SetInsets(title->rectTransform(), 30, 0, 30, 0);
        // ChampionMenu passes this view a string id, not finished text.
        auto* titleView = title->gameObject()->AddComponent<LocalizedTextView>();
        titleView->_txt = title;
        titleView->_toUpper = true;
        m->_titleText = titleView;
        uistyle::ShapeLayout::Add(ribbon->rectTransform(), {{0, 1}, {370, -88}, {640, 128}}, {{0.5f, 1}, {0, -210}, {640, 128}});
        RectTransform* nameRt = uistyle::MakeRect("ChampionName", root, {0, 1}, {0, 0}, {1000, 80});
        m->_championText = uistyle::MakeShadowedText("ChampionText", nameRt, "", 64, uistyle::COIN, 5);
        // Beside the coin bar the name gets 700 units; centred on a tall screen it may take 1000.
        uistyle::ShapeLayout::Add(nameRt, {{0, 1}, {370, -205}, {700, 80}}, {{0.5f, 1}, {0, -330}, {1000, 80}});

        // The final table.
        Image* table = uistyle::MakePanel("FinalTable", root, uistyle::PILL, {0.5f, 0.5f}, {0, 0}, {420, 380}, 0.0f);
        table->raycastTarget = false;
        for (int i = 0; i < 4; ++i) {
            // Rows are 84 apart and 76 tall: their centres lie at -62, -146, -230 and -314, so the
            // last ends at 352, inside the table's 380.
            RectTransform* row = uistyle::MakeRect("Row" + std::to_string(i + 1), table->transform(), {0.5f, 1},
                                                   {0, -62.0f - 84.0f * i}, {380, 76});
            for (const bool points : {false, true}) {
                // Both texts stretch over the whole row, one aligned left and one right. Each pass
                // adds one entry to either list, so the same index in _tableTexts and _tablePoints
                // means the same row, which ChampionMenu counts on.
                Text* t = UIFactory::CreateText(points ? "PointsText" : "RowText", row, "", 40, uistyle::WHITE,
                                                points ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft, FontStyle::Bold);
                t->rectTransform()->StretchToParent();
                t->setHorizontalOverflow(HorizontalWrapMode::Overflow);
                t->raycastTarget = false;
                (points ? m->_tablePoints : m->_tableTexts).push_back(t);
            }
        }
        // On a tall screen the table spans -440 to -20 around the middle and the prize card below
        // spans 100 to 420, so they stand side by side at the same height.
        uistyle::ShapeLayout::Add(table->rectTransform(), {{0, 0.5f}, {250, -10}, {420, 380}}, {{0.5f, 0}, {-230, 450}, {420, 380}});

        // The prize.
        m->_coinsText = ingame::MakeCoinCard("Prize", root, {{1, 0.5f}, {-200, -10}, {320, 380}}, {{0.5f, 0}, {260, 450}, {320, 380}});

        // The click listener is attached in ChampionMenu::Start.
        m->_collectBtn = uistyle::MakeButton("CollectBtn", root, "strCollect", uistyle::ORANGE, {0.5f, 0}, {0, 108},
                                             {460, 136}, 52);
    });
}

}  // namespace champion
