#pragma once
// The "Coins" scene: the plain arena, the roulette with its prizes at the centre, a stand with a
// button in front of each seat's figure, spawn points for four and the seat blocks.
#include "engine/core/Prefab.h"
#include "engine/math/Vector3.h"

namespace engine {
class Scene;
}

namespace MiniGame::Coins {

// Where seat i (0..3) stands: on the diagonal toward its corner of the screen, facing the centre.
engine::Vector3 SeatPoint(int seat);
inline constexpr float SEAT_RADIUS = 4.6f;
inline constexpr float STAND_RADIUS = 3.3f;
// Height of the prize on show above the floor.
inline constexpr float DISPLAY_HEIGHT = 2.1f;

// A prize: RouletteElement with its score, a slowly turning model under it.
engine::Prefab PrizeTemplate(const char* kind, int score);
// A stand: StandWithButton (Animator, trigger "alarm" flashes and presses the button).
const engine::Prefab& StandTemplate();

void BuildCoinsScene(engine::Scene& scene);

}  // namespace MiniGame::Coins
