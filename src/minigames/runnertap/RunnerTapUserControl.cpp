/*
 * Turns taps into bursts of running. A tap replaces the body's velocity instead of adding to it,
 * so quick tapping keeps the speed up but doesn't stack it.
 */
#include "minigames/runnertap/RunnerTapUserControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "party/Ragdoll.h"

using namespace engine;

namespace MiniGame::RunnerTap {

void RunnerTapUserControl::OnDown() {
    if (auto* rb = GetComponent<Rigidbody>()) rb->setVelocity(Vector3(0.0f, 0.0f, TAP_SPEED));
    if (_ragdoll) _ragdoll->SetAnimation(RagdollAnimation::run);
    _leftTimeToStay = RUN_SECONDS;
}

void RunnerTapUserControl::Update() {
    _leftTimeToStay -= Time::deltaTime();
    // Each tap refills the 0.2 s, so steady tapping never lets this fall back to standing.
    if (_leftTimeToStay <= 0.0f && _ragdoll) _ragdoll->SetAnimation(RagdollAnimation::stay);
}

}  // namespace MiniGame::RunnerTap
