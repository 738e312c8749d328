#pragma once
// The duel's ring: a round floor that starts wide, holds for a while, then shrinks steadily, so
// a duel of careful walkers still comes to a push. Its floor collider follows the shrinking.
#include "engine/core/Component.h"

namespace engine {
class BoxCollider;
}

namespace MiniGame::Duel {

class DuelRing : public engine::Component {
public:
    // Authored.
    float _startRadius = 6.0f;
    float _endRadius = 1.6f;
    float _holdSeconds = 10.0f;    // full size after the start
    float _shrinkSeconds = 50.0f;  // from the start radius to the end one
    engine::Transform* _visual = nullptr;  // drawn at radius 1, scaled in x and z to the radius
    engine::BoxCollider* _floor = nullptr;  // kept a square around the ring

    void Run() { _running = true; }
    void Stop() { _running = false; }
    void Update() override;

    float Radius() const { return _radius < 0.0f ? _startRadius : _radius; }
    // Whether a point stands outside the ring (its height is ignored).
    bool IsOutside(engine::Vector3 point) const;
    void SetRadius(float radius);

private:
    float _radius = -1.0f;
    float _elapsed = 0.0f;
    bool _running = false;
};

}  // namespace MiniGame::Duel
