#pragma once
// Authored party content: the body every seat plays with, its default figure and the figure's
// animation controller.
#include <memory>

#include "engine/core/Prefab.h"

namespace engine {
class AnimatorController;
}

namespace content::party {

// Root "Player": Player, a capsule body that walks (rigid body + collider) and the coloured ground
// marker. The figure comes from the seat's skin (Player.Init).
const engine::Prefab& BodyTemplate();

// The default figure (the base skin without recolouring): a Ragdoll root with an Animator and
// eleven jointed limbs (hips, torso, head, upper and lower arms and legs), ~1.8 units tall, feet
// at y = 0, facing +z, with a hand attach point "Hand" in the right lower arm.
const engine::Prefab& FigureTemplate();

// Limb names in the figure, as animation paths from the figure's root.
namespace limbs {
inline constexpr const char* Hips = "Hips";
inline constexpr const char* Torso = "Hips/Torso";
inline constexpr const char* Head = "Hips/Torso/Head";
inline constexpr const char* ArmUpperL = "Hips/Torso/ArmUpper.L";
inline constexpr const char* ArmLowerL = "Hips/Torso/ArmUpper.L/ArmLower.L";
inline constexpr const char* ArmUpperR = "Hips/Torso/ArmUpper.R";
inline constexpr const char* ArmLowerR = "Hips/Torso/ArmUpper.R/ArmLower.R";
inline constexpr const char* LegUpperL = "Hips/LegUpper.L";
inline constexpr const char* LegLowerL = "Hips/LegUpper.L/LegLower.L";
inline constexpr const char* LegUpperR = "Hips/LegUpper.R";
inline constexpr const char* LegLowerR = "Hips/LegUpper.R/LegLower.R";
inline constexpr const char* Hand = "Hips/Torso/ArmUpper.R/ArmLower.R/Hand";
}  // namespace limbs

// States idle ("stay", also entered by "none"), run, jump1, slide, win, dance1..dance5, throw and
// punch, each reached from any state by the trigger of the same name.
std::shared_ptr<engine::AnimatorController> FigureAnimatorController();

// Hands the match core the body and the default figure above (PlayersData::Load's body, the
// figure a seat gets without a skin). Start-up and every test program call it once.
void InstallBodies();

}  // namespace content::party
