/*
 * Turns a press into a jump by overwriting the body's upward speed, which leaves its sideways
 * motion alone. Presses in the air are dropped, not remembered, and a missing rigidbody counts as
 * not grounded.
 */
#include "minigames/dodge/DodgeUserControl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "party/Ragdoll.h"

using namespace engine;

namespace MiniGame::Dodge {

void DodgeUserControl::OnDown() {
    BaseUserControl::OnDown();
    Jump();
}

void DodgeUserControl::OnUp() {
    BaseUserControl::OnUp();
    SitDown();
}

bool DodgeUserControl::IsGrounded() const {
    const auto* rb = GetComponent<Rigidbody>();
    // The speed test refuses a second jump just after take-off, while the feet are still under
    // GROUND_HEIGHT.
    return rb && rb->position().y < GROUND_HEIGHT && rb->velocity().y < 0.5f;
}

void DodgeUserControl::Jump() {
    auto* rb = GetComponent<Rigidbody>();
    if (!rb || !IsGrounded()) return;
    Vector3 v = rb->velocity();
    v.y = JUMP_SPEED;
    rb->setVelocity(v);
    if (_ragdoll) _ragdoll->SetAnimation(RagdollAnimation::jump1, true);
}

}  // namespace MiniGame::Dodge
