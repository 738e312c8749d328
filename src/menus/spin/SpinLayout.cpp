/*
 * Builds the wheel screen's object tree in code and links its components to each other through
 * their authored fields. SpinMenuPrefab's builder makes the title, the wheel, the spin button and
 * the close button in that order; the wheel must come before the spin button, which takes its Spin
 * from the menu. Wheel parts are placed from the centre of a 720-unit square, and most screen
 * parts carry one placement for landscape and one for portrait.
 */
#include "menus/spin/SpinLayout.h"

#include "shared/ui/ShapeLayout.h"

#include <cmath>
#include <memory>
#include <string>

#include "menus/core/MenuAnimations.h"
#include "menus/core/MenuIcons.h"
#include "menus/core/MenuStyle.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/resources/ResourceSprites.h"
#include "menus/spin/ButtonOpenSpinMenu.h"
#include "menus/spin/ButtonSpin.h"
#include "menus/spin/Pie.h"
#include "menus/spin/Spin.h"
#include "menus/spin/SpinArrow.h"
#include "menus/spin/SpinBorder.h"
#include "menus/spin/SpinConfig.h"
#include "menus/spin/SpinMenu.h"
#include "menus/spin/SpinPrize.h"

using namespace engine::ui;
using engine::Color;
using engine::Transform;
using engine::Vector2;

namespace spinlayout {

namespace {

constexpr float WHEEL = 720;  // the segments' diameter
constexpr float RADIUS = WHEEL / 2;
constexpr Color RIM{0.16f, 0.12f, 0.36f, 1};
constexpr Color LIGHT{1.0f, 0.92f, 0.6f, 1};

// Loaded on first use and kept for the rest of the program, because SpinBorder and Spin hold plain
// pointers to it. Changes to the data file after that are not picked up.
const SpinConfig* PackagedWheel() {
    static const std::unique_ptr<SpinConfig> wheel = SpinConfig::LoadDefault();
    return wheel.get();
}

// A disc centred on its parent's middle (the wheel's rings, hub and lights).
Image* Disc(const std::string& name, Transform* parent, Color color, float size, Vector2 position = {0, 0}) {
    return uistyle::MakeRoundImage(name, parent, color, {0.5f, 0.5f}, position, {size, size});
}

// The pointer: a rounded drop pointing down at the wheel.
std::shared_ptr<engine::Sprite> PointerSprite() {
    // A static local, so the shape is painted once and later pointers share the sprite.
    static auto sprite = ResourceSprites::Paint(
        "spinPointer",
        [](float u, float v) {
            // Both parts are signed distances, negative inside: here a circle of radius 0.5 around
            // (0, 0.35).
            const float head = std::hypot(u, v - 0.35f) - 0.5f;
            // A wedge that narrows downward to a point at v = -0.85. At v = 0.35 its half width is
            // 1.2 * 0.62 / 1.4, about 0.53, close to the head's 0.5, so the two join without a
            // visible step.
            const float tip = std::max(std::fabs(u) * 1.4f - (v + 0.85f) * 0.62f, -(v + 0.9f));
            // The smaller distance unites the shapes; the inner max cuts the wedge off at the
            // head's centre line so that it does not widen above it.
            return std::min(head, std::max(tip, v - 0.35f));
        },
        [](float u, float v, float d) {
            // Tested first, so the white dot in the head wins over the red fill. After it, a dark
            // band 0.08 deep follows the outline.
            if (std::hypot(u, v - 0.35f) < 0.2f) return Color{1, 1, 1, 1};
            return d > -0.08f ? Color{0.55f, 0.1f, 0.1f, 1} : Color{1.0f, 0.36f, 0.3f, 1};
        });
    return sprite;
}

// One segment: a radially filled disc the size of the wheel, its divider, and the prize at its rim.
engine::Prefab PiePrefab() {
    // The lambda is the recipe for one copy, so each instance gets its own image, divider, icon
    // and count, already linked to its Pie.
    return engine::Prefab("Pie", [](Transform* parent) {
        RectTransform* rt = uistyle::MakeStretched("Pie", parent);
        auto* pie = rt->gameObject()->AddComponent<Pie>();
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->setType(Image::Type::Filled);
        image->setFillMethod(Image::FillMethod::Radial360);
        image->setFillOrigin(0);
        image->setFillClockwise(true);
        // Rounding by half the side turns the square image into a disc, from which the radial fill
        // then cuts the segment.
        image->setCornerRoundness(0.5f);
        image->raycastTarget = false;
        pie->_image = image;
        // The divider runs from the centre down the segment's first edge.
        RectTransform* line = uistyle::MakeRect("Line2", rt, {0.5f, 0.5f}, {0, 0}, {6, RADIUS});
        // With the pivot at the top end, position zero puts that end on the wheel's centre and the
        // 360-unit line hangs outward, so it keeps touching the centre when the segment turns.
        line->setPivot({0.5f, 1});
        line->setAnchoredPosition({0, 0});
        auto* lineImage = line->gameObject()->AddComponent<Image>();
        lineImage->setColor({1, 1, 1, 0.85f});
        lineImage->raycastTarget = false;
        pie->_line2 = line;
        // As large as the wheel and centred on it, so turning this one rect swings the icon and
        // the count together around the wheel's centre.
        RectTransform* prize = uistyle::MakeRect("Prize", rt, {0.5f, 0.5f}, {0, 0}, {WHEEL, WHEEL});
        pie->_prizeRt = prize;
        // The icon's centre is 360 * 0.72 = 259 out, so its 100 units span about 209 to 309 and
        // stay inside the segment's edge at 360.
        pie->_iconImage = uistyle::MakeResourceIcon("Icon", prize, "coin", {0.5f, 0.5f}, {0, RADIUS * 0.72f}, {100, 100});
        Text* count = uistyle::MakeLabel("CountText", prize, "", 46, uistyle::WHITE);
        count->rectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        count->rectTransform()->setSizeDelta({150, 60});
        // 360 * 0.46 is about 166, so the 60-unit label spans 136 to 196: below the icon, and
        // clear of the hub, whose radius is 75.
        count->rectTransform()->setAnchoredPosition({0, RADIUS * 0.46f});
        pie->_countText = count;
        return rt->gameObject();
    });
}

engine::Prefab RimLightPrefab() {
    return engine::Prefab("RimLight", [](Transform* parent) {
        // The holder covers the wheel while its discs sit off centre, so SpinBorder only has to
        // turn the holder to move a light round the rim.
        RectTransform* holder = uistyle::MakeStretched("RimLight", parent);
        // 388 from the centre with a radius of 20, the glow spans 368 to 408 and ends exactly at
        // the rim's outer edge, 816 / 2.
        Disc("Glow", holder, {LIGHT.r, LIGHT.g, LIGHT.b, 0.35f}, 40, {0, RADIUS + 28});
        Disc("Light", holder, LIGHT, 22, {0, RADIUS + 28});
        return holder->gameObject();
    });
}

// The banner that announces the prize over the wheel.
SpinPrize* PrizeBanner(Transform* parent) {
    RectTransform* rt = uistyle::MakeRect("SpinPrize", parent, {0.5f, 0.5f}, {0, 0}, {420, 240});
    rt->gameObject()->AddComponent<CanvasGroup>();
    Image* panel = uistyle::MakePanel("Panel", rt, uistyle::CARD, {0.5f, 0.5f}, {0, 0}, {420, 240}, 10.0f);
    panel->raycastTarget = false;
    Transform* face = uistyle::Face(panel)->transform();
    auto* prize = rt->gameObject()->AddComponent<SpinPrize>();
    prize->_iconImage = uistyle::MakeResourceIcon("Icon", face, "coin", {0.5f, 0.5f}, {-100, 0}, {140, 140});
    Text* count = uistyle::MakeLabel("CountText", face, "", 84, uistyle::TEXT_DARK);
    // The label starts 170 units in from the left to leave the icon its room, and ends 20 short of
    // the right edge.
    count->rectTransform()->setOffsetMin({170, 0});
    count->rectTransform()->setOffsetMax({-20, 0});
    prize->_countText = count;
    auto* animator = rt->gameObject()->AddComponent<engine::Animator>();
    // Unscaled time lets the banner's animation play on even when game time is slowed or stopped.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->setRuntimeAnimatorController(menuanim::MenuController());
    return prize;
}

// Later children draw over earlier ones, so the order of creation is the order of layers: shadow,
// rim, lights, segments, hub, pointer and, on top, the banner.
void MakeWheel(SpinMenu* m, Transform* root, const SpinConfig* config) {
    RectTransform* wheel = uistyle::MakeRect("Wheel", root, {0.5f, 0.5f}, {-300, -40}, {WHEEL, WHEEL});
    // Landscape: the wheel at the left, its button at the right; portrait: between the title and
    // the button under it. As large as that room allows, its rim, lights and pointer included.
    constexpr float reach = 80;  // how far the rim, the lights and the pointer reach past the segments
    // The wheel gets the left 60 percent of the screen in landscape and the full width in
    // portrait. The 350 units held back at the top and bottom in portrait take the title above and
    // the button group below.
    auto* fit = uistyle::FitRegion::Add(wheel, {WHEEL, WHEEL}, {{0, 0}, {0.6f, 1}, {reach, reach}, {-reach, -80 - reach}},
                                        {{0, 0}, {1, 1}, {30 + reach, 350 + reach}, {-30 - reach, -350 - reach}});
    fit->align = {0.5f, 0.5f};
    fit->Apply();
    Disc("Shadow", wheel, {0.03f, 0.02f, 0.1f, 0.35f}, WHEEL + 110, {0, -16});
    Disc("Rim", wheel, RIM, WHEEL + 96);
    RectTransform* lights = uistyle::MakeStretched("SpinBorder", wheel);
    auto* border = lights->gameObject()->AddComponent<SpinBorder>();
    border->_circlePrefab = RimLightPrefab();
    border->_spinConfig = config;

    // Segments get a layer of their own, so turning it leaves the lights, hub and pointer where
    // they are.
    RectTransform* bg = uistyle::MakeStretched("Bg", wheel);
    auto* spin = wheel->gameObject()->AddComponent<Spin>();
    spin->_bgRt = bg;
    spin->_piePrefab = PiePrefab();
    spin->_spinConfig = config;
    Disc("HubShadow", wheel, {0.03f, 0.02f, 0.1f, 0.3f}, 160, {0, -6});
    Disc("Hub", wheel, uistyle::WHITE, 150);
    uistyle::MakeIcon("HubStar", wheel, menuicons::Star(), {0.5f, 0.5f}, {0, 0}, {90, 90}, uistyle::ORANGE);

    RectTransform* arrow = uistyle::MakeRect("SpinArrow", wheel, {0.5f, 0.5f}, {0, RADIUS + 40}, {116, 156});
    // Pivoted three quarters up and placed at 400, the 156-unit pointer spans 283 to 439. Its top
    // is 79 past the segments, just within the 80 allowed as reach, so a taller pointer needs a
    // larger reach.
    arrow->setPivot({0.5f, 0.75f});
    auto* pointer = arrow->gameObject()->AddComponent<Image>();
    pointer->setSprite(PointerSprite());
    pointer->setPreserveAspect(true);
    pointer->raycastTarget = false;
    spin->_spinArrow = arrow->gameObject()->AddComponent<SpinArrow>();
    spin->_spinPrize = PrizeBanner(wheel);
    // MakeSpinButton reads this field, so it has to be set before that call.
    m->_spin = spin;
}

void MakeSpinButton(SpinMenu* m, Transform* root) {
    Button* b = uistyle::MakeButton("ButtonSpin", root, "strSpin", uistyle::ORANGE, {0.5f, 0.5f}, {560, -40}, {520, 170}, 72);
    b->GetComponent<Image>()->setCornerRoundness(0.3f);
    // In portrait the three parts stack up from the bottom edge: the count spans 25 to 95, the
    // button 115 to 265 and the free sign 265 to 335. That fits the 350 units the wheel leaves, so
    // moving one part means checking the others.
    uistyle::ShapeLayout::Add(b->rectTransform(), {{0.77f, 0.5f}, {0, -40}, {460, 170}}, {{0.5f, 0}, {0, 190}, {520, 150}});
    uistyle::Face(b)->setCornerRoundness(0.3f);
    b->gameObject()->AddComponent<CanvasGroup>();
    auto* spin = b->gameObject()->AddComponent<ButtonSpin>();
    spin->_spin = m->_spin;
    Transform* face = uistyle::Face(b)->transform();
    // The paid look: a violet face with the video sign.
    Image* reward = UIFactory::CreateImage("RewardBg", face, uistyle::PURPLE);
    reward->rectTransform()->StretchToParent();
    reward->setCornerRoundness(0.3f);
    reward->raycastTarget = false;
    // First among the face's children, so the violet covers the plain face but not the label.
    reward->transform()->SetSiblingIndex(0);
    uistyle::MakeIcon("Icon", reward->transform(), menuicons::Play(), {0, 0.5f}, {80, 0}, {70, 70});
    spin->_rewardBg = reward->gameObject();
    // The label's left edge moves in by 60 to shift the text away from the video sign, and the
    // label goes last so that it draws over the violet. A button without such a label is left as
    // it is.
    if (auto* label = b->transform()->Find("Face/Label")) {
        auto* rt = static_cast<RectTransform*>(label);
        rt->setOffsetMin({60, 0});
        label->SetAsLastSibling();
    }
    // A child of the screen and not of the button, so it has its own two placements and can be
    // switched without touching the button.
    Image* free = uistyle::MakePanel("FreeText", root, uistyle::SEATS[2], {0.5f, 0.5f}, {560, 100}, {300, 70}, 5.0f);
    free->setCornerRoundness(0.5f);
    uistyle::Face(free)->setCornerRoundness(0.5f);
    free->raycastTarget = false;
    uistyle::ShapeLayout::Add(free->rectTransform(), {{0.77f, 0.5f}, {0, 100}, {300, 70}}, {{0.5f, 0}, {0, 300}, {300, 70}});
    uistyle::MakeLabel("Label", uistyle::Face(free)->transform(), "strSpinFree", 36, uistyle::WHITE);
    spin->_freeText = free->gameObject();
    Text* count = uistyle::MakeLabel("CountText", root, "", 56, uistyle::WHITE);
    count->rectTransform()->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    count->rectTransform()->setSizeDelta({300, 80});
    count->rectTransform()->setAnchoredPosition({560, -180});
    uistyle::ShapeLayout::Add(count->rectTransform(), {{0.77f, 0.5f}, {0, -180}, {300, 80}}, {{0.5f, 0}, {0, 60}, {300, 70}});
    spin->_countText = count;
    m->_buttonSpin = spin;
}

}  // namespace

MenuTemplate SpinMenuPrefab() {
    return uistyle::MenuPrefab<SpinMenu>("SpinMenu", [](SpinMenu* m, Transform* root) {
        const SpinConfig* config = PackagedWheel();
        Text* title = uistyle::MakeLabel("TitleText", root, "strSpinTitle", uistyle::TITLE_SIZE, uistyle::WHITE);
        auto* trt = title->rectTransform();
        trt->SetAnchors({0.5f, 1}, {0.5f, 1});
        trt->setPivot({0.5f, 1});
        trt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        trt->setPivot({0.5f, 0.5f});
        trt->setSizeDelta({640, 130});
        trt->setAnchoredPosition({560, 250});
        // A long translation shrinks to fit the title's box, down to size 40 at the smallest.
        title->setResizeTextForBestFit(true);
        title->resizeTextMinSize = 40;
        title->resizeTextMaxSize = uistyle::TITLE_SIZE;
        // In portrait the title spans 240 to 340 units below the top edge, inside the 350 the
        // wheel keeps free.
        uistyle::ShapeLayout::Add(trt, {{0.77f, 0.5f}, {0, 250}, {640, 130}}, {{0.5f, 1}, {0, -290}, {640, 100}});
        MakeWheel(m, root, config);
        MakeSpinButton(m, root);
        Button* back = uistyle::MakeRoundIconButton("CloseBtn", root, menuicons::Back(), uistyle::WHITE, {0, 1}, {110, -210}, 124, uistyle::TEXT_DARK);
        // Landscape's top row holds the experience bar; portrait's holds room beside the coins.
        uistyle::ShapeLayout::Add(back->rectTransform(), {{0, 1}, {110, -210}, {124, 124}}, {{0, 1}, {110, -92}, {124, 124}});
        m->_closeBtn = back;
    });
}

Button* OpenSpinButton(Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    Button* b = uistyle::MakeIconButton("SpinBtn", parent, "strWheel", menuicons::Wheel(), uistyle::SEATS[3], anchor,
                                        position, size);
    auto* open = b->gameObject()->AddComponent<ButtonOpenSpinMenu>();
    // The badge's centre sits 8 units inside the top right corner: on a 160-unit button that is
    // (72, 72), so the 58-unit disc sticks out by 21.
    Image* badge = Disc("BadgeBg", b->transform(), uistyle::SEATS[0], 58, {size.x / 2 - 8, size.y / 2 - 8});
    open->_badgeBg = badge->gameObject();
    open->_countText = uistyle::MakeLabel("CountText", badge->transform(), "", 34, uistyle::WHITE);
    return b;
}

}  // namespace spinlayout
