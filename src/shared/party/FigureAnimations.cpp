// The figure's clips: poses of the limbs over time, keyed on local Euler angles (degrees).
#include "shared/party/BodyTemplate.h"
#include "engine/anim/AnimatorController.h"
#include "party/RagdollAnimation.h"

using namespace engine;
using Keys = AnimationClip::Vector3Keys;

namespace content::party {
namespace {

// Has to equal the hips' height in BuildFigure: clips set the hips' local position outright, so
// another value would sink the figure into the floor or float it.
constexpr float kHipsY = 0.92f;

// A slow breath: the hips sink 0.02 and the arms spread by 3 degrees over 1.2 seconds. First and
// last keys match so the loop has no jump.
std::shared_ptr<AnimationClip> Idle() {
    auto c = AnimationClip::Create("stay");
    c->loop = true;
    c->SetPositionKeys(limbs::Hips, {{0, {0, kHipsY, 0}}, {0.6f, {0, kHipsY - 0.02f, 0}}, {1.2f, {0, kHipsY, 0}}},
                       CurveInterpolation::Smooth);
    // About z, a negative angle swings a hanging left limb outward and a positive one a right
    // limb, so mirrored poses flip the sign of z and keep x.
    c->SetEulerKeys(limbs::ArmUpperL, {{0, {0, 0, -6}}, {0.6f, {0, 0, -9}}, {1.2f, {0, 0, -6}}}, CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::ArmUpperR, {{0, {0, 0, 6}}, {0.6f, {0, 0, 9}}, {1.2f, {0, 0, 6}}}, CurveInterpolation::Smooth);
    // These limbs are keyed at rest, so idle defines their pose itself and brings back knees,
    // elbows, torso and head that another clip had bent.
    for (const char* p : {limbs::LegUpperL, limbs::LegUpperR, limbs::LegLowerL, limbs::LegLowerR, limbs::ArmLowerL,
                          limbs::ArmLowerR, limbs::Torso, limbs::Head})
        c->SetEulerKeys(p, {{0, Vector3::zero()}, {1.2f, Vector3::zero()}});
    return c;
}

// One loop is two steps of 0.25 seconds. The legs swap poses at the half, and each arm swings
// against the leg on its own side: at 0 the left thigh is forward at -40 while the left arm is
// back at 35.
std::shared_ptr<AnimationClip> Run() {
    auto c = AnimationClip::Create("run");
    c->loop = true;
    const float T = 0.5f, h = T / 2;
    // The hips bob twice per loop, once for each step, lowest when the legs are furthest apart.
    c->SetPositionKeys(limbs::Hips, {{0, {0, kHipsY - 0.04f, 0}}, {T / 4, {0, kHipsY + 0.02f, 0}}, {h, {0, kHipsY - 0.04f, 0}},
                                     {3 * T / 4, {0, kHipsY + 0.02f, 0}}, {T, {0, kHipsY - 0.04f, 0}}},
                       CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::Torso, {{0, {12, 0, 0}}, {T, {12, 0, 0}}});
    c->SetEulerKeys(limbs::LegUpperL, {{0, {-40, 0, 0}}, {h, {35, 0, 0}}, {T, {-40, 0, 0}}}, CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::LegUpperR, {{0, {35, 0, 0}}, {h, {-40, 0, 0}}, {T, {35, 0, 0}}}, CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::LegLowerL, {{0, {10, 0, 0}}, {h, {60, 0, 0}}, {T, {10, 0, 0}}}, CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::LegLowerR, {{0, {60, 0, 0}}, {h, {10, 0, 0}}, {T, {60, 0, 0}}}, CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::ArmUpperL, {{0, {35, 0, -8}}, {h, {-35, 0, -8}}, {T, {35, 0, -8}}}, CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::ArmUpperR, {{0, {-35, 0, 8}}, {h, {35, 0, 8}}, {T, {-35, 0, 8}}}, CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::ArmLowerL, {{0, {-50, 0, 0}}, {T, {-50, 0, 0}}});
    c->SetEulerKeys(limbs::ArmLowerR, {{0, {-50, 0, 0}}, {T, {-50, 0, 0}}});
    // Events fire as the named leg reaches its foremost pose, at 0 for the left and 0.25 for the
    // right. Shift them along with the leg keys, or they fall out of step.
    c->AddEvent(0.0f, "StepLeft");
    c->AddEvent(h, "StepRight");
    c->setLength(T);
    return c;
}

// Starts crouched with the hips at 0.82, peaks at 1.42 after 0.25 seconds and lands at 0.92. This
// lifts the hips inside the figure, not the root. The arms end at the 6 degree spread idle starts
// from, so the blend back is barely visible.
std::shared_ptr<AnimationClip> Jump() {
    auto c = AnimationClip::Create("jump1");
    c->SetPositionKeys(limbs::Hips, {{0, {0, kHipsY - 0.1f, 0}}, {0.25f, {0, kHipsY + 0.5f, 0}}, {0.5f, {0, kHipsY, 0}}},
                       CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::LegUpperL, {{0, {-50, 0, 0}}, {0.25f, {-20, 0, 0}}, {0.5f, {0, 0, 0}}});
    c->SetEulerKeys(limbs::LegUpperR, {{0, {-50, 0, 0}}, {0.25f, {-20, 0, 0}}, {0.5f, {0, 0, 0}}});
    c->SetEulerKeys(limbs::LegLowerL, {{0, {80, 0, 0}}, {0.25f, {40, 0, 0}}, {0.5f, {0, 0, 0}}});
    c->SetEulerKeys(limbs::LegLowerR, {{0, {80, 0, 0}}, {0.25f, {40, 0, 0}}, {0.5f, {0, 0, 0}}});
    c->SetEulerKeys(limbs::ArmUpperL, {{0, {0, 0, -20}}, {0.25f, {0, 0, -150}}, {0.5f, {0, 0, -6}}});
    c->SetEulerKeys(limbs::ArmUpperR, {{0, {0, 0, 20}}, {0.25f, {0, 0, 150}}, {0.5f, {0, 0, 6}}});
    return c;
}

// Drops within 0.15 seconds, holds until 0.65 and is up again by 0.8. Repeating a pose in two
// neighbouring keys is what makes the hold; to lengthen the slide, move the later two keys of each
// limb together.
std::shared_ptr<AnimationClip> Slide() {
    auto c = AnimationClip::Create("slide");
    c->SetPositionKeys(limbs::Hips, {{0, {0, kHipsY, 0}}, {0.15f, {0, 0.35f, 0}}, {0.65f, {0, 0.35f, 0}}, {0.8f, {0, kHipsY, 0}}});
    // Negative x tips the upright torso backward but swings the hanging thighs forward, so the
    // figure leans back with its legs ahead of it.
    c->SetEulerKeys(limbs::Torso, {{0, {0, 0, 0}}, {0.15f, {-55, 0, 0}}, {0.65f, {-55, 0, 0}}, {0.8f, {0, 0, 0}}});
    c->SetEulerKeys(limbs::LegUpperL, {{0, {0, 0, 0}}, {0.15f, {-80, 0, 0}}, {0.65f, {-80, 0, 0}}, {0.8f, {0, 0, 0}}});
    c->SetEulerKeys(limbs::LegUpperR, {{0, {0, 0, 0}}, {0.15f, {-70, 0, 0}}, {0.65f, {-70, 0, 0}}, {0.8f, {0, 0, 0}}});
    return c;
}

// Hops of 0.25 with the arms raised beside the head. At 150 degrees they point up and outward, at
// 170 almost straight up, highest at the top of the hop.
std::shared_ptr<AnimationClip> Win() {
    auto c = AnimationClip::Create("win");
    c->loop = true;
    c->SetPositionKeys(limbs::Hips, {{0, {0, kHipsY, 0}}, {0.25f, {0, kHipsY + 0.25f, 0}}, {0.5f, {0, kHipsY, 0}}},
                       CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::ArmUpperL, {{0, {0, 0, -150}}, {0.25f, {0, 0, -170}}, {0.5f, {0, 0, -150}}});
    c->SetEulerKeys(limbs::ArmUpperR, {{0, {0, 0, 150}}, {0.25f, {0, 0, 170}}, {0.5f, {0, 0, 150}}});
    return c;
}

// Five dances from one pattern: sway, arm waves and a turn, each with its own rhythm.
std::shared_ptr<AnimationClip> Dance(int n) {
    // The name is also the state's and the trigger's name in the controller, so it has to keep
    // this form.
    auto c = AnimationClip::Create("dance" + std::to_string(n));
    c->loop = true;
    // Higher numbers dance slower and wider. For n = 3 the loop lasts 0.9 seconds, with a sway of
    // 17 degrees and arms at 94; n = 5 gives 1.1 seconds, 23 and 130.
    const float T = 0.6f + 0.1f * n;
    const float sway = 8.0f + 3.0f * n;
    const float arm = 40.0f + 18.0f * n;
    // Odd dances also turn the hips 20 degrees to either side; even ones just sway.
    c->SetEulerKeys(limbs::Hips, {{0, {0, (n % 2 ? 20.f : 0.f), sway}}, {T / 2, {0, (n % 2 ? -20.f : 0.f), -sway}}, {T, {0, (n % 2 ? 20.f : 0.f), sway}}},
                    CurveInterpolation::Smooth);
    // Two dips per loop, 0.03 deep for n = 1 and 0.15 for n = 5. The product is already a float
    // when it is divided, so odd numbers lose nothing.
    c->SetPositionKeys(limbs::Hips, {{0, {0, kHipsY, 0}}, {T / 4, {0, kHipsY - 0.06f * n / 2, 0}}, {T / 2, {0, kHipsY, 0}},
                                     {3 * T / 4, {0, kHipsY - 0.06f * n / 2, 0}}, {T, {0, kHipsY, 0}}},
                       CurveInterpolation::Smooth);
    // The arms take turns: the left is up at the ends of the loop, the right at its middle. From
    // the third dance on they also swing forward.
    c->SetEulerKeys(limbs::ArmUpperL, {{0, {n > 2 ? -arm : 0.f, 0, -arm}}, {T / 2, {0, 0, -20}}, {T, {n > 2 ? -arm : 0.f, 0, -arm}}},
                    CurveInterpolation::Smooth);
    c->SetEulerKeys(limbs::ArmUpperR, {{0, {0, 0, 20}}, {T / 2, {n > 2 ? -arm : 0.f, 0, arm}}, {T, {0, 0, 20}}},
                    CurveInterpolation::Smooth);
    // The elbow bend goes by n % 3: straight for 3, 30 degrees for 1 and 4, 60 for 2 and 5.
    c->SetEulerKeys(limbs::ArmLowerL, {{0, {-30.f * (n % 3), 0, 0}}, {T, {-30.f * (n % 3), 0, 0}}});
    c->SetEulerKeys(limbs::ArmLowerR, {{0, {-30.f * (n % 3), 0, 0}}, {T, {-30.f * (n % 3), 0, 0}}});
    // The opposite of the hips' tilt at the same moments, so the head stays level while the body
    // leans.
    c->SetEulerKeys(limbs::Head, {{0, {0, 0, -sway}}, {T / 2, {0, 0, sway}}, {T, {0, 0, -sway}}}, CurveInterpolation::Smooth);
    return c;
}

// Winds up until 0.12 with the arm nearly overhead and the right shoulder turned back, then whips
// forward by 0.22 as the torso turns the other way. The right arm is used because the figure's
// "Hand" hangs from it.
std::shared_ptr<AnimationClip> Throw() {
    auto c = AnimationClip::Create("throw");
    c->SetEulerKeys(limbs::ArmUpperR, {{0, {0, 0, 8}}, {0.12f, {-160, 0, 10}}, {0.22f, {-40, 0, 8}}, {0.4f, {0, 0, 6}}});
    c->SetEulerKeys(limbs::ArmLowerR, {{0, {0, 0, 0}}, {0.12f, {-60, 0, 0}}, {0.22f, {0, 0, 0}}, {0.4f, {0, 0, 0}}});
    c->SetEulerKeys(limbs::Torso, {{0, {0, 0, 0}}, {0.12f, {-10, 20, 0}}, {0.22f, {15, -15, 0}}, {0.4f, {0, 0, 0}}});
    return c;
}

// The elbow starts folded at -90 and straightens while the upper arm rises to level, so the fist
// travels forward. The strike takes 0.1 seconds and the return twice that.
std::shared_ptr<AnimationClip> Punch() {
    auto c = AnimationClip::Create("punch");
    c->SetEulerKeys(limbs::ArmUpperR, {{0, {0, 0, 8}}, {0.1f, {-90, 0, 0}}, {0.3f, {0, 0, 6}}});
    c->SetEulerKeys(limbs::ArmLowerR, {{0, {-90, 0, 0}}, {0.1f, {0, 0, 0}}, {0.3f, {0, 0, 0}}});
    c->SetEulerKeys(limbs::Torso, {{0, {0, 0, 0}}, {0.1f, {5, -25, 0}}, {0.3f, {0, 0, 0}}});
    return c;
}

// Four short tricks of a skydiver, "effect1" to "effect4": a starfish, a wave to the others, a tuck
// and a barrel roll, each back to the plain pose at its end.
std::shared_ptr<AnimationClip> Effect(int n) {
    auto c = AnimationClip::Create("effect" + std::to_string(n));
    const float T = 0.9f, m = T / 2;
    switch (n) {
        case 1:  // starfish
            c->SetEulerKeys(limbs::ArmUpperL, {{0, {0, 0, -6}}, {0.25f, {0, 0, -100}}, {0.65f, {0, 0, -100}}, {T, {0, 0, -6}}});
            c->SetEulerKeys(limbs::ArmUpperR, {{0, {0, 0, 6}}, {0.25f, {0, 0, 100}}, {0.65f, {0, 0, 100}}, {T, {0, 0, 6}}});
            c->SetEulerKeys(limbs::LegUpperL, {{0, {0, 0, 0}}, {0.25f, {0, 0, -35}}, {0.65f, {0, 0, -35}}, {T, {0, 0, 0}}});
            c->SetEulerKeys(limbs::LegUpperR, {{0, {0, 0, 0}}, {0.25f, {0, 0, 35}}, {0.65f, {0, 0, 35}}, {T, {0, 0, 0}}});
            break;
        case 2:  // a wave with the right arm
            c->SetEulerKeys(limbs::ArmUpperR, {{0, {0, 0, 6}}, {0.2f, {0, 0, 150}}, {0.7f, {0, 0, 150}}, {T, {0, 0, 6}}});
            // The upper arm stays raised while the forearm rocks 40 degrees to each side, which
            // makes the wave.
            c->SetEulerKeys(limbs::ArmLowerR, {{0, {0, 0, 0}}, {0.3f, {0, 0, 40}}, {0.45f, {0, 0, -40}}, {0.6f, {0, 0, 40}},
                                               {T, {0, 0, 0}}},
                            CurveInterpolation::Smooth);
            c->SetEulerKeys(limbs::Head, {{0, {0, 0, 0}}, {m, {0, 25, 0}}, {T, {0, 0, 0}}}, CurveInterpolation::Smooth);
            break;
        case 3:  // tuck: knees to the chest, arms round them
            // -100 lifts the thighs a little above level, and 120 at the knees folds the shins
            // back under them.
            c->SetEulerKeys(limbs::LegUpperL, {{0, {0, 0, 0}}, {0.3f, {-100, 0, 0}}, {0.6f, {-100, 0, 0}}, {T, {0, 0, 0}}});
            c->SetEulerKeys(limbs::LegUpperR, {{0, {0, 0, 0}}, {0.3f, {-100, 0, 0}}, {0.6f, {-100, 0, 0}}, {T, {0, 0, 0}}});
            c->SetEulerKeys(limbs::LegLowerL, {{0, {0, 0, 0}}, {0.3f, {120, 0, 0}}, {0.6f, {120, 0, 0}}, {T, {0, 0, 0}}});
            c->SetEulerKeys(limbs::LegLowerR, {{0, {0, 0, 0}}, {0.3f, {120, 0, 0}}, {0.6f, {120, 0, 0}}, {T, {0, 0, 0}}});
            c->SetEulerKeys(limbs::ArmUpperL, {{0, {0, 0, -6}}, {0.3f, {-70, 0, -20}}, {0.6f, {-70, 0, -20}}, {T, {0, 0, -6}}});
            c->SetEulerKeys(limbs::ArmUpperR, {{0, {0, 0, 6}}, {0.3f, {-70, 0, 20}}, {0.6f, {-70, 0, 20}}, {T, {0, 0, 6}}});
            c->SetEulerKeys(limbs::Torso, {{0, {0, 0, 0}}, {0.3f, {25, 0, 0}}, {0.6f, {25, 0, 0}}, {T, {0, 0, 0}}});
            break;
        default:  // barrel roll about the body's length
            // Quarter turns as separate keys. 0 and 360 are the same orientation, so two keys
            // alone could blend to no turn at all; steps of 90 fix the direction. Ending on 360
            // leaves the figure facing as it began.
            c->SetEulerKeys(limbs::Hips, {{0, {0, 0, 0}}, {m / 2, {0, 90, 0}}, {m, {0, 180, 0}}, {1.5f * m, {0, 270, 0}},
                                          {T, {0, 360, 0}}});
            c->SetEulerKeys(limbs::ArmUpperL, {{0, {0, 0, -6}}, {m, {0, 0, -60}}, {T, {0, 0, -6}}}, CurveInterpolation::Smooth);
            c->SetEulerKeys(limbs::ArmUpperR, {{0, {0, 0, 6}}, {m, {0, 0, 60}}, {T, {0, 0, 6}}}, CurveInterpolation::Smooth);
            break;
    }
    c->setLength(T);
    return c;
}

}  // namespace

// Each call builds a new controller with its own clips. States and triggers are added before the
// transitions that refer to them by name, and a state's name doubles as its trigger, except
// "none", which leads to "stay".
std::shared_ptr<AnimatorController> FigureAnimatorController() {
    auto ctrl = std::make_shared<AnimatorController>("Figure");
    // The last argument is true for exactly those clips that set loop themselves; keep the two in
    // agreement.
    ctrl->AddState("stay", Idle(), true);
    ctrl->AddState("run", Run(), true);
    ctrl->AddState("jump1", Jump(), false);
    ctrl->AddState("slide", Slide(), false);
    ctrl->AddState("win", Win(), true);
    for (int i = 1; i <= 5; ++i) ctrl->AddState("dance" + std::to_string(i), Dance(i), true);
    ctrl->AddState("throw", Throw(), false);
    ctrl->AddState("punch", Punch(), false);
    for (int i = 1; i <= 4; ++i) ctrl->AddState("effect" + std::to_string(i), Effect(i), false);
    ctrl->SetEntryState("stay");

    // Covers the enum values 0 to 10. Their ToString names must supply the triggers used below and
    // not added elsewhere: "none", "jump1", "slide" and the eight in loops. A value added to the
    // enum needs this bound raised.
    for (int i = 0; i <= 10; ++i) ctrl->AddTrigger(ToString(static_cast<RagdollAnimation>(i)));
    ctrl->AddTrigger("throw");
    ctrl->AddTrigger("punch");
    for (int i = 1; i <= 4; ++i) ctrl->AddTrigger("effect" + std::to_string(i));

    const char* loops[] = {"stay", "run", "win", "dance1", "dance2", "dance3", "dance4", "dance5"};
    // NoSelf ignores the trigger of the state already playing, so asking for "run" repeatedly does
    // not restart the stride.
    for (const char* s : loops) ctrl->AddAnyStateTransition(s).If(s).Duration(0.12f).NoSelf();
    ctrl->AddAnyStateTransition("stay").If("none").Duration(0.12f).NoSelf();
    // One-shots start over when fired again and fall back to idle at their end.
    for (const char* s : {"jump1", "slide", "throw", "punch", "effect1", "effect2", "effect3", "effect4"}) {
        // The blend is shorter than for the loops because these moves peak early: a punch lands at
        // 0.1 seconds, before a 0.12 second blend would have finished.
        ctrl->AddAnyStateTransition(s).If(s).Duration(0.05f);
        // Exit time 1.0 is the whole clip, so it plays out before the blend to idle; no trigger is
        // needed.
        ctrl->AddTransition(s, "stay").ExitTime(1.0f).Duration(0.15f);
    }
    return ctrl;
}

}  // namespace content::party
