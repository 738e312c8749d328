/*
 * Builds the mini-game card in code: the prefab's function creates the node tree under the given
 * parent and returns its root. On the way it adds the MiniGameCell and MiniGameCellTournament
 * components and stores in them the nodes they change later. Title, picture and states are left
 * for MiniGameCell::Refresh and the badge's handlers to fill in. The picture's alternatives and
 * the control chips sit inside the clipped, greyable frame, while the title and the badge stay
 * outside it.
 */
#include <cmath>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/core/MenuIcons.h"
#include "menus/core/MenuStyle.h"
#include "menus/resources/ResourceSprites.h"
#include "menus/select/MiniGameCell.h"
#include "menus/select/MiniGameCellTournament.h"
#include "menus/select/SelectMiniGameLayout.h"

using namespace engine::ui;
using engine::Color;
using engine::Component;
using engine::Transform;
using engine::Vector2;

namespace mainmenus {

namespace {

// The list measures a clone of the card, so this size decides how many columns fit.
constexpr Vector2 CELL_SIZE{290, 280};
constexpr Color UNPICKED{0.23f, 0.20f, 0.45f, 1};  // the tournament badge of a game not picked

// The list's stand-in picture for a game with a scene but no rendered picture yet: a round arena
// floor with the four seats on it.
std::shared_ptr<engine::Sprite> ArenaPlaceholder() {
    // The static is painted on the first call, and the cards share that sprite.
    static auto sprite = ResourceSprites::Paint(
        "arena",
        [](float u, float v) {
            // An ellipse centred on (0, -0.1): the value is negative inside, 0 on the rim, as at
            // (0.95, -0.1), and positive outside.
            const float floor = std::hypot(u / 0.95f, (v + 0.1f) / 0.55f) - 1.0f;
            return floor * 0.5f;
        },
        [](float u, float v, float) {
            const float px[4] = {-0.45f, 0.45f, -0.2f, 0.25f}, py[4] = {0.05f, 0.05f, -0.32f, -0.3f};
            // Scaling y by 1.4 flattens the seats like the floor: they reach 0.13 to each side,
            // but only about 0.093 up and down.
            for (int i = 0; i < 4; ++i)
                if (std::hypot(u - px[i], (v - py[i]) * 1.4f) < 0.13f) return uistyle::SEATS[i];
            const float ring = std::hypot(u / 0.95f, (v + 0.1f) / 0.55f);
            return ring > 0.86f ? Color{0.78f, 0.74f, 0.95f, 1} : Color{0.9f, 0.88f, 1.0f, 1};
        });
    return sprite;
}

}  // namespace

engine::Prefab MiniGameCellPrefab() {
    return engine::Prefab("MiniGameCell", [](Transform* parent) {
        Image* card = uistyle::MakePanel("MiniGameCell", parent, uistyle::CARD, {0, 1}, {0, 0}, CELL_SIZE, 10.0f);
        RectTransform* rt = card->rectTransform();
        // RefreshCells computes a cell's lower edge, so the pivot has to be the lower-left corner;
        // with a top pivot the card would hang one height too low.
        rt->setPivot({0, 0});
        uistyle::Round(card, 0.12f);
        auto* cell = card->gameObject()->AddComponent<MiniGameCell>();
        auto* button = card->gameObject()->AddComponent<Button>();
        button->targetGraphic = uistyle::Face(card);
        button->pressedScale = 0.95f;
        Transform* face = uistyle::Face(card)->transform();

        // The picture window, greyed for games that cannot be played yet.
        Image* frame = UIFactory::CreateImage("Preview", face, {0.86f, 0.84f, 0.98f, 1});
        frame->setCornerRoundness(0.1f);
        // Off here and on the other decorations, so that taps reach the card's button.
        frame->raycastTarget = false;
        frame->rectTransform()->StretchToParent();
        uistyle::SetInsets(frame->rectTransform(), 12, 84, 12, 12);
        frame->gameObject()->AddComponent<RectMask2D>();
        cell->_grayscaleEffect = frame->gameObject()->AddComponent<UIEffect>();

        RectTransform* noPreview = uistyle::MakeStretched("NoPreviewGO", frame->transform());
        uistyle::MakeIcon("Arena", noPreview, ArenaPlaceholder(), {0.5f, 0.5f}, {0, 0}, {250, 170});
        cell->_noPreviewGO = noPreview->gameObject();
        RectTransform* unknown = uistyle::MakeStretched("UnknownPreviewGO", frame->transform());
        uistyle::MakeIcon("Icon", unknown, menuicons::Question(), {0.5f, 0.5f}, {0, 0}, {110, 110}, uistyle::VIOLET);
        cell->_unknownPreviewGO = unknown->gameObject();
        Image* picture = UIFactory::CreateImage("PreviewImage", frame->transform(), uistyle::WHITE);
        picture->rectTransform()->StretchToParent();
        picture->raycastTarget = false;
        cell->_previewImage = picture;

        Text* title = uistyle::MakeLabel("TitleText", face, "", 34, uistyle::TEXT_DARK, TextAnchor::MiddleLeft);
        // On a face as high as the card, insets of 8 and 280 - 88 = 192 leave the title a band 80
        // high.
        uistyle::SetInsets(title->rectTransform(), 18, 8, 14, CELL_SIZE.y - 88);
        title->setResizeTextForBestFit(true);
        title->resizeTextMinSize = 20;
        title->resizeTextMaxSize = 34;
        cell->_titleText = title;

        // The control the game is played with, in the picture's corner (greyed with it).
        auto control = [&](const char* name, std::shared_ptr<engine::Sprite> icon) {
            Image* chip = UIFactory::CreateImage(name, frame->transform(), uistyle::ORANGE);
            chip->setCornerRoundness(0.5f);
            chip->raycastTarget = false;
            auto* crt = chip->rectTransform();
            // Anchored to the lower-right corner: with a centred pivot, 36 less half of 56 leaves
            // 8 units to the frame's edges.
            crt->SetAnchors({1, 0}, {1, 0});
            crt->setSizeDelta({56, 56});
            crt->setAnchoredPosition({-36, 36});
            uistyle::MakeIcon("Icon", crt, std::move(icon), {0.5f, 0.5f}, {0, 0}, {36, 36});
            return chip->gameObject();
        };
        cell->_controls = {{UserControlType::JOYSTICK, control("JoystickControl", menuicons::Joystick())},
                           {UserControlType::TAP_BUTTON, control("TapControl", menuicons::Tap())}};

        // The tournament badge at the card's upper-right corner.
        RectTransform* badge = uistyle::MakeRect("Tournament", card->transform(), {1, 1}, {-30, -30}, {76, 76});
        // With a centred pivot the 76-unit badge reaches 38 - 30 = 8 units past the card's corner,
        // so it cannot be a child of the clipped frame.
        auto* tournament = badge->gameObject()->AddComponent<MiniGameCellTournament>();
        Image* shadow = UIFactory::CreateImage("Shadow", badge, {0.1f, 0.06f, 0.25f, 0.35f});
        shadow->setCornerRoundness(0.5f);
        shadow->rectTransform()->StretchToParent();
        shadow->rectTransform()->setAnchoredPosition({0, -5});
        shadow->raycastTarget = false;
        Image* bg = UIFactory::CreateImage("BgImage", badge, uistyle::WHITE);
        bg->setCornerRoundness(0.5f);
        bg->rectTransform()->StretchToParent();
        bg->raycastTarget = false;
        // Not picked: an empty ring on a dark disc, like an unticked box; picked: an orange disc
        // with the game's place in the order.
        Image* none = UIFactory::CreateImage("NoneImage", badge, uistyle::WHITE);
        none->setCornerRoundness(0.5f);
        auto* nrt = none->rectTransform();
        nrt->StretchToParent();
        uistyle::SetInsets(nrt, 14, 14, 14, 14);
        none->raycastTarget = false;
        // A child of the ring, so both hide together. The white disc is 76 - 28 = 48 wide and the
        // hole 36, which leaves a ring 6 thick.
        Image* hole = UIFactory::CreateImage("Hole", none->transform(), UNPICKED);
        hole->setCornerRoundness(0.5f);
        hole->rectTransform()->StretchToParent();
        uistyle::SetInsets(hole->rectTransform(), 6, 6, 6, 6);
        hole->raycastTarget = false;
        Text* number = uistyle::MakeLabel("NumberText", badge, "", 42, uistyle::WHITE);
        tournament->_bgImage = bg;
        tournament->_noneImage = none->gameObject();
        tournament->_numberText = number;
        tournament->_selectedColor = uistyle::ORANGE;
        // The same colour as the hole, which is what makes the unpicked ring look open.
        tournament->_unselectedColor = UNPICKED;
        cell->_tournament = tournament;
        // MakeView looks for the cell view on this root object, so MiniGameCell has to sit on it.
        return card->gameObject();
    });
}

}  // namespace mainmenus
