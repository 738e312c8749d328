/*
 * Builds the animator controllers that menus play when they appear and go. Controller puts
 * together the states and triggers around two clips made in code, and apart from the controller's
 * name only the length of the show clip differs between the menu and the alert version. Each
 * version is built on the first request and then shared. The state and trigger names are the
 * strings BaseMenu fires and polls, so they have to change together.
 */
#include "menus/core/MenuAnimations.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace menuanim {

void RegisterUiFloatProperties() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::AnimationClip::RegisterFloatProperty(ALPHA_PROPERTY, [](engine::GameObject* go, float v) {
        // An object without a CanvasGroup is skipped: its scale still animates, but there is no
        // fade.
        if (auto* group = go ? go->GetComponent<engine::ui::CanvasGroup>() : nullptr) group->alpha = v;
    });
}

namespace {

using engine::AnimationCurve;
using engine::CurveInterpolation;

// The pop-in: scale 0.85 -> 1.05 -> 1 with a quick fade, then held until length.
std::shared_ptr<engine::AnimationClip> ShowClip(float length) {
    auto show = engine::AnimationClip::Create("show");
    // With a length of 0.25 the last two keys share the same time and value; with 1.4 they hold
    // full size for 1.15 s.
    show->SetScaleKeys("", {{0.0f, {0.85f, 0.85f, 1}}, {0.16f, {1.05f, 1.05f, 1}}, {SHOW_SECONDS, {1, 1, 1}},
                            {length, {1, 1, 1}}},
                       CurveInterpolation::Smooth);
    show->SetFloatCurve("", ALPHA_PROPERTY,
                        AnimationCurve({{0.0f, 0.0f}, {0.12f, 0.9f}, {0.18f, 1.0f}, {length, 1.0f}},
                                       CurveInterpolation::Smooth));
    show->setLength(length);
    return show;
}

std::shared_ptr<engine::AnimatorController> Controller(const char* name, float showLength) {
    // Done before the clips below name the alpha property.
    RegisterUiFloatProperties();
    auto hide = engine::AnimationClip::Create("hide");
    hide->SetScaleKeys("", {{0.0f, {1, 1, 1}}, {HIDE_SECONDS, {0.9f, 0.9f, 1}}}, CurveInterpolation::Smooth);
    hide->SetFloatCurve("", ALPHA_PROPERTY, AnimationCurve::EaseInOut(0.0f, 1.0f, HIDE_SECONDS, 0.0f));
    hide->setLength(HIDE_SECONDS);
    auto c = std::make_shared<engine::AnimatorController>(name);
    c->AddState("idle");
    c->AddState("show", ShowClip(showLength));
    c->AddState("hide", hide);
    c->AddTrigger("show");
    c->AddTrigger("hide");
    c->AddAnyStateTransition("show").If("show");
    c->AddAnyStateTransition("hide").If("hide");
    return c;
}

}  // namespace

std::shared_ptr<engine::AnimatorController> MenuController() {
    static std::shared_ptr<engine::AnimatorController> controller = Controller("menu", SHOW_SECONDS);
    return controller;
}

std::shared_ptr<engine::AnimatorController> AlertController() {
    static std::shared_ptr<engine::AnimatorController> controller = Controller("alert", ALERT_SECONDS);
    return controller;
}

engine::Animator* AddMenuAnimator(engine::GameObject* menuRoot) {
    if (!menuRoot) return nullptr;
    if (!menuRoot->GetComponent<engine::ui::CanvasGroup>()) menuRoot->AddComponent<engine::ui::CanvasGroup>();
    auto* animator = menuRoot->GetComponent<engine::Animator>();
    if (!animator) animator = menuRoot->AddComponent<engine::Animator>();
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // Replaces whatever controller was set, so a menu that wants another one must set it after
    // this call.
    animator->setRuntimeAnimatorController(MenuController());
    return animator;
}

}  // namespace menuanim
