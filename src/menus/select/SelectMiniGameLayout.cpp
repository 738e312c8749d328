/*
 * Builds the two mini-game selection screens in code: a back button and title, the player-count
 * panel and the scrolling list of cards. One template serves both screens; its helpers hang their
 * parts on the root and fill the pointers of the components they add, such as
 * SelectCountPlayersView and ScrollMiniGames. ShapeLayout::Add takes the landscape placement first
 * and the portrait one second. Where a rect was already placed by hand, the landscape one restates
 * that placement, so the two must be changed together.
 */
#include "menus/select/SelectMiniGameLayout.h"

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/core/MenuIcons.h"
#include "menus/core/MenuStyle.h"
#include "menus/select/ScrollMiniGames.h"
#include "menus/select/SelectCountPlayersView.h"
#include "menus/select/SelectMiniGameMenu.h"
#include "menus/select/TournamentButtonsMenu.h"
#include "shared/party/SeatControls.h"
#include "shared/ui/ShapeLayout.h"

using namespace engine::ui;
using engine::Color;
using engine::Component;
using engine::Transform;
using engine::Vector2;

namespace mainmenus {

namespace {

constexpr float PANEL_WIDTH = 460;
constexpr float HEADER_HEIGHT = 180;
constexpr float PORTRAIT_PANEL_HEIGHT = 430;

// A chip per player count: white, or the selected colour for the chosen count.
Button* CountButton(Transform* parent, int count, float x) {
    // In portrait the anchor moves from the panel's middle (0.5) to the middle of its left half
    // (0.25); the x offset stays, so the chips keep their spacing.
    RectTransform* rt = uistyle::MakeRect("PlayersButton" + std::to_string(count), parent, {0.5f, 1}, {x, -128}, {92, 92});
    uistyle::ShapeLayout::Add(rt, {{0.5f, 1}, {x, -128}, {92, 92}}, {{0.25f, 1}, {x, -128}, {92, 92}});
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->setCornerRoundness(0.3f);
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    Text* t = uistyle::MakeLabel("Label", rt, "", 56, uistyle::TEXT_DARK);
    t->setText(std::to_string(count));
    return b;
}

// Builds the controller on the first call and returns the same one afterwards, so both menus share
// it. The clips address children by name, so their paths must match the button names given in
// MakeTournamentButtons.
std::shared_ptr<engine::AnimatorController> TournamentButtonsController() {
    static auto controller = [] {
        // Length of a switch between the buttons. On the way in the scale overshoots: 0.6 at 0,
        // 1.08 at 0.154 (0.22 * 0.7), 1 at 0.22. On the way out it goes 1, 0.7, 0.6.
        const float t = 0.22f;
        auto pop = [t](const char* path, bool in) {
            return std::vector<std::pair<float, engine::Vector3>>{
                {0.0f, in ? engine::Vector3(0.6f, 0.6f, 1) : engine::Vector3(1, 1, 1)},
                {t * 0.7f, in ? engine::Vector3(1.08f, 1.08f, 1) : engine::Vector3(0.7f, 0.7f, 1)},
                {t, in ? engine::Vector3(1, 1, 1) : engine::Vector3(0.6f, 0.6f, 1)}};
        };
        // The resting state. The scale key is needed because the "enabled" clip leaves
        // EnabledButton at 0.6; the other two are hidden here, and "enabled" scales them afresh
        // when it shows them.
        auto idle = engine::AnimationClip::Create("idle");
        idle->SetActiveKeys("EnabledButton", {{0, true}});
        idle->SetActiveKeys("StartButton", {{0, false}});
        idle->SetActiveKeys("CancelButton", {{0, false}});
        idle->SetScaleKeys("EnabledButton", {{0, {1, 1, 1}}});
        idle->setLength(0.01f);
        auto enabled = engine::AnimationClip::Create("enabled");
        // The button stays active until t so that its shrinking can be seen; the other two are
        // active from 0 and grow over the same time.
        enabled->SetActiveKeys("EnabledButton", {{0, true}, {t, false}});
        enabled->SetScaleKeys("EnabledButton", pop("EnabledButton", false), engine::CurveInterpolation::Smooth);
        for (const char* p : {"StartButton", "CancelButton"}) {
            enabled->SetActiveKeys(p, {{0, true}});
            enabled->SetScaleKeys(p, pop(p, true), engine::CurveInterpolation::Smooth);
        }
        enabled->setLength(t);
        auto disabled = engine::AnimationClip::Create("disabled");
        disabled->SetActiveKeys("EnabledButton", {{0, true}});
        disabled->SetScaleKeys("EnabledButton", pop("EnabledButton", true), engine::CurveInterpolation::Smooth);
        for (const char* p : {"StartButton", "CancelButton"}) {
            disabled->SetActiveKeys(p, {{0, true}, {t, false}});
            disabled->SetScaleKeys(p, pop(p, false), engine::CurveInterpolation::Smooth);
        }
        disabled->setLength(t);
        auto c = std::make_shared<engine::AnimatorController>("tournamentButtons");
        c->AddState("idle", idle);
        c->AddState("enabled", enabled);
        c->AddState("disabled", disabled);
        // Each name serves as state, trigger and condition. The transitions start from any state,
        // so a trigger does not depend on which clip ran last.
        for (const char* trigger : {"idle", "enabled", "disabled"}) {
            c->AddTrigger(trigger);
            c->AddAnyStateTransition(trigger).If(trigger);
        }
        return c;
    }();
    return controller;
}

// The tournament strip at the panel's foot, centred on the right half in portrait. The animator
// sits on the same object as TournamentButtonsMenu, which looks it up with GetComponent.
void MakeTournamentButtons(Transform* panel) {
    RectTransform* rt = uistyle::MakeRect("TournamentButtons", panel, {0.5f, 0}, {0, 74}, {PANEL_WIDTH - 40, 120});
    uistyle::ShapeLayout::Add(rt, {{0.5f, 0}, {0, 74}, {PANEL_WIDTH - 40, 120}}, {{0.75f, 0}, {0, 74}, {PANEL_WIDTH - 40, 120}});
    auto* menu = rt->gameObject()->AddComponent<TournamentButtonsMenu>();
    auto* animator = rt->gameObject()->AddComponent<engine::Animator>();
    // Unscaled time keeps the buttons moving even when the game's time scale is 0.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->setRuntimeAnimatorController(TournamentButtonsController());
    const float w = PANEL_WIDTH - 40;
    menu->_enabledButton =
        uistyle::MakeButton("EnabledButton", rt, "strTournament", uistyle::PURPLE, {0.5f, 0.5f}, {0, 0}, {w, 110}, 38);
    if (Text* label = uistyle::ButtonText(menu->_enabledButton)) {
        label->rectTransform()->setOffsetMin({86, 0});
        label->rectTransform()->setOffsetMax({-16, 0});
        label->setResizeTextForBestFit(true);
        label->resizeTextMinSize = 22;
        label->resizeTextMaxSize = 38;
    }
    uistyle::MakeIcon("Icon", uistyle::Face(menu->_enabledButton)->transform(), menuicons::Trophy(), {0, 0.5f}, {52, 0}, {60, 60},
                      uistyle::COIN);
    // Start takes 0.56 of the 420 width (235.2) and cancel 0.38 (159.6), which leaves 25.2 for the
    // gaps.
    menu->_startButton = uistyle::MakeButton("StartButton", rt, "strStart", uistyle::ORANGE, {0, 0.5f},
                                             {w * 0.29f, 0}, {w * 0.56f, 110}, 40);
    menu->_cancelButton = uistyle::MakeButton("CancelButton", rt, "strCancel", uistyle::WHITE, {1, 0.5f},
                                              {-w * 0.2f, 0}, {w * 0.38f, 110}, 34, uistyle::TEXT_DARK);
    // Room round the words, whichever language they are in.
    for (Button* b : {menu->_startButton, menu->_cancelButton})
        if (Text* label = uistyle::ButtonText(b)) {
            label->rectTransform()->setOffsetMin({18, 0});
            label->rectTransform()->setOffsetMax({-18, 0});
            uistyle::FitText(label, 20, b == menu->_startButton ? 40 : 32);
        }
    // Hidden from the outset, to match the "idle" state before the animator has run.
    menu->_startButton->gameObject()->SetActive(false);
    menu->_cancelButton->gameObject()->SetActive(false);
}

// The left panel: player count, the seats' names, bots, skins and the tournament controls.
void MakeCountPlayersPanel(Transform* root) {
    // In landscape the height is the root's less 216, and moving the centre down 72 puts the foot
    // at 36 and the top 180 below the root's top, clear of the header. In portrait the band is 430
    // high, 36 above the foot, with 40 free at each side.
    RectTransform* prt = uistyle::MakeSidePanel("CountPlayersPanel", root, PANEL_WIDTH, HEADER_HEIGHT);
    // Landscape: a column at the left. Portrait: a band along the bottom, its left half for the
    // player count, its right half for the seats and bots, and the buttons along its foot.
    uistyle::ShapeLayout::Add(prt, {{0, 0}, {40, -72}, {PANEL_WIDTH, -HEADER_HEIGHT - 36}, {0, 1}, {0, 0.5f}},
                              {{0, 0}, {0, 36}, {-80, PORTRAIT_PANEL_HEIGHT}, {1, 0}, {0.5f, 0}});
    auto* view = prt->gameObject()->AddComponent<SelectCountPlayersView>();
    view->_selectedColor = uistyle::ORANGE;

    Text* header = uistyle::MakeLabel("PlayersTitle", prt, "strPlayers", 44, uistyle::WHITE);
    header->rectTransform()->SetAnchors({0, 1}, {1, 1});
    header->rectTransform()->setPivot({0.5f, 1});
    header->rectTransform()->setSizeDelta({0, 60});
    header->rectTransform()->setAnchoredPosition({0, -14});
    uistyle::ShapeLayout::Add(header->rectTransform(), {{0, 1}, {0, -14}, {0, 60}, {1, 1}}, {{0, 1}, {0, -14}, {0, 60}, {0.5f, 1}});

    // Gives x = -165, -55, 55 and 165: a step of 110 for chips 92 wide leaves gaps of 18. They are
    // pushed in order, so index i is the button for i + 1 players.
    for (int i = 0; i < 4; ++i)
        view->_playersButtons.push_back(CountButton(prt, i + 1, -165.0f + 110.0f * static_cast<float>(i)));

    // The seats, each with its colour and symbol (names come from the seats' catalogue), and the
    // bots switch: centred in the room between the count and the buttons below.
    RectTransform* seats = uistyle::MakeStretched("Seats", prt);
    // Insets of 250 below and 176 above are the same as the size -426 and offset (250 - 176) / 2 =
    // 37 used for landscape. The portrait form covers the right half, with 72 + 58 = 130 free
    // below and 72 - 58 = 14 above.
    seats->setOffsetMin({0, 250});
    seats->setOffsetMax({0, -176});
    uistyle::ShapeLayout::Add(seats, {{0, 0}, {0, 37}, {0, -426}, {1, 1}}, {{0.5f, 0}, {0, 58}, {0, -144}, {1, 1}});
    // In seat order, matching the index into uistyle::SEATS, so that a row's colour, symbol and
    // name text belong to the same seat.
    const char* ids[4] = {"player1", "player2", "player3", "player4"};
    for (int i = 0; i < 4; ++i) {
        const float y = 111.0f - 52.0f * static_cast<float>(i);
        RectTransform* row = uistyle::MakeRect("Seat" + std::to_string(i + 1), seats, {0.5f, 0.5f}, {0, y}, {PANEL_WIDTH - 60, 50});
        Image* chip = uistyle::MakePanel("Chip", row, uistyle::SEATS[i], {0, 0.5f}, {26, 0}, {50, 50}, 4.0f);
        uistyle::Round(chip, 0.5f);
        chip->raycastTarget = false;
        Text* symbol = uistyle::MakeLabel("Symbol", uistyle::Face(chip)->transform(), "", 26, uistyle::WHITE);
        symbol->setText(content::party::SeatSymbolGlyph(ids[i]));
        Text* name = uistyle::MakeLabel("PlayersNamesText" + std::to_string(i + 1), row, "", 36, uistyle::WHITE,
                                        TextAnchor::MiddleLeft);
        name->rectTransform()->setOffsetMin({72, 0});
        view->_playersNamesTexts.push_back(name);
    }
    // A child of the seats' area, so it moves along with the rows when the layout changes.
    view->_useBotsToggle = uistyle::MakeSwitchRow("UseBotsToggle", seats, "strBots", {0.5f, 0.5f}, {0, -110}, {PANEL_WIDTH - 60, 70});

    // Landscape stacks this button above the tournament strip (196 against 74). In portrait both
    // stand at 74, one centred on each half of the panel.
    view->_settingsBtn = uistyle::MakeButton("SettingsBtn", prt, "strSkins", uistyle::SEATS[1], {0.5f, 0}, {0, 196},
                                             {PANEL_WIDTH - 40, 96}, 38);
    uistyle::ShapeLayout::Add(view->_settingsBtn->rectTransform(), {{0.5f, 0}, {0, 196}, {PANEL_WIDTH - 40, 96}},
                              {{0.25f, 0}, {0, 74}, {PANEL_WIDTH - 40, 110}});
    if (Text* label = uistyle::ButtonText(view->_settingsBtn)) label->rectTransform()->setOffsetMin({70, 0});
    uistyle::MakeIcon("Icon", uistyle::Face(view->_settingsBtn)->transform(), menuicons::Shirt(), {0, 0.5f}, {64, 0}, {58, 58});

    MakeTournamentButtons(prt);
}

// The window's insets are 540 at the left (margin 40, panel 460, gap 40), 30 at the right and 166
// at the top. For insets a and b the offset is (a - b) / 2 and the size -(a + b): 540 and 30 give
// 255 and -570. In portrait the bottom inset is 36 + 430 + 24 = 490, which with 166 gives 162 and
// -656.
void MakeMiniGamesList(Transform* root) {
    RectTransform* window = uistyle::MakeStretched("ScrollMiniGames", root);
    window->setOffsetMin({40 + PANEL_WIDTH + 40, 0});
    window->setOffsetMax({-30, -HEADER_HEIGHT + 14});
    // The list ends above the screen's edge (landscape) or above the panel (portrait), so a row
    // half scrolled away is cut by the list's own edge.
    uistyle::ShapeLayout::Add(window, {{0, 0}, {(40 + PANEL_WIDTH + 40 - 30) * 0.5f, (36 - HEADER_HEIGHT + 14) * 0.5f},
                                       {-(40 + PANEL_WIDTH + 40 + 30), -(36 + HEADER_HEIGHT - 14)}, {1, 1}},
                              {{0, 0}, {0, (36 + PORTRAIT_PANEL_HEIGHT + 24 - HEADER_HEIGHT + 14) * 0.5f},
                               {-80, -(36 + PORTRAIT_PANEL_HEIGHT + 24 + HEADER_HEIGHT - 14)}, {1, 1}});
    ScrollRect* scroll = uistyle::MakeScrollList(window).scroll;
    auto* list = window->gameObject()->AddComponent<ScrollMiniGames>();
    list->_scrollRect = scroll;
    list->_cellPrefab = MiniGameCellPrefab();
    list->_minGap = 24.0f;
}

// One layout for both menus; T sets the menu type. Because m depends on T, the GetComponent call
// below needs the "template" keyword to compile.
template <class T>
MenuTemplate SelectMiniGameMenuLayout(const std::string& name) {
    return uistyle::MenuPrefab<T>(name, [](T* m, Transform* root) {
        m->_backBtn = uistyle::MakeRoundIconButton("BackBtn", root, menuicons::Back(), uistyle::WHITE, {0, 1}, {110, -92}, 124);
        if (auto* icon = m->_backBtn->transform()->Find("Face/Icon"))
            icon->gameObject()->template GetComponent<Image>()->setColor(uistyle::TEXT_DARK);
        Text* title = uistyle::MakeLabel("TitleText", root, "strSelectGame", 76, uistyle::WHITE);
        auto* trt = title->rectTransform();
        trt->SetAnchors({0, 1}, {1, 1});
        trt->setPivot({0.5f, 1});
        trt->setSizeDelta({-400, 140});
        trt->setAnchoredPosition({0, -22});
        uistyle::FitText(title, 44, 76);
        MakeCountPlayersPanel(root);
        MakeMiniGamesList(root);
    });
}

}  // namespace

MenuTemplate SelectMiniGameMenu1Prefab() { return SelectMiniGameMenuLayout<SelectMiniGameMenu1>("SelectMiniGameMenu1"); }
MenuTemplate SelectMiniGameMenu234Prefab() {
    return SelectMiniGameMenuLayout<SelectMiniGameMenu234>("SelectMiniGameMenu234");
}

}  // namespace mainmenus
