#include "shared/party/SeatControls.h"

#include "shared/party/TextShadow.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "party/controls/Joystick.h"
#include "party/controls/LivesView.h"
#include "party/controls/SeatInput.h"
#include "party/controls/UserControl.h"

using namespace engine;
using engine::ui::RectTransform;

namespace content::party {
namespace {

struct Seat {
    const char* id;
    Vector2 corner;  // anchor, in normalized screen coordinates
    float rotation;
    SeatKeys keys;   // up, down, left, right, tap; listed in the README
};
// Near seats along the bottom edge, far seats along the top edge facing the other way.
const Seat kSeats[] = {
    {"player1", {0, 0}, 0.0f, {Key::W, Key::S, Key::A, Key::D, Key::Space}},
    {"player2", {1, 0}, 0.0f, {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::RightControl}},
    {"player3", {1, 1}, 180.0f, {Key::I, Key::K, Key::J, Key::L, Key::U}},
    {"player4", {0, 1}, 180.0f, {Key::T, Key::G, Key::F, Key::H, Key::R}},
};
constexpr Vector2 kBlockSize{620.0f, 400.0f};
constexpr float kScoreX = 80.0f;  // from the block's centre toward the screen's middle
constexpr Color kInk{0x2B / 255.0f, 0x2A / 255.0f, 0x5C / 255.0f, 0.45f};  // soft shadows and empty marks

RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* Node(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent);
    RectTransform* rt = Rect(go);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

ui::Image* Disc(GameObject* go, Color c) {
    auto* img = go->AddComponent<ui::Image>();
    img->setCornerRoundness(0.5f);
    img->setColor(c);
    return img;
}

ui::Text* Label(GameObject* go, const std::string& text, int size, Color c, bool bold = true) {
    auto* t = go->AddComponent<ui::Text>();
    t->setText(text);
    t->setFontSize(size);
    t->setFontStyle(bold ? ui::FontStyle::Bold : ui::FontStyle::Normal);
    t->setAlignment(ui::TextAnchor::MiddleCenter);
    t->setHorizontalOverflow(ui::HorizontalWrapMode::Overflow);
    t->setVerticalOverflow(ui::VerticalWrapMode::Overflow);
    t->setColor(c);
    return t;
}

GameObject* BuildBlock(const Seat& seat, int index, Transform* parent) {
    GameObject* root = GameObject::Create<RectTransform>("UserControl_" + std::to_string(index + 1), parent);
    RectTransform* rt = Rect(root);
    rt->SetAnchors(seat.corner, seat.corner);
    rt->setSizeDelta(kBlockSize);
    // The block's centre sits half a block in from its corner; turning about the centre keeps it there.
    const Vector2 inward{seat.corner.x < 0.5f ? 1.0f : -1.0f, seat.corner.y < 0.5f ? 1.0f : -1.0f};
    rt->setAnchoredPosition({inward.x * kBlockSize.x * 0.5f, inward.y * kBlockSize.y * 0.5f});
    rt->setLocalEulerAngles({0, 0, seat.rotation});

    auto* control = root->AddComponent<UserControl>();
    control->_playerId = seat.id;
    root->AddComponent<SeatInput>()->_keys = seat.keys;
    auto* animator = root->AddComponent<Animator>();
    animator->setRuntimeAnimatorController(SeatIntroController());
    animator->setEnabled(false);  // the block turns it on for the intro

    // Widgets sit toward the seat's outer side, the score toward the screen's middle.
    const float side = seat.corner.x < 0.5f ? -1.0f : 1.0f;
    const float inwardX = -side * (seat.rotation > 90.0f ? -1.0f : 1.0f);

    // At full tilt the knob's edge reaches disc radius + knob radius (150 + 60) from the centre:
    // the centre stays that far in from both screen edges, so a tilted knob never leaves the screen.
    GameObject* joy = Node("Joystick", root->transform(), {-inwardX * 95.0f, 15.0f}, {300, 300});
    auto* joystick = joy->AddComponent<Joystick>();
    GameObject* discGo = Node("Disc", joy->transform(), {0, 0}, {300, 300});
    discGo->AddComponent<ui::CanvasGroup>()->alpha = 0.55f;
    auto* disc = Disc(discGo, Color::white());
    GameObject* ring = Node("Ring", joy->transform(), {0, 0}, {200, 200});
    Disc(ring, Color::white());
    ring->AddComponent<ui::CanvasGroup>()->alpha = 0.35f;
    GameObject* knob = Node("Knob", joy->transform(), {0, 0}, {120, 120});
    Disc(knob, Color::white());
    // The inner ring stays pale: it marks the third of the radius that already gives full speed.
    joystick->_images = {disc};
    joystick->_centerRt = knob->transform();
    control->_joystick = joystick;

    GameObject* tapGo = Node("TapButton", root->transform(), {-inwardX * 130.0f, -20.0f}, {270, 270});
    auto* tap = tapGo->AddComponent<TapButton>();
    auto* face = Disc(tapGo, Color::white());
    GameObject* rim = Node("Rim", tapGo->transform(), {0, 0}, {230, 230});
    Disc(rim, Color(1, 1, 1, 0.25f));
    GameObject* symbol = Node("Symbol", tapGo->transform(), {0, 0}, {200, 200});
    Label(symbol, SeatSymbolGlyph(seat.id), 120, Color::white());
    tap->_images = {face};
    control->_tapButton = tap;

    GameObject* livesGo = Node("Lives", root->transform(), {inwardX * 150.0f, 120.0f}, {260, 56});
    auto* lives = livesGo->AddComponent<LivesView>();
    lives->_liveViewPrefab = LifeIconTemplate();
    control->_livesView = lives;
    livesGo->SetActive(false);

    // The score sits over the arena's light floor: a dark copy just behind keeps it readable.
    // It hugs the tap button: on a narrow (4:3) screen the figures stand closer to the corners, and
    // a score further in would sit on them once it pops.
    GameObject* shadowGo = Node("ScoreShadow", root->transform(), {inwardX * kScoreX + 4.0f, -6.0f}, {260, 150});
    ui::Text* shadow = Label(shadowGo, "0", 110, kInk);
    GameObject* scoreGo = Node("Score", root->transform(), {inwardX * kScoreX, 0.0f}, {260, 150});
    control->_scoreBigText = Label(scoreGo, "0", 110, Color::white());
    GameObject* scoreSymbol = Node("Symbol", scoreGo->transform(), {0, -95.0f}, {60, 60});
    Label(scoreSymbol, SeatSymbolGlyph(seat.id), 40, Color(kInk.r, kInk.g, kInk.b, 0.75f));
    scoreGo->SetActive(false);
    shadowGo->SetActive(false);
    auto* follow = root->AddComponent<TextShadow>();
    follow->_source = control->_scoreBigText;
    follow->_shadow = shadow;
    return root;
}

GameObject* BuildAll(Transform* parent) {
    GameObject* go = GameObject::Create<RectTransform>("SeatControls", parent);
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 10;
    go->AddComponent<ui::CanvasScaler>();
    for (int i = 0; i < 4; ++i) BuildBlock(kSeats[i], i, go->transform());
    return go;
}

// Icons laid out in a row, left to right.
GameObject* BuildLifeIcon(Transform* parent) {
    const int index = parent ? parent->childCount() : 0;
    GameObject* go = Node("Life", parent, {-100.0f + 50.0f * index, 0}, {48, 48});
    auto* view = go->AddComponent<LiveView>();
    GameObject* full = Node("Full", go->transform(), {0, 0}, {48, 48});
    Label(full, "\u2665", 44, Color::FromHex("#FF5A7A").value_or(Color::red()));
    GameObject* empty = Node("Empty", go->transform(), {0, 0}, {48, 48});
    Label(empty, "\u2661", 44, Color(kInk.r, kInk.g, kInk.b, 0.55f));
    empty->SetActive(false);
    auto* animator = go->AddComponent<Animator>();
    static const auto ctrl = [] {
        auto c = std::make_shared<AnimatorController>("LifeIcon");
        c->AddBool("enabled", true);
        auto on = AnimationClip::Create("on");
        on->SetScaleKeys("", {{0, {0.6f, 0.6f, 1}}, {0.12f, {1.2f, 1.2f, 1}}, {0.25f, {1, 1, 1}}});
        on->SetActiveKeys("Full", {{0, true}});
        on->SetActiveKeys("Empty", {{0, false}});
        auto off = AnimationClip::Create("off");
        off->SetScaleKeys("", {{0, {1.3f, 1.3f, 1}}, {0.25f, {0.8f, 0.8f, 1}}});
        off->SetActiveKeys("Full", {{0, false}});
        off->SetActiveKeys("Empty", {{0, true}});
        c->AddState("on", on, false);
        c->AddState("off", off, false);
        c->AddTransition("on", "off").IfNot("enabled");
        c->AddTransition("off", "on").If("enabled");
        return c;
    }();
    animator->setRuntimeAnimatorController(ctrl);
    view->_animator = animator;
    return go;
}

}  // namespace

const char* SeatSymbolGlyph(const std::string& playerId) {
    if (playerId == "player1") return "\u25CF";  // circle
    if (playerId == "player2") return "\u25A0";  // square
    if (playerId == "player3") return "\u25B2";  // triangle
    if (playerId == "player4") return "\u2605";  // star
    return "";
}

std::shared_ptr<AnimatorController> SeatIntroController() {
    static const auto ctrl = [] {
        auto c = std::make_shared<AnimatorController>("SeatIntro");
        c->AddTrigger("joystick").AddTrigger("tap");
        c->AddState("idle");
        auto joy = AnimationClip::Create("joystick");
        joy->SetScaleKeys("Joystick", {{0, {0.4f, 0.4f, 1}}, {0.22f, {1.12f, 1.12f, 1}}, {0.35f, {1, 1, 1}}},
                          CurveInterpolation::Smooth);
        auto tap = AnimationClip::Create("tap");
        tap->SetScaleKeys("TapButton", {{0, {0.4f, 0.4f, 1}}, {0.22f, {1.12f, 1.12f, 1}}, {0.35f, {1, 1, 1}}},
                          CurveInterpolation::Smooth);
        c->AddState("joystick", joy, false);
        c->AddState("tap", tap, false);
        c->SetEntryState("idle");
        c->AddAnyStateTransition("joystick").If("joystick");
        c->AddAnyStateTransition("tap").If("tap");
        return c;
    }();
    return ctrl;
}

const Prefab& SeatControlsTemplate() {
    static const Prefab prefab("SeatControls", [](Transform* parent) { return BuildAll(parent); });
    return prefab;
}

const Prefab& LifeIconTemplate() {
    static const Prefab prefab("Life", [](Transform* parent) { return BuildLifeIcon(parent); });
    return prefab;
}

}  // namespace content::party
