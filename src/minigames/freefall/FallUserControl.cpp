/*
 * Turns the stick into sideways movement for the PlayerItem on the same object and keeps the last
 * shaft speed, so that letting go or taking up the stick can switch between diving and plain
 * falling at once.
 */
#include "minigames/freefall/FallUserControl.h"

#include "engine/core/GameObject.h"
#include "minigames/freefall/PlayerItem.h"

using namespace engine;

namespace MiniGame::FreeFall {

PlayerItem* FallUserControl::Item() { return GetComponent<PlayerItem>(); }

void FallUserControl::OnChangeDirection(Vector2 direction) {
    const bool wasDiving = IsDiving();
    _direction = Vector3(direction.x, 0.0f, direction.y);  // no walking animation in the air
    // Only a switch between steering and diving restarts the easing; before the first shaft speed
    // arrives there is nothing to apply.
    if (wasDiving != IsDiving() && _shaftSpeed > 0.0f) SetShaftSpeed(_shaftSpeed);
}

void FallUserControl::SetShaftSpeed(float speed) {
    _shaftSpeed = speed;
    if (PlayerItem* item = Item(); item && !item->IsBroken()) item->ToSpeed(IsDiving() ? speed * _diveFactor : speed);
}

void FallUserControl::FixedUpdate() {
    PlayerItem* item = Item();
    if (!item) return;
    Vector2 move(Direction().x * _playerSpeed, Direction().z * _playerSpeed);
    // The shaft's walls: no pushing on outward at the edge.
    const Vector3 at = transform()->position();
    if ((at.x >= _halfWidth && move.x > 0.0f) || (at.x <= -_halfWidth && move.x < 0.0f)) move.x = 0.0f;
    if ((at.z >= _halfWidth && move.y > 0.0f) || (at.z <= -_halfWidth && move.y < 0.0f)) move.y = 0.0f;
    item->Move(move);
}

}  // namespace MiniGame::FreeFall
