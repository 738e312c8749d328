/*
 * Clamps the body's floor position to the rectangle given to Init; until Init has found a
 * Rigidbody, LateUpdate does nothing.
 */
#include "minigames/pingpong/PlayerMoveBorder.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace MiniGame::PingPong {

void PlayerMoveBorder::Init(Rect borderRect) {
    _borderRect = borderRect;
    _rigidbody = GetComponent<Rigidbody>();
}

void PlayerMoveBorder::LateUpdate() {
    Rigidbody* rb = _rigidbody.get();
    if (!rb) return;
    Vector3 p = rb->position();
    p.x = std::clamp(p.x, _borderRect.xMin(), _borderRect.xMax());
    // With a y range of -1 to 1, z 1.4 becomes 1.
    p.z = std::clamp(p.z, _borderRect.yMin(), _borderRect.yMax());
    rb->setPosition(p);
}

}  // namespace MiniGame::PingPong
