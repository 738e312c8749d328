/*
 * Builds the shared pieces of the screens over the podium stage. MakePodiumPicture puts a
 * full-screen raw image on the menu and lets a ScreenPicture feed it from the stage camera, then
 * gathers the stage's parts in a PodiumView, which AttachPodium copies into a screen. MakeCoinCard
 * builds the reward card and hands back its amount text for the caller to fill.
 */
#include "menus/ingame/PodiumScreen.h"

#include "shared/ui/ShapeLayout.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/core/MenuStyle.h"
#include "menus/ingame/ScreenPicture.h"
#include "menus/resources/ResourceIconView.h"

using namespace engine::ui;

namespace ingame {

PodiumView MakePodiumPicture(engine::Transform* parent, const PodiumStage& stage) {
    RectTransform* pictureRt = uistyle::MakeStretched("Podium", parent);
    pictureRt->gameObject()->AddComponent<uistyle::CoverScreen>();
    auto* picture = pictureRt->gameObject()->AddComponent<RawImage>();
    picture->raycastTarget = true;
    auto* screen = pictureRt->gameObject()->AddComponent<ScreenPicture>();
    // ScreenPicture does nothing while its camera or image is null and tries again in LateUpdate,
    // so setting both after AddComponent is early enough.
    screen->_camera = stage.camera;
    screen->_image = picture;
    PodiumView view;
    // The view takes plain pointers to the root, camera and places, so it does not keep the stage
    // alive: whoever holds the stage must outlast the screen.
    view.root = stage.root.get();
    view.camera = stage.camera.get();
    for (const auto& place : stage.places) view.places.push_back(place.get());
    view.win = PodiumWinController();
    view.lose = PodiumLoseController();
    view.nameLabel = NameLabelPrefab();
    return view;
}

Text* MakeCoinCard(const std::string& name, engine::Transform* parent, const uistyle::Placement& landscape,
                   const uistyle::Placement& portrait) {
    Image* card = uistyle::MakePanel(name, parent, uistyle::PILL, landscape.anchor, landscape.position, landscape.size, 0.0f);
    card->raycastTarget = false;
    uistyle::ShapeLayout::Add(card->rectTransform(), landscape, portrait);
    Text* label = uistyle::MakeLabel(name + "Label", card->transform(), "strReward", uistyle::SMALL_SIZE + 6);
    label->rectTransform()->SetAnchors({0, 1}, {1, 1});
    label->rectTransform()->setSizeDelta({0, 70});
    label->rectTransform()->setAnchoredPosition({0, -40});
    ResourceIconView* icon = uistyle::MakeResourceIcon("CoinIcon", card->transform(), "coin", {0.5f, 0.5f}, {0, 10}, {150, 150});
    Text* coins = UIFactory::CreateText("CoinsText", card->transform(), "0", 88, uistyle::COIN, TextAnchor::MiddleCenter,
                                        FontStyle::Bold);
    // The pivot on the lower edge makes the y of the placements below the height of the text's
    // bottom: 14 when stacked, 10 in a row.
    coins->rectTransform()->setPivot({0.5f, 0});
    coins->setHorizontalOverflow(HorizontalWrapMode::Overflow);
    coins->raycastTarget = false;
    const uistyle::Placement iconOver{{0.5f, 0.5f}, {0, 10}, {150, 150}}, amountUnder{{0, 0}, {0, 14}, {0, 110}, {1, 0}};
    // A card too short for the icon over the amount puts them side by side.
    const bool rowWhenTall = portrait.size.y < 300.0f;
    // Landscape keeps the icon above the amount. In portrait the card's own height decides: 299
    // gives the row, 300 still stacks.
    uistyle::ShapeLayout::Add(icon->GetComponent<RectTransform>(), iconOver,
                              rowWhenTall ? uistyle::Placement{{0, 0}, {80, 64}, {100, 100}} : iconOver);
    // In the row the text is 150 narrower than the card and moved 70 right, so it starts 145 from
    // the left edge, past the icon that ends at 130.
    uistyle::ShapeLayout::Add(coins->rectTransform(), amountUnder,
                              rowWhenTall ? uistyle::Placement{{0, 0}, {70, 10}, {-150, 110}, {1, 0}} : amountUnder);
    return coins;
}

}  // namespace ingame
