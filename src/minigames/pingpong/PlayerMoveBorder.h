#pragma once
// Keeps a ping-pong player on the line in front of its goal: at the end of every frame the body
// is put back inside the rectangle, whatever way the stick pushed it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"

namespace engine {
class Rigidbody;
}

namespace MiniGame::PingPong {

class PlayerMoveBorder : public engine::Component {
public:
    // x and width run along the floor's x, y and height along its z.
    void Init(engine::Rect borderRect);
    void LateUpdate() override;

    const engine::Rect& BorderRect() const { return _borderRect; }

private:
    engine::Rect _borderRect;
    engine::Ref<engine::Rigidbody> _rigidbody;
};

}  // namespace MiniGame::PingPong
