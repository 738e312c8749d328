#pragma once
// The race track: four lanes along +z from the start line to the finish line, seen from the side.
namespace engine {
class Scene;
}

namespace MiniGame::RunnerTap {

inline constexpr float START_Z = -9.0f;
inline constexpr float FINISH_Z = 9.0f;
// Lane of seat i: seats 1 and 2 nearest the camera, as their blocks sit at the bottom.
inline constexpr float LANE_X[4] = {3.0f, 1.0f, -1.0f, -3.0f};

}  // namespace MiniGame::RunnerTap

void BuildRunnerTapScene(engine::Scene& scene);
