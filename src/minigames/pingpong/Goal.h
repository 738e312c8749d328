#pragma once
// One seat's goal: an open trigger in the seat's colour while its player still has lives, a
// white wall once they are out (or from the start when the seat is empty). Gives its player the
// short line in front of it to walk on.
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine
class Player;

namespace MiniGame::PingPong {

class Goal : public engine::Component {
public:
    // Authored.
    std::string _playerId;         // the seat that owns this goal
    float _moveBorder = 1.5f;      // distance of the walking line from the goal, along its forward
    float _fromGoalBorder = 3.0f;  // half the walking line's length

    const std::string& PlayerId() const { return _playerId; }

    void Init(engine::Color color, Player* player);
    void Locked();

    // The walking line as a floor rectangle (x, z): a line for a goal facing along x or z.
    engine::Rect MoveRect() const;
    bool IsOpen() const;

    engine::Event<Goal*> OnGoal;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr float LOCK_SECONDS = 0.2f;

private:
    void SetColor(engine::Color color);

    engine::MeshRenderer* _meshRenderer = nullptr;
    engine::Collider* _collider = nullptr;
    engine::Coroutine _lockTween;
};

}  // namespace MiniGame::PingPong
