/*
 * Draws the skin screens' pictograms from signed distance functions and builds the widgets those
 * screens share. Box and Segment give a distance that is negative inside the shape; the icons join
 * shapes with min, cut one out of another with max and a negated distance, and keep the painted
 * sprite in a static for later calls. The builders create their objects under a given parent and
 * return the part the caller needs. AddTileAnimator relies on the tile's children being named
 * "Face" and "SelectedOutline".
 */
#include "menus/skins/SkinsLook.h"

#include "shared/ui/ShapeLayout.h"

#include <algorithm>
#include <cmath>

#include "menus/core/MenuIcons.h"
#include "menus/core/MenuStyle.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/resources/ResourceSprites.h"
#include "skins/preview/Object3DPreview.h"

using engine::Color;
using engine::Vector2;
using namespace engine::ui;

namespace skinslook {

namespace {

// Signed distance to a rounded box centred at (cx, cy). The half sizes hw and hh include the
// corner radius r, which must not exceed either, or the sides fall short. For Box(0.7, 0, 0, 0,
// 0.7, 0.16, 0.12), dx is 0.12 and dy -0.04, so the result is 0.12 + 0 - 0.12 = 0: exactly on the
// edge.
float Box(float u, float v, float cx, float cy, float hw, float hh, float r) {
    const float dx = std::fabs(u - cx) - hw + r, dy = std::fabs(v - cy) - hh + r;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - r;
}

float Segment(float u, float v, float ax, float ay, float bx, float by, float r) {
    const float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
    // Where the point projects onto the line from a to b, clamped so that beyond the ends the
    // distance is to the end itself; this gives round caps of radius r. The ends must differ, as
    // their squared distance is the divisor.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// Painted white so that the image showing it can tint it. The shape is a plain function pointer,
// so the lambdas passed here can't capture anything.
std::shared_ptr<engine::Sprite> White(const char* name, float (*sdf)(float, float)) {
    return ResourceSprites::Paint(name, sdf, [](float, float, float) { return Color::white(); });
}

}  // namespace

std::shared_ptr<engine::Sprite> PlusIcon() {
    static auto s = White("plus", [](float u, float v) {
        return std::min(Box(u, v, 0, 0, 0.7f, 0.16f, 0.12f), Box(u, v, 0, 0, 0.16f, 0.7f, 0.12f));
    });
    return s;
}

std::shared_ptr<engine::Sprite> PencilIcon() {
    static auto s = White("pencil", [](float u, float v) {
        const float shaft = Segment(u, v, -0.45f, -0.45f, 0.55f, 0.55f, 0.2f);
        const float tip = Segment(u, v, -0.72f, -0.72f, -0.5f, -0.5f, 0.1f);
        // A notch between the shaft and its cap.
        const float notch = Segment(u, v, 0.22f, 0.42f, 0.42f, 0.22f, 0.035f);
        // The notch runs across the shaft's diagonal, centred at (0.32, 0.32), and is cut from the
        // joined shaft and tip.
        return std::max(std::min(shaft, tip), -notch);
    });
    return s;
}

std::shared_ptr<engine::Sprite> TrashIcon() {
    static auto s = White("trash", [](float u, float v) {
        const float bin = Box(u, v, 0, -0.22f, 0.5f, 0.58f, 0.1f);
        const float lid = Box(u, v, 0, 0.5f, 0.68f, 0.09f, 0.06f);
        const float handle = Box(u, v, 0, 0.66f, 0.2f, 0.1f, 0.05f);
        // The grooves are cut after the join, but they reach only from -0.62 to 0.18, inside the
        // bin's -0.8 to 0.36, so lid and handle stay whole.
        float d = std::min(bin, std::min(lid, handle));
        // Three grooves down the bin.
        for (float x : {-0.22f, 0.0f, 0.22f}) d = std::max(d, -Box(u, v, x, -0.22f, 0.05f, 0.4f, 0.04f));
        return d;
    });
    return s;
}

std::shared_ptr<engine::Sprite> CornerTriangle() {
    // Inside is where u + v exceeds 0.1: (0.5, 0.5) gives about -0.64, the centre about 0.07.
    // Dividing by the root of 2 turns the sum into a true distance.
    static auto s = White("corner", [](float u, float v) {
        // The upper-right half of the square, rounded a little.
        return (-(u + v) + 0.1f) / std::sqrt(2.0f);
    });
    return s;
}

std::shared_ptr<engine::Sprite> LockIcon() {
    static auto s = White("lock", [](float u, float v) {
        const float body = Box(u, v, 0, -0.28f, 0.6f, 0.46f, 0.12f);
        // A band between radii 0.25 and 0.47 around (0, 0.22), cut off below v = 0.2 so that just
        // the upper arch is left.
        const float ring = std::max(std::fabs(std::hypot(u, v - 0.22f) - 0.36f) - 0.11f, -(v - 0.2f));
        const float hole = Box(u, v, 0, -0.3f, 0.07f, 0.17f, 0.06f);
        return std::max(std::min(body, ring), -hole);
    });
    return s;
}

void AddTileAnimator(engine::GameObject* tile) {
    // Built on the first call and shared by all tiles; each tile gets its own Animator, which is
    // where its state lives.
    static auto controller = [] {
        auto idle = engine::AnimationClip::Create("idle");
        // Single keys that write the resting look, so leaving "selected" in mid-pulse brings the
        // face back to full size and hides the outline.
        idle->SetScaleKeys("Face", {{0, {1, 1, 1}}});
        idle->SetActiveKeys("SelectedOutline", {{0, false}});
        idle->setLength(0.01f);
        auto selected = engine::AnimationClip::Create("selected");
        selected->SetScaleKeys("Face", {{0, {1, 1, 1}}, {0.45f, {1.06f, 1.06f, 1}}, {0.9f, {1, 1, 1}}},
                               engine::CurveInterpolation::Smooth);
        selected->SetActiveKeys("SelectedOutline", {{0, true}});
        selected->setLength(0.9f);
        auto refresh = engine::AnimationClip::Create("refresh");
        refresh->SetScaleKeys("Face", {{0, {0.9f, 0.9f, 1}}, {0.14f, {1.1f, 1.1f, 1}}, {0.28f, {1, 1, 1}}},
                              engine::CurveInterpolation::Smooth);
        refresh->setLength(0.28f);
        auto c = std::make_shared<engine::AnimatorController>("skinTile");
        c->AddState("idle", idle);
        c->AddState("selected", selected, true);
        c->AddState("refresh", refresh);
        c->AddBool("selected");
        c->AddTrigger("refresh");
        c->AddTransition("idle", "selected").If("selected");
        c->AddTransition("selected", "idle").IfNot("selected");
        // A pop can start from any state. Its two exits wait for the clip's end (0.28 s) and test
        // opposite values of "selected", so exactly one applies and the tile returns to the state
        // the bool asks for, even if it changed during the pop.
        c->AddAnyStateTransition("refresh").If("refresh");
        c->AddTransition("refresh", "selected").If("selected").ExitTime(1.0f);
        c->AddTransition("refresh", "idle").IfNot("selected").ExitTime(1.0f);
        return c;
    }();
    auto* animator = tile->AddComponent<engine::Animator>();
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->setRuntimeAnimatorController(controller);
}

Button* MakeBackButton(engine::Transform* root) {
    Button* b = uistyle::MakeButton("CloseBtn", root, "", uistyle::WHITE, {0, 1}, {110, -92}, {124, 124}, 30);
    if (auto* img = b->GetComponent<Image>()) img->setCornerRoundness(0.5f);
    engine::Transform* face = b->transform()->Find("Face");
    if (face) {
        // The face is an image of its own over the button's, so it needs the same rounding to look
        // round.
        face->gameObject()->GetComponent<Image>()->setCornerRoundness(0.5f);
        uistyle::MakeIcon("Icon", face, menuicons::Back(), {0.5f, 0.5f}, {0, 0}, {62, 62}, uistyle::TEXT_DARK);
    }
    return b;
}

Button* MakeIconButton(const std::string& name, engine::Transform* parent, const std::string& key,
                       std::shared_ptr<engine::Sprite> icon, Vector2 anchor, Vector2 position, Vector2 size, int fontSize) {
    Button* b = uistyle::MakeButton(name, parent, key, uistyle::PURPLE, anchor, position, size, fontSize);
    engine::Transform* face = b->transform()->Find("Face");
    if (!face) return b;
    if (engine::Transform* label = face->Find("Label")) {
        auto* rt = static_cast<RectTransform*>(label);
        // Icon and label scale with the button's height: at a height of 100 the icon is 50 wide
        // and placed at 55, and the label starts at 90.
        rt->setOffsetMin({size.y * 0.9f, 0});
        rt->setOffsetMax({-16, 0});
        // Longer words in other languages shrink to fit.
        auto* text = label->gameObject()->GetComponent<Text>();
        text->setResizeTextForBestFit(true);
        // Integer halving: the default size of 40 may shrink to 20.
        text->resizeTextMinSize = fontSize / 2;
        text->resizeTextMaxSize = fontSize;
    }
    uistyle::MakeIcon("Icon", face, std::move(icon), {0, 0.5f}, {size.y * 0.55f, 0}, {size.y * 0.5f, size.y * 0.5f});
    return b;
}

Object3DPreview* MakePreview(engine::Transform* parent, Vector2 anchor, Vector2 position, float size) {
    // A soft floor shadow where the figure stands, drawn before the figure's picture.
    Image* floor = UIFactory::CreateImage("Floor", parent, {0.05f, 0.03f, 0.16f, 0.35f});
    floor->setCornerRoundness(0.5f);
    floor->raycastTarget = false;
    floor->rectTransform()->SetAnchors(anchor, anchor);
    // All measures follow the window's size: at 500 the shadow is 210 by 40 and lies 185 below the
    // window's centre.
    floor->rectTransform()->setSizeDelta({size * 0.42f, size * 0.08f});
    floor->rectTransform()->setAnchoredPosition({position.x, position.y - size * 0.37f});
    RectTransform* rt = uistyle::MakeRect("Object3DPreview", parent, anchor, position, {size, size});
    auto* image = rt->gameObject()->AddComponent<RawImage>();
    auto* preview = rt->gameObject()->AddComponent<Object3DPreview>();
    preview->_image = image;
    // The bodies stand about 1.9 units tall and are shown at the menus' scale.
    preview->CreateStage(Object3DPreview::ICON_SIZE, 1.9f * 0.38f);
    return preview;
}

void MakeTitle(engine::Transform* root, const std::string& key) {
    // Beside the back button, leaving the upper-right corner to the coin bar.
    Text* title = uistyle::MakeLabel("TitleText", root, key, 72, uistyle::WHITE, TextAnchor::MiddleLeft);
    auto* trt = title->rectTransform();
    trt->SetAnchors({0, 1}, {0, 1});
    // The upper-left pivot makes the positions below the title's left and top edge, so a change of
    // width moves just the right end.
    trt->setPivot({0, 1});
    trt->setSizeDelta({900, 140});
    trt->setAnchoredPosition({210, -22});
    title->setHorizontalOverflow(HorizontalWrapMode::Overflow);  // one line, shrunk to fit
    title->setResizeTextForBestFit(true);
    title->resizeTextMinSize = 40;
    title->resizeTextMaxSize = 72;
    // Beside the back button it ends where the coin bar starts (it shrinks on a 4:3 screen); a
    // portrait screen has no room there: the row below them.
    uistyle::ShapeLayout::Add(trt, {{0, 1}, {210, -22}, {-(210 + uistyle::COIN_BAR_ROOM), 140}, {1, 1}},
                              {{0, 1}, {60, -150}, {960, 110}});
}

}  // namespace skinslook
