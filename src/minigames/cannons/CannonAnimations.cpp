// The cannon's clips: it rises out of its hatch with a squash, swells and kicks back as it fires,
// and sinks again.
#include "minigames/cannons/CannonsContent.h"
#include "engine/anim/AnimatorController.h"

using namespace engine;

namespace content::cannons {
namespace {

constexpr const char* kModel = "Model";
constexpr const char* kBody = "Model/Body";
constexpr const char* kBarrel = "Model/Body/Barrel";
// The model's height when hidden; show starts here and hide ends here, so the two clips join
// without a jump.
constexpr float kSunk = -1.4f;
const Vector3 kBarrelRest{-0.1f, MUZZLE_HEIGHT, 0};

std::shared_ptr<AnimationClip> Show() {
    auto c = AnimationClip::Create("show");
    const float T = SHOW_SECONDS;
    // The model overshoots to 0.18 at 0.38 seconds and settles at 0.5. The body's squash peaks
    // between the two, at 0.45, as the cannon comes down.
    c->SetPositionKeys(kModel, {{0, {0, kSunk, 0}}, {0.38f, {0, 0.18f, 0}}, {0.5f, {0, 0, 0}}, {T, {0, 0, 0}}},
                       CurveInterpolation::Smooth);
    c->SetScaleKeys(kBody, {{0, {0.8f, 1.25f, 0.8f}}, {0.3f, {0.8f, 1.25f, 0.8f}}, {0.45f, {1.18f, 0.82f, 1.18f}}, {T, {1, 1, 1}}},
                    CurveInterpolation::Smooth);
    // A cannon sunk mid-shot comes back at rest.
    c->SetPositionKeys(kBarrel, {{0, kBarrelRest}, {T, kBarrelRest}});
    c->SetScaleKeys(kBarrel, {{0, {1, 1, 1}}, {T, {1, 1, 1}}});
    // Cannon binds this name and starts its shot delay from it, so moving the event also moves the
    // shot.
    c->AddEvent(T, "OnEndShowAnimation");
    c->setLength(T);
    return c;
}

// Timed with the shot, which follows the end of "show" by half a second.
std::shared_ptr<AnimationClip> Aim() {
    auto c = AnimationClip::Create("aim");
    // The ball leaves along negative x, so the barrel is kicked the other way, by 0.28 along
    // positive x.
    const Vector3 kicked = kBarrelRest + Vector3(0.28f, 0.04f, 0);
    c->SetScaleKeys(kBarrel, {{0, {1, 1, 1}}, {0.46f, {0.94f, 1.16f, 1.16f}}, {0.52f, {1.08f, 0.9f, 0.9f}}, {0.7f, {1, 1, 1}}},
                    CurveInterpolation::Smooth);
    // With the shot at 0.5 seconds, the barrel holds still until 0.49, is fully kicked back at
    // 0.55 and is at rest again by 0.85, just before the clip ends at 0.9.
    c->SetPositionKeys(kBarrel, {{0, kBarrelRest}, {0.49f, kBarrelRest}, {0.55f, kicked}, {0.85f, kBarrelRest}},
                       CurveInterpolation::Smooth);
    c->setLength(0.9f);
    return c;
}

std::shared_ptr<AnimationClip> Hide() {
    auto c = AnimationClip::Create("hide");
    const float T = HIDE_SECONDS;
    // A small hop of 0.12 comes before the drop and gives a short warning that the cannon is
    // leaving.
    c->SetPositionKeys(kModel, {{0, {0, 0, 0}}, {0.1f, {0, 0.12f, 0}}, {T, {0, kSunk, 0}}}, CurveInterpolation::Smooth);
    c->SetScaleKeys(kBody, {{0, {1, 1, 1}}, {0.1f, {1.12f, 0.88f, 1.12f}}, {0.3f, {0.85f, 1.15f, 0.85f}}, {T, {0.8f, 1.2f, 0.8f}}},
                    CurveInterpolation::Smooth);
    // Raised only once the model is fully down, since Cannon deactivates the object on it.
    c->AddEvent(T, "OnEndHideAnimation");
    c->setLength(T);
    return c;
}

}  // namespace

// One controller is built on first use and shared by all cannons. Left alone it runs show, aim and
// idle in turn; the triggers can interrupt any of these.
std::shared_ptr<AnimatorController> CannonAnimatorController() {
    static const auto ctrl = [] {
        auto c = std::make_shared<AnimatorController>("Cannon");
        c->AddTrigger("show").AddTrigger("hide");
        c->AddState("show", Show(), false);
        c->AddState("aim", Aim(), false);
        c->AddState("idle");
        c->AddState("hide", Hide(), false);
        c->SetEntryState("show");
        c->AddTransition("show", "aim").ExitTime(1.0f);
        c->AddTransition("aim", "idle").ExitTime(1.0f);
        // NoSelf keeps a repeated hide from restarting the sinking, which would put off its end
        // event.
        c->AddAnyStateTransition("hide").If("hide").NoSelf();
        c->AddAnyStateTransition("show").If("show");
        return c;
    }();
    return ctrl;
}

}  // namespace content::cannons
