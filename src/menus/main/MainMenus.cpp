/*
 * Builds the main menu, the two game selection menus and the game cell in code, and gathers the
 * menu templates into one shared MenusData. The small helpers at the top make styled buttons,
 * switches and titles; the larger functions assemble panels from them and store the created
 * widgets in the fields of the view components, which then drive them. Several links go by child
 * name, such as Face/Label or the paths in the tournament animation clips, so renaming an object
 * can break a lookup elsewhere. MainMenusData is the entry point that calls the template
 * functions.
 */
#include "menus/main/MainMenus.h"

#include <cmath>
#include <string>

#include "menus/core/CoreMenus.h"
#include "menus/main/MenuIcons.h"
#include "menus/core/MenuStyle.h"
#include "shared/party/SeatControls.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "menus/main/MainMenu.h"
#include "menus/main/MiniGameCell.h"
#include "menus/main/MiniGameCellTournament.h"
#include "menus/main/ScrollMiniGames.h"
#include "menus/main/SelectCountPlayersView.h"
#include "menus/main/SelectMiniGameMenu.h"
#include "menus/main/TournamentButtonsMenu.h"
#include "menus/resources/ResourceSprites.h"
#include "menus/ingame/InGameMenus.h"

using namespace engine::ui;
using engine::Color;
using engine::Component;
using engine::Transform;
using engine::Vector2;

namespace mainmenus {

namespace {

// The cell's width and height, used for the card and again for the title's inset, so the title
// strip follows a change in height.
constexpr Vector2 CELL_SIZE{290, 280};
// The count panel's width. The game list starts at 40 + 460 + 40 = 540, so widening the panel
// narrows the list.
constexpr float PANEL_WIDTH = 460;
// The strip kept free at the top for the title and the back button; both the panel and the list
// hang below it.
constexpr float HEADER_HEIGHT = 180;
constexpr Color SEAT_BLUE = uistyle::SEATS[1];
constexpr Color SEAT_GREEN = uistyle::SEATS[2];

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Finds the label by its path under the button. It gives null for a null button, a missing child
// or a child without a Text, so most callers test the result before they style it.
Text* ButtonText(Button* b) {
    Transform* label = b ? b->transform()->Find("Face/Label") : nullptr;
    return label ? label->gameObject()->GetComponent<Text>() : nullptr;
}

Image* Face(Component* c) {
    Transform* f = c ? c->transform()->Find("Face") : nullptr;
    return f ? f->gameObject()->GetComponent<Image>() : nullptr;
}

// Rounds the object's own image, if it has one, and the face on top of it, so the two outlines
// match. The component itself must not be null, as it is used before the null check inside Face.
void Round(Component* c, float roundness) {
    if (auto* img = c->GetComponent<Image>()) img->setCornerRoundness(roundness);
    if (Image* f = Face(c)) f->setCornerRoundness(roundness);
}

// "CORNER PARTY" with each letter in a seat colour, over a soft drop shadow.
void MakeTitle(Transform* root) {
    RectTransform* title = uistyle::MakeRect("Title", root, {0.5f, 1}, {0, -265}, {1400, 180});
    // The plain words serve twice: as the shadow's text and as the source of the coloured text.
    // Colour tags take no room on screen, so both lines have the same width and stay aligned.
    std::string colored, plain = "CORNER PARTY";
    const char* hex[4] = {"#FF5A4E", "#3FA2FF", "#35D08A", "#FFC43D"};
    int seat = 0;
    for (char ch : plain) {
        if (ch == ' ') {
            colored += ' ';
            continue;
        }
        // The counter does not advance on the space, so colours run on across the words: R, the
        // sixth letter, has index 5 and takes colour 1, and P has index 6 and takes colour 2.
        colored += std::string("<color=") + hex[seat++ % 4] + ">" + ch + "</color>";
    }
    // Created before the coloured text so that it is drawn behind it.
    Text* shadow = uistyle::MakeLabel("Shadow", title, "", 150, {0.08f, 0.05f, 0.2f, 0.45f});
    shadow->setText(plain);
    shadow->rectTransform()->setOffsetMin({0, -10});
    shadow->rectTransform()->setOffsetMax({0, -10});
    Text* text = uistyle::MakeLabel("Text", title, "", 150, uistyle::WHITE);
    text->setSupportRichText(true);
    text->setText(colored);
    // The title breathes gently while the menu is up.
    engine::tween::Scale(title, 1.04f, 1.3f)
        .SetEase(engine::tween::Ease::InOutSine)
        .SetLoops(-1, engine::tween::LoopType::Yoyo)
        .SetUpdate(true)
        .SetTarget(title->gameObject());
}

// A square button with a pictogram over a small label, like the corner buttons of the main menu.
Button* IconButton(const std::string& name, Transform* parent, const std::string& key,
                   std::shared_ptr<engine::Sprite> icon, Color face, Vector2 anchor, Vector2 position,
                   Vector2 size = {190, 170}) {
    Button* b = uistyle::MakeButton(name, parent, key, face, anchor, position, size, 30);
    Round(b, 0.24f);
    if (Text* label = ButtonText(b)) {
        label->rectTransform()->setOffsetMin({6, 10});
        // Leaves the label a strip at the bottom whatever the button's height. For a face 170 high
        // the top edge comes down by 112, so the label runs from 10 to 58 and the room above is
        // left for the icon.
        label->rectTransform()->setOffsetMax({-6, -(size.y - 58)});
        label->setResizeTextForBestFit(true);
        label->resizeTextMinSize = 18;
        label->resizeTextMaxSize = 30;
    }
    uistyle::MakeIcon("Icon", Face(b)->transform(), std::move(icon), {0.5f, 1}, {0, -58}, {86, 86});
    return b;
}

// A round button with only a pictogram.
Button* RoundIconButton(const std::string& name, Transform* parent, std::shared_ptr<engine::Sprite> icon, Color face,
                        Vector2 anchor, Vector2 position, float size) {
    Button* b = uistyle::MakeButton(name, parent, "", face, anchor, position, {size, size}, 30);
    // Half the side as corner radius turns the square button into a circle.
    Round(b, 0.5f);
    uistyle::MakeIcon("Icon", Face(b)->transform(), std::move(icon), {0.5f, 0.5f}, {0, 0}, {size * 0.5f, size * 0.5f});
    return b;
}

MenuTemplate MainMenuLayout() {
    return uistyle::MenuPrefab<MainMenu>("MainMenu", [](MainMenu* m, Transform* root) {
        MakeTitle(root);

        // The party button: the game's main way in, with a dot per seat.
        Button* party =
            uistyle::MakeButton("Players234GameBtn", root, "strParty", uistyle::ORANGE, {0.5f, 0.5f}, {0, -30}, {680, 240}, 96);
        Round(party, 0.22f);
        Transform* face = Face(party)->transform();
        // The label keeps the upper part of the face; the line with the player count and the row
        // of dots share the part below. Best fit lets a longer translation shrink to 48 instead of
        // running over them.
        if (Text* label = ButtonText(party)) {
            label->rectTransform()->setOffsetMin({20, 104});
            label->rectTransform()->setOffsetMax({-20, -12});
            label->setResizeTextForBestFit(true);
            label->resizeTextMinSize = 48;
            label->resizeTextMaxSize = 96;
        }
        Text* sub = uistyle::MakeLabel("PlayersText", face, "strPlayers234", 36, WithAlpha(uistyle::WHITE, 0.92f));
        sub->rectTransform()->setOffsetMin({20, 62});
        sub->rectTransform()->setOffsetMax({-20, -128});
        for (int i = 0; i < 4; ++i) {
            // One dot per seat in the seat's own colour, 52 apart from -78 to 78, which keeps the
            // row centred on the button.
            Image* dot = uistyle::MakePanel("Seat" + std::to_string(i + 1), face, uistyle::SEATS[i], {0.5f, 0},
                                            {-78.0f + 52.0f * static_cast<float>(i), 34}, {36, 36}, 4.0f);
            Round(dot, 0.5f);
            // With this off, a press on a dot goes to the party button behind it.
            dot->raycastTarget = false;
        }
        m->_players234GameBtn = party;

        m->_player1GameBtn =
            uistyle::MakeButton("Player1GameBtn", root, "strOnePlayer", uistyle::PURPLE, {0.5f, 0.5f}, {0, -265}, {500, 124}, 50);
        Round(m->_player1GameBtn, 0.3f);
        if (Text* label = ButtonText(m->_player1GameBtn)) label->rectTransform()->setOffsetMin({70, 0});
        uistyle::MakeIcon("Icon", Face(m->_player1GameBtn)->transform(), menuicons::Person(), {0, 0.5f}, {70, 0}, {64, 64});

        m->_skinsBtn = IconButton("SkinsBtn", root, "strSkins", menuicons::Shirt(), SEAT_BLUE, {0, 0}, {150, 125});
        m->_shopBtn = IconButton("ShopBtn", root, "strShop", menuicons::Bag(), SEAT_GREEN, {1, 0}, {-360, 125});
        m->_settingsBtn = IconButton("SettingsBtn", root, "strSettings", menuicons::Gear(), uistyle::PURPLE, {1, 0}, {-150, 125});
    });
}

// A chip per player count: white, or the selected colour for the chosen count.
Button* CountButton(Transform* parent, int count, float x) {
    // The x is measured from the middle of the parent's top edge. The button starts in the image's
    // default colour; the chosen count's colour is kept in SelectCountPlayersView.
    RectTransform* rt = uistyle::MakeRect("PlayersButton" + std::to_string(count), parent, {0.5f, 1}, {x, -128}, {92, 92});
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->setCornerRoundness(0.3f);
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->targetGraphic = img;
    Text* t = uistyle::MakeLabel("Label", rt, "", 56, uistyle::TEXT_DARK);
    // The number is set as plain text, since it needs no translation.
    t->setText(std::to_string(count));
    return b;
}

// A labelled switch row: the whole row is the toggle; the knob moves right and turns green while on.
Toggle* MakeSwitchRow(const std::string& name, Transform* parent, const std::string& key, Vector2 anchor,
                      Vector2 position, Vector2 size) {
    RectTransform* row = uistyle::MakeRect(name, parent, anchor, position, size);
    auto* hit = row->gameObject()->AddComponent<Image>();
    // Fully transparent, yet still a raycast target, so a press anywhere on the row works the
    // toggle and not just one on the switch.
    hit->setColor({0, 0, 0, 0});
    Text* label = uistyle::MakeLabel("Label", row, key, 38, uistyle::WHITE, TextAnchor::MiddleLeft);
    // Ends the label 140 short of the right edge, which clears the switch of 128 and leaves a gap
    // of 12.
    label->rectTransform()->setOffsetMax({-140, 0});
    RectTransform* rt = uistyle::MakeRect("Switch", row, {1, 0.5f}, {-64, 0}, {128, 64});
    auto* track = rt->gameObject()->AddComponent<Image>();
    track->setColor({1, 1, 1, 0.25f});
    track->setCornerRoundness(0.5f);
    track->raycastTarget = false;
    // The off knob sits at the left of the track and is never moved. The on picture is created
    // after it and covers the whole track, so showing that one picture hides this knob and brings
    // its own at the right. In a track of 128 the two knobs are centred at 34 and 94.
    Image* off = UIFactory::CreateImage("Off", rt, uistyle::WHITE);
    off->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    off->rectTransform()->setSizeDelta({52, 52});
    off->rectTransform()->setAnchoredPosition({34, 0});
    off->setCornerRoundness(0.5f);
    off->raycastTarget = false;
    Image* on = UIFactory::CreateImage("On", rt, SEAT_GREEN);
    on->rectTransform()->StretchToParent();
    on->setCornerRoundness(0.5f);
    on->raycastTarget = false;
    Image* knob = UIFactory::CreateImage("Knob", on->rectTransform(), uistyle::WHITE);
    knob->rectTransform()->SetAnchors({1, 0.5f}, {1, 0.5f});
    knob->rectTransform()->setSizeDelta({52, 52});
    knob->rectTransform()->setAnchoredPosition({-34, 0});
    knob->setCornerRoundness(0.5f);
    knob->raycastTarget = false;
    auto* toggle = row->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic = track;
    // The toggle shows or hides this picture with its value; the track stays visible in both
    // states.
    toggle->graphic = on;
    return toggle;
}

std::shared_ptr<engine::AnimatorController> TournamentButtonsController() {
    // Built on the first call and then shared by all callers. Playback state belongs to each
    // Animator, so the clips and the controller must be treated as read-only after this.
    static auto controller = [] {
        const float t = 0.22f;
        // Scale keys for a button that appears or leaves. Appearing goes from 0.6 past full size
        // to 1.08 at 0.154 s and settles at 1 at 0.22 s; leaving goes from 1 through 0.7 down to
        // 0.6. Neither ends at zero, so the active keys must do the hiding.
        auto pop = [t](const char* path, bool in) {
            return std::vector<std::pair<float, engine::Vector3>>{
                {0.0f, in ? engine::Vector3(0.6f, 0.6f, 1) : engine::Vector3(1, 1, 1)},
                {t * 0.7f, in ? engine::Vector3(1.08f, 1.08f, 1) : engine::Vector3(0.7f, 0.7f, 1)},
                {t, in ? engine::Vector3(1, 1, 1) : engine::Vector3(0.6f, 0.6f, 1)}};
        };
        auto idle = engine::AnimationClip::Create("idle");
        idle->SetActiveKeys("EnabledButton", {{0, true}});
        idle->SetActiveKeys("StartButton", {{0, false}});
        idle->SetActiveKeys("CancelButton", {{0, false}});
        // Brings the button back to full size, since the enabled clip ends with it at 0.6.
        idle->SetScaleKeys("EnabledButton", {{0, {1, 1, 1}}});
        idle->setLength(0.01f);
        auto enabled = engine::AnimationClip::Create("enabled");
        // The leaving button stays active until the end of the clip, or its shrinking would not be
        // seen. The arriving buttons are active from time 0 for the same reason.
        enabled->SetActiveKeys("EnabledButton", {{0, true}, {t, false}});
        enabled->SetScaleKeys("EnabledButton", pop("EnabledButton", false), engine::CurveInterpolation::Smooth);
        for (const char* p : {"StartButton", "CancelButton"}) {
            enabled->SetActiveKeys(p, {{0, true}});
            enabled->SetScaleKeys(p, pop(p, true), engine::CurveInterpolation::Smooth);
        }
        enabled->setLength(t);
        // The mirror of the enabled clip: the tournament button pops in while start and cancel
        // shrink and are switched off at 0.22 s.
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
        // Each trigger has the name of its state, and the transition starts from any state, so a
        // quick change of mind can go from enabled to disabled without passing through idle.
        for (const char* trigger : {"idle", "enabled", "disabled"}) {
            c->AddTrigger(trigger);
            c->AddAnyStateTransition(trigger).If(trigger);
        }
        return c;
    }();
    return controller;
}

void MakeTournamentButtons(Transform* panel) {
    RectTransform* rt = uistyle::MakeRect("TournamentButtons", panel, {0.5f, 0}, {0, 74}, {PANEL_WIDTH - 40, 120});
    // The animator and the three buttons' parent are this same object, so the clips' paths are
    // just the buttons' names. They must stay EnabledButton, StartButton and CancelButton.
    auto* menu = rt->gameObject()->AddComponent<TournamentButtonsMenu>();
    auto* animator = rt->gameObject()->AddComponent<engine::Animator>();
    // Keeps the buttons moving when the game's time scale is 0.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->setRuntimeAnimatorController(TournamentButtonsController());
    const float w = PANEL_WIDTH - 40;
    menu->_enabledButton =
        uistyle::MakeButton("EnabledButton", rt, "strTournament", uistyle::PURPLE, {0.5f, 0.5f}, {0, 0}, {w, 110}, 38);
    if (Text* label = ButtonText(menu->_enabledButton)) {
        label->rectTransform()->setOffsetMin({86, 0});
        label->rectTransform()->setOffsetMax({-16, 0});
        label->setResizeTextForBestFit(true);
        label->resizeTextMinSize = 22;
        label->resizeTextMaxSize = 38;
    }
    uistyle::MakeIcon("Icon", Face(menu->_enabledButton)->transform(), menuicons::Trophy(), {0, 0.5f}, {52, 0}, {60, 60},
                      uistyle::COIN);
    // Start and cancel share the row in fractions of its width, w = 420. Measured from their
    // centres, start covers about 4 to 239 and cancel about 256 to 416, which leaves a gap of some
    // 17 units.
    menu->_startButton = uistyle::MakeButton("StartButton", rt, "strStart", uistyle::ORANGE, {0, 0.5f},
                                             {w * 0.29f, 0}, {w * 0.56f, 110}, 40);
    menu->_cancelButton = uistyle::MakeButton("CancelButton", rt, "strCancel", uistyle::WHITE, {1, 0.5f},
                                              {-w * 0.2f, 0}, {w * 0.38f, 110}, 34, uistyle::TEXT_DARK);
    // The same state as the idle clip, set by hand so that the two buttons do not show before the
    // animator has run.
    menu->_startButton->gameObject()->SetActive(false);
    menu->_cancelButton->gameObject()->SetActive(false);
}

// The left panel: player count, the seats' names, bots, skins and the tournament controls.
void MakeCountPlayersPanel(Transform* root) {
    Image* panel = UIFactory::CreateImage("CountPlayersPanel", root, uistyle::PILL);
    panel->setCornerRoundness(0.08f);
    RectTransform* prt = panel->rectTransform();
    // Anchored to the left edge over the full height, so the panel keeps its width and stretches
    // with the screen: from 40 to 500 across, 36 above the bottom and 180 below the top.
    prt->SetAnchors({0, 0}, {0, 1});
    prt->setPivot({0, 0.5f});
    prt->setOffsetMin({40, 36});
    prt->setOffsetMax({40 + PANEL_WIDTH, -HEADER_HEIGHT});
    auto* view = panel->gameObject()->AddComponent<SelectCountPlayersView>();
    view->_selectedColor = uistyle::ORANGE;

    Text* header = uistyle::MakeLabel("PlayersTitle", prt, "strPlayers", 44, uistyle::WHITE);
    header->rectTransform()->SetAnchors({0, 1}, {1, 1});
    header->rectTransform()->setPivot({0.5f, 1});
    header->rectTransform()->setSizeDelta({0, 60});
    header->rectTransform()->setAnchoredPosition({0, -14});

    // The buttons are added in counting order, so index i in the view's list stands for i + 1
    // players. They are placed at -165, -55, 55 and 165; at 92 wide that leaves 18 between them.
    for (int i = 0; i < 4; ++i)
        view->_playersButtons.push_back(CountButton(prt, i + 1, -165.0f + 110.0f * static_cast<float>(i)));

    // The seats, each with its colour and symbol (names come from the seats' catalogue), and the
    // bots switch: centred in the room between the count and the buttons below.
    RectTransform* seats = uistyle::MakeStretched("Seats", prt);
    // The bottom 250 units are kept for the skins button and the tournament row, the top 176 for
    // the header and the count buttons.
    seats->setOffsetMin({0, 250});
    seats->setOffsetMax({0, -176});
    // The order has to match uistyle::SEATS, because one index picks the id for the symbol, the
    // chip's colour and the name's place in the view.
    const char* ids[4] = {"player1", "player2", "player3", "player4"};
    for (int i = 0; i < 4; ++i) {
        // Rows 52 apart at 111, 59, 7 and -45. The last one ends at -70 and the bots switch,
        // centred at -110 and 70 high, begins at -75, so the whole block lies about evenly around
        // the middle.
        const float y = 111.0f - 52.0f * static_cast<float>(i);
        RectTransform* row = uistyle::MakeRect("Seat" + std::to_string(i + 1), seats, {0.5f, 0.5f}, {0, y}, {PANEL_WIDTH - 60, 50});
        Image* chip = uistyle::MakePanel("Chip", row, uistyle::SEATS[i], {0, 0.5f}, {26, 0}, {50, 50}, 4.0f);
        Round(chip, 0.5f);
        chip->raycastTarget = false;
        Text* symbol = uistyle::MakeLabel("Symbol", Face(chip)->transform(), "", 26, uistyle::WHITE);
        symbol->setText(content::party::SeatSymbolGlyph(ids[i]));
        Text* name = uistyle::MakeLabel("PlayersNamesText" + std::to_string(i + 1), row, "", 36, uistyle::WHITE,
                                        TextAnchor::MiddleLeft);
        name->rectTransform()->setOffsetMin({72, 0});
        // Added in seat order, as the view can tell the labels apart only by their index.
        view->_playersNamesTexts.push_back(name);
    }
    view->_useBotsToggle = MakeSwitchRow("UseBotsToggle", seats, "strBots", {0.5f, 0.5f}, {0, -110}, {PANEL_WIDTH - 60, 70});

    // Centred 196 above the panel's bottom and 96 high, it covers 148 to 244. That fits between
    // the tournament row, which reaches 134, and the seats' area, which starts at 250.
    view->_settingsBtn = uistyle::MakeButton("SettingsBtn", prt, "strSkins", SEAT_BLUE, {0.5f, 0}, {0, 196},
                                             {PANEL_WIDTH - 40, 96}, 38);
    if (Text* label = ButtonText(view->_settingsBtn)) label->rectTransform()->setOffsetMin({70, 0});
    uistyle::MakeIcon("Icon", Face(view->_settingsBtn)->transform(), menuicons::Shirt(), {0, 0.5f}, {64, 0}, {58, 58});

    MakeTournamentButtons(prt);
}

void MakeMiniGamesList(Transform* root) {
    RectTransform* window = uistyle::MakeStretched("ScrollMiniGames", root);
    window->setOffsetMin({40 + PANEL_WIDTH + 40, 0});
    // The window reaches 14 units into the header strip, which gives the tournament badges that
    // stick out of the top row of cards some room before the mask cuts them.
    window->setOffsetMax({-30, -HEADER_HEIGHT + 14});
    auto* hit = window->gameObject()->AddComponent<Image>();  // so drags between cards scroll too
    hit->setColor({0, 0, 0, 0});
    // Cells that scroll past the window's edges are clipped here; content therefore has to be a
    // child of this window.
    window->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = window->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Elastic;
    auto* content = static_cast<RectTransform*>(engine::GameObject::Create<RectTransform>("Content", window)->transform());
    // Stretched across the top with its pivot at the top-left corner, so content grows downwards
    // as it gets taller. It starts with no height of its own.
    content->SetAnchors({0, 1}, {1, 1});
    content->setPivot({0, 1});
    content->setSizeDelta({0, 0});
    content->setAnchoredPosition({0, 0});
    scroll->content = content;
    auto* list = window->gameObject()->AddComponent<ScrollMiniGames>();
    list->_scrollRect = scroll;
    // The list gets the cell as a prefab, not as finished cells, so no game card is made while
    // this menu is being built.
    list->_cellPrefab = MiniGameCellPrefab();
}

// One layout for both selection menus. T only has to be a menu with a _backBtn field; the name is
// passed in because a template cannot take it from the type.
template <class T>
MenuTemplate SelectMiniGameMenuLayout(const std::string& name) {
    return uistyle::MenuPrefab<T>(name, [](T* m, Transform* root) {
        m->_backBtn = RoundIconButton("BackBtn", root, menuicons::Back(), uistyle::WHITE, {0, 1}, {110, -92}, 124);
        // The icon is recoloured because the button's face is white and a light pictogram would
        // not stand out on it.
        if (auto* icon = m->_backBtn->transform()->Find("Face/Icon"))
            icon->gameObject()->template GetComponent<Image>()->setColor(uistyle::TEXT_DARK);
        Text* title = uistyle::MakeLabel("TitleText", root, "strSelectGame", 76, uistyle::WHITE);
        auto* trt = title->rectTransform();
        trt->SetAnchors({0, 1}, {1, 1});
        trt->setPivot({0.5f, 1});
        // Stretched across the screen less 400, so 200 stay free at each side. The back button,
        // centred at 110 and 124 wide, ends at 172 and does not touch the title.
        trt->setSizeDelta({-400, 140});
        trt->setAnchoredPosition({0, -22});
        MakeCountPlayersPanel(root);
        MakeMiniGamesList(root);
    });
}

// The list's stand-in picture for a game with a scene but no rendered picture yet: a round arena
// floor with the four seats on it.
std::shared_ptr<engine::Sprite> ArenaPlaceholder() {
    // Painted once and shared by all cells, as the picture does not depend on the game.
    static auto sprite = ResourceSprites::Paint(
        "arena",
        [](float u, float v) {
            // An ellipse centred at (0, -0.1): the value is -1 at the centre, 0 on the edge and
            // positive outside, which gives the painter the floor's outline.
            const float floor = std::hypot(u / 0.95f, (v + 0.1f) / 0.55f) - 1.0f;
            return floor * 0.5f;
        },
        [](float u, float v, float) {
            const float px[4] = {-0.45f, 0.45f, -0.2f, 0.25f}, py[4] = {0.05f, 0.05f, -0.32f, -0.3f};
            // The seats are tested before the floor, so they lie on top of it. The factor 1.4
            // flattens each dot to match the tilted floor: 0.13 to either side but only about 0.09
            // up and down.
            for (int i = 0; i < 4; ++i)
                if (std::hypot(u - px[i], (v - py[i]) * 1.4f) < 0.13f) return uistyle::SEATS[i];
            const float ring = std::hypot(u / 0.95f, (v + 0.1f) / 0.55f);
            // The outer 14 percent of the ellipse gets the darker shade and reads as the arena's
            // rim.
            return ring > 0.86f ? Color{0.78f, 0.74f, 0.95f, 1} : Color{0.9f, 0.88f, 1.0f, 1};
        });
    return sprite;
}

}  // namespace

engine::Prefab MiniGameCellPrefab() {
    return engine::Prefab("MiniGameCell", [](Transform* parent) {
        Image* card = uistyle::MakePanel("MiniGameCell", parent, uistyle::CARD, {0, 1}, {0, 0}, CELL_SIZE, 10.0f);
        RectTransform* rt = card->rectTransform();
        // The pivot is the card's bottom-left corner while the anchor is the parent's top-left, so
        // code that places a cell has to subtract its height to put it below the top edge.
        rt->setPivot({0, 0});
        Round(card, 0.12f);
        auto* cell = card->gameObject()->AddComponent<MiniGameCell>();
        auto* button = card->gameObject()->AddComponent<Button>();
        // The press tint goes to the face, the part the player sees, and not to the panel's own
        // image behind it.
        button->targetGraphic = Face(card);
        button->pressedScale = 0.95f;
        Transform* face = Face(card)->transform();

        // The picture window, greyed for games that cannot be played yet.
        Image* frame = UIFactory::CreateImage("Preview", face, {0.86f, 0.84f, 0.98f, 1});
        frame->setCornerRoundness(0.1f);
        frame->raycastTarget = false;
        frame->rectTransform()->StretchToParent();
        uistyle::SetInsets(frame->rectTransform(), 12, 84, 12, 12);
        frame->gameObject()->AddComponent<RectMask2D>();
        // Sits on the frame, above the pictures and the control chips in the tree, so that one
        // effect can grey them together.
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
        // On a face 280 high this leaves 280 - 8 - 192 = 80 units for the title, in the strip that
        // the picture's inset of 84 keeps free.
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
            crt->SetAnchors({1, 0}, {1, 0});
            crt->setSizeDelta({56, 56});
            // With a size of 56 this puts the chip 8 units in from the right and bottom edges. All
            // chips take the same place, so the cell should show one at a time.
            crt->setAnchoredPosition({-36, 36});
            uistyle::MakeIcon("Icon", crt, std::move(icon), {0.5f, 0.5f}, {0, 0}, {36, 36});
            return chip->gameObject();
        };
        cell->_controls = {{UserControlType::JOYSTICK, control("JoystickControl", menuicons::Joystick())},
                           {UserControlType::TAP_BUTTON, control("TapControl", menuicons::Tap())}};

        // The tournament badge at the card's upper-right corner.
        RectTransform* badge = uistyle::MakeRect("Tournament", card->transform(), {1, 1}, {-30, -30}, {76, 76});
        auto* tournament = badge->gameObject()->AddComponent<MiniGameCellTournament>();
        Image* shadow = UIFactory::CreateImage("Shadow", badge, {0.1f, 0.06f, 0.25f, 0.35f});
        shadow->setCornerRoundness(0.5f);
        shadow->rectTransform()->StretchToParent();
        // Set after the stretch, so it moves the shadow 5 down and keeps its size.
        shadow->rectTransform()->setAnchoredPosition({0, -5});
        shadow->raycastTarget = false;
        Image* bg = UIFactory::CreateImage("BgImage", badge, uistyle::WHITE);
        bg->setCornerRoundness(0.5f);
        bg->rectTransform()->StretchToParent();
        bg->raycastTarget = false;
        Image* none = UIFactory::CreateImage("NoneImage", badge, uistyle::PURPLE);
        none->setCornerRoundness(0.5f);
        auto* nrt = none->rectTransform();
        nrt->StretchToParent();
        // Insets of 18 on each side leave a mark of 76 - 36 = 40 across in the middle of the
        // badge. It is created before the number, which is drawn over it.
        uistyle::SetInsets(nrt, 18, 18, 18, 18);
        none->raycastTarget = false;
        Text* number = uistyle::MakeLabel("NumberText", badge, "", 42, uistyle::WHITE);
        tournament->_bgImage = bg;
        tournament->_noneImage = none->gameObject();
        tournament->_numberText = number;
        tournament->_selectedColor = uistyle::ORANGE;
        tournament->_unselectedColor = uistyle::WHITE;
        // The cell reaches the badge through this link, and the badge holds its own images and
        // colours, so a change of its look stays in MiniGameCellTournament.
        cell->_tournament = tournament;
        return card->gameObject();
    });
}

MenuTemplate MainMenuPrefab() { return MainMenuLayout(); }
MenuTemplate SelectMiniGameMenu1Prefab() { return SelectMiniGameMenuLayout<SelectMiniGameMenu1>("SelectMiniGameMenu1"); }
MenuTemplate SelectMiniGameMenu234Prefab() {
    return SelectMiniGameMenuLayout<SelectMiniGameMenu234>("SelectMiniGameMenu234");
}

std::shared_ptr<MenusData> MainMenusData() {
    // Filled on the first call; later calls return the same object, so a change made through one
    // pointer is seen by all holders.
    static std::shared_ptr<MenusData> data = [] {
        auto d = std::make_shared<MenusData>();
        // Set first because the list below copies it: the start menu has to be in MenusPrefabs as
        // well as in its own field.
        d->StartMenu = MainMenuPrefab();
        d->MenusPrefabs = {d->StartMenu, SelectMiniGameMenu234Prefab(), SelectMiniGameMenu1Prefab(),
                           coremenus::FastAlertMenuPrefab(), coremenus::PopupYesNoPrefab()};
        d->LinkMenusPrefabs = {coremenus::CoinsMenuPrefab()};
        // Runs after the assignments above, which would otherwise overwrite what it adds to the
        // lists.
        ingame::AddMainSceneMenus(*d);
        return d;
    }();
    return data;
}

}  // namespace mainmenus
