#pragma once
// A seat's figure standing on a podium place, shared by the results and the champion screens.
#include <memory>

#include "engine/core/Prefab.h"

namespace engine {
class AnimatorController;
class Camera;
class Transform;
}  // namespace engine
class Player;
class PlayerData;

namespace ingame {

// The seat's body in its current skin under place, turned to the camera, without physics, with
// the skin's name over its head (seen through labelCamera). Null, logged, without a body template.
Player* PlacePodiumFigure(const PlayerData* seat, engine::Transform* place, int placeNumber,
                          const std::shared_ptr<engine::AnimatorController>& animations, const engine::Prefab& nameLabel,
                          engine::Camera* labelCamera);

}  // namespace ingame
