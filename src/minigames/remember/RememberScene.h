#pragma once
// The "Remember" scene: the plain arena with two sample figures in the middle, a seat figure in
// front of each seat's body, spawn points for four and the seat blocks.
namespace engine {
class Scene;
}

namespace MiniGame::Remember {

void BuildRememberScene(engine::Scene& scene);

}  // namespace MiniGame::Remember
