#include "shared/party/SeatControls.h"

#include "shared/party/CornerBlocks.h"
#include "shared/scenes/SceneKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/platform/Screen.h"
#include "framework/localization/LocalizedTextView.h"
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
    float rotation;
    SeatKeys keys;   // up, down, left, right, tap; listed in the README
};
// Near seats along the bottom edge, far seats along the top edge facing the other way; their
// corners are those of CornerBlockRects.
const Seat kSeats[] = {
    {"player1", 0.0f, {Key::W, Key::S, Key::A, Key::D, Key::Space}},
    {"player2", 0.0f, {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow, Key::RightControl}},
    {"player3", 180.0f, {Key::I, Key::K, Key::J, Key::L, Key::U}},
    {"player4", 180.0f, {Key::T, Key::G, Key::F, Key::H, Key::R}},
};
constexpr Color kInk{0x2B / 255.0f, 0x2A / 255.0f, 0x5C / 255.0f, 1.0f};
// The widget's centre from the block's outer side and its seat's edge.
constexpr float kWidgetInset = 160.0f;
constexpr float kDiscSize = 280.0f;
constexpr float kKnobSize = 90.0f;
// The knob's travel: at full tilt its edge meets the disc's rim.
constexpr float kStickRange = (kDiscSize - kKnobSize) * 0.5f;

RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* Node(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent);
    RectTransform* rt = Rect(go);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

ui::Image* Panel(GameObject* go, Color c, float roundness, bool hits = false) {
    auto* img = go->AddComponent<ui::Image>();
    img->setCornerRoundness(roundness);
    img->setColor(c);
    img->raycastTarget = hits;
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

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// "BOT" on a widget the computer plays, in the band below its middle; hidden until then.
GameObject* BotMark(Transform* widget, Vector2 pos, Color seatColor) {
    GameObject* go = Node("BotMark", widget, pos, {150, 44});
    ui::Text* text = Label(go, "BOT", 32, Color::white());
    text->setOutline(Mix(seatColor, kInk, 0.55f), 4.0f);
    text->raycastTarget = false;
    auto* view = go->AddComponent<org::quorvel::framework::LocalizedTextView>();
    view->_txt = text;
    view->_toUpper = true;
    view->_localKey = "strBot";
    go->SetActive(false);
    return go;
}

GameObject* BuildBlock(const Seat& seat, int index, Transform* parent) {
    GameObject* root = GameObject::Create<RectTransform>("UserControl_" + std::to_string(index + 1), parent);
    RectTransform* rt = Rect(root);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->setLocalEulerAngles({0, 0, seat.rotation});

    auto* control = root->AddComponent<UserControl>();
    control->_playerId = seat.id;
    root->AddComponent<SeatInput>()->_keys = seat.keys;
    auto* animator = root->AddComponent<Animator>();
    animator->setRuntimeAnimatorController(SeatIntroController());
    animator->setEnabled(false);  // the block turns it on for the intro

    // Every piece is placed by CornerBlocksLayout for the screen's shape.
    // An opaque plate in a light tint of the seat's colour with a darker lip below, so the block
    // reads the same over grass, sand or the dark shaft.
    const Color seatColor = scenekit::SEAT_COLORS[index];
    Panel(Node("Lip", root->transform(), {0, -8.0f}, CORNER_BLOCK_SIZE), Mix(seatColor, kInk, 0.35f), 0.15f);
    Panel(Node("Plate", root->transform(), {0, 0}, CORNER_BLOCK_SIZE), Mix(seatColor, Color::white(), 0.7f), 0.15f);

    GameObject* joy = Node("Joystick", root->transform(), {0, 0}, {kStickRange * 2.0f, kStickRange * 2.0f});
    auto* joystick = joy->AddComponent<Joystick>();
    GameObject* discGo = Node("Disc", joy->transform(), {0, 0}, {kDiscSize, kDiscSize});
    auto* disc = Panel(discGo, Color::white(), 0.5f, true);
    GameObject* ring = Node("Ring", joy->transform(), {0, 0}, {kDiscSize * 0.6f, kDiscSize * 0.6f});
    Panel(ring, Color(1, 1, 1, 0.3f), 0.5f);
    GameObject* knob = Node("Knob", joy->transform(), {0, 0}, {kKnobSize, kKnobSize});
    Panel(knob, Color::white(), 0.5f);
    Label(Node("Symbol", knob->transform(), {0, 0}, {kKnobSize, kKnobSize}), SeatSymbolGlyph(seat.id), 46, seatColor);
    control->_computerMarks.push_back(BotMark(joy->transform(), {0, -112.0f}, seatColor));
    joystick->_images = {disc};
    joystick->_centerRt = knob->transform();
    control->_joystick = joystick;

    GameObject* tapGo = Node("TapButton", root->transform(), {0, 0}, {260, 260});
    auto* tap = tapGo->AddComponent<TapButton>();
    auto* face = Panel(tapGo, Color::white(), 0.5f, true);
    Panel(Node("Rim", tapGo->transform(), {0, 0}, {214, 214}), Color(1, 1, 1, 0.28f), 0.5f);
    ui::Text* glyph = Label(Node("Symbol", tapGo->transform(), {0, 0}, {200, 200}), SeatSymbolGlyph(seat.id), 116, Color::white());
    glyph->setOutline(Color(kInk.r, kInk.g, kInk.b, 0.35f), 3.0f);
    control->_computerMarks.push_back(BotMark(tapGo->transform(), {0, -88.0f}, seatColor));
    tap->_images = {face};
    control->_tapButton = tap;

    // Lives in rows of three, so five hearts stay inside the block.
    GameObject* livesGo = Node("Lives", root->transform(), {0, 0}, {140, 96});
    auto* lives = livesGo->AddComponent<LivesView>();
    lives->_liveViewPrefab = LifeIconTemplate();
    control->_livesView = lives;
    livesGo->SetActive(false);

    GameObject* scoreGo = Node("Score", root->transform(), {0, 0}, {150, 120});
    control->_scoreBigText = Label(scoreGo, "0", 100, Color::white());
    control->_scoreBigText->setOutline(kInk, 5.0f);
    GameObject* scoreSymbol = Node("Symbol", scoreGo->transform(), {0, 0}, {50, 50});
    Label(scoreSymbol, SeatSymbolGlyph(seat.id), 38, kInk);
    scoreGo->SetActive(false);
    return root;
}

GameObject* BuildAll(Transform* parent) {
    GameObject* go = GameObject::Create<RectTransform>("SeatControls", parent);
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 10;
    auto* scaler = go->AddComponent<ui::CanvasScaler>();
    scaler->referenceResolution = {CORNER_UNITS_PER_SHORT_SIDE, CORNER_UNITS_PER_SHORT_SIDE};
    auto* layout = go->AddComponent<CornerBlocksLayout>();
    for (int i = 0; i < 4; ++i) layout->_blocks.push_back(Rect(BuildBlock(kSeats[i], i, go->transform())));
    layout->Apply();
    return go;
}

// Icons laid out in a row, left to right.
GameObject* BuildLifeIcon(Transform* parent) {
    const int index = parent ? parent->childCount() : 0;
    const float col = static_cast<float>(index % 3), row = static_cast<float>(index / 3);
    GameObject* go = Node("Life", parent, {-44.0f + 44.0f * col, 24.0f - 46.0f * row}, {42, 42});
    auto* view = go->AddComponent<LiveView>();
    GameObject* full = Node("Full", go->transform(), {0, 0}, {42, 42});
    Label(full, "\u2665", 40, Color::FromHex("#FF5A7A").value_or(Color::red()))->setOutline(kInk, 2.0f);
    GameObject* empty = Node("Empty", go->transform(), {0, 0}, {42, 42});
    Label(empty, "\u2661", 40, Color(kInk.r, kInk.g, kInk.b, 0.55f));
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

void CornerBlocksLayout::Update() {
    if (Screen::version() != _screenVersion || !(MatchArea() == _area) || scoreOrLives() != _scoreOrLives) Apply();
}

bool CornerBlocksLayout::scoreOrLives() const {
    for (RectTransform* block : _blocks)
        for (const char* part : {"Score", "Lives"})
            if (Transform* t = block ? block->Find(part) : nullptr; t && t->gameObject()->activeSelf()) return true;
    return false;
}

void CornerBlocksLayout::Apply() {
    _screenVersion = Screen::version();
    _area = MatchArea();
    _scoreOrLives = scoreOrLives();
    const auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Following the height on a landscape screen and the width on a portrait one scales by the short side.
    if (auto* scaler = GetComponent<ui::CanvasScaler>()) scaler->matchWidthOrHeight = w >= h ? 1.0f : 0.0f;
    // Scaled now, so the blocks are where the query says from this frame's taps on.
    if (auto* canvas = GetComponent<ui::Canvas>()) canvas->Refresh();
    const float scale = CornerUnitScale(w, h);
    const auto rects = CornerBlockRects(_area, scale, _scoreOrLives);
    const Vector2 size = CornerBlockSize(_area, _scoreOrLives);
    const bool upright = size.y > size.x;
    for (std::size_t i = 0; i < _blocks.size() && i < rects.size(); ++i) {
        RectTransform* block = _blocks[i];
        if (!block) continue;
        block->setSizeDelta(size);
        block->setAnchoredPosition(rects[i].center() * (1.0f / scale));
        // In the block's own frame its seat's edge is down and the widget sits toward the outer
        // side; a far seat's block is turned, so its outer side is on its right.
        const bool left = i == 0 || i == 3, turned = i >= 2;
        const float outer = left != turned ? -1.0f : 1.0f;
        // A point a units in from the outer side and b up from the seat's edge.
        const auto at = [&](float a, float b) { return Vector2(outer * (size.x * 0.5f - a), -size.y * 0.5f + b); };
        const auto place = [&](const char* name, Vector2 pos) {
            if (Transform* t = block->Find(name)) static_cast<RectTransform*>(t)->setAnchoredPosition(pos);
        };
        for (const char* panel : {"Plate", "Lip"})
            if (Transform* t = block->Find(panel)) static_cast<RectTransform*>(t)->setSizeDelta(size);
        place("Plate", {0, 0});
        place("Lip", {0, -8.0f});
        place("Joystick", at(kWidgetInset, kWidgetInset));
        place("TapButton", at(kWidgetInset, kWidgetInset));
        // Score and lives fill the rest of the block: above the widget when it stands upright,
        // beside it when it lies.
        if (upright) {
            place("Score", at(100, 392));
            place("Score/Symbol", {0, -64.0f});
            place("Lives", at(236, 388));
        } else {
            place("Lives", at(390, 252));
            place("Score", at(380, 140));
            // Close under the number: the number's punch on each point carries it along.
            place("Score/Symbol", {0, -62.0f});
        }
    }
}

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
