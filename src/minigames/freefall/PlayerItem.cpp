/*
 * Drives a falling body by setting its whole velocity every physics step from the eased falling
 * speed and the last sideways Move. ToSpeed changes only the speed behind that velocity, through a
 * coroutine that replaces the one before it. A hit on a trap ends all this in Break, which hands
 * the fall over to the separate parts and then tells the listeners.
 */
#include "minigames/freefall/PlayerItem.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace MiniGame::FreeFall {
namespace {

// Each frame closes a growing share of the gap that is left: half of it at 0.15 s, all of it once
// 0.3 s are reached, so the last step lands on the target.
Routine EaseSpeed(Ref<PlayerItem> item, float* speed, float target) {
    float elapsed = 0.0f;
    while (elapsed < PlayerItem::TO_SPEED_SECONDS) {
        co_await NextFrame{};
        // The speed pointer leads into the item, so it must not be written once the item is gone.
        if (!item) co_return;
        elapsed += Time::deltaTime();
        *speed += (target - *speed) * std::min(1.0f, elapsed / PlayerItem::TO_SPEED_SECONDS);
    }
}

}  // namespace

void PlayerItem::Start() {
    _rigBody = GetComponent<Rigidbody>();
    _currentSpeed = _relaxSpeed;
    _started = true;
    Invoke("RandomEffect", static_cast<float>(Random::Range(3, 6)), [this] { RandomEffect(); });
}

bool PlayerItem::IsFalling() const { return !_broken && (!_animator || _animator->enabled()); }

void PlayerItem::FixedUpdate() {
    if (!_started) Start();  // a physics step may come before the first frame
    if (!IsFalling()) return;
    if (Rigidbody* rb = _rigBody.get()) rb->setVelocity(Vector3(_moveVec.x, -_currentSpeed, _moveVec.y));
    _moveVec = Vector2();
}

void PlayerItem::RandomEffect() {
    if (_animator && _animator->enabled()) _animator->SetTrigger("effect" + std::to_string(Random::Range(1, 5)));
    Invoke("RandomEffect", static_cast<float>(Random::Range(5, 10)), [this] { RandomEffect(); });
}

void PlayerItem::ToSpeed(float newSpeed) {
    if (_speedRoutine) StopCoroutine(_speedRoutine);
    _speedRoutine = StartCoroutine(EaseSpeed(Ref<PlayerItem>(this), &_currentSpeed, newSpeed));
}

void PlayerItem::OnCollisionEnter(const Collision& collision) {
    if (_broken || !collision.gameObject || !collision.gameObject->CompareTag("Trap")) return;
    Break();
}

void PlayerItem::Break() {
    // Set first, so that further trap contacts are ignored and OnBroken is raised only once.
    _broken = true;
    CancelInvoke("RandomEffect");
    if (_speedRoutine) StopCoroutine(_speedRoutine);
    if (_animator) _animator->setEnabled(false);
    if (Rigidbody* rb = _rigBody.get()) Object::Destroy(rb);
    _rigBody = nullptr;
    for (Collider* part : _parts) {
        if (!Object::IsValid(part)) continue;
        part->setEnabled(true);
        Rigidbody* body = part->GetComponent<Rigidbody>();
        if (!body) body = part->gameObject()->AddComponent<Rigidbody>();
        body->setIsKinematic(false);
        body->setVelocity(Vector3(0.0f, -PARTS_SPEED, 0.0f));
    }
    OnBroken.Invoke(this);
}

}  // namespace MiniGame::FreeFall
