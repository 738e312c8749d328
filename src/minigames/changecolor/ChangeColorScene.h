#pragma once
namespace engine {
class Scene;
}

// The "ChangeColor" scene: the plain arena with a grid of paintable tiles over its floor.
void BuildChangeColorScene(engine::Scene& scene);
