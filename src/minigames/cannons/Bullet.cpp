/*
 * Moves a cannon's ball and replaces it with a burst on contact. Cannon calls Init right after
 * creating it, which supplies the direction and finds the body that FixedUpdate moves.
 */
#include "minigames/cannons/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "framework/sound/SoundsController.h"

using namespace engine;
using Sounds = org::quorvel::framework::services::SoundsController;
using org::quorvel::framework::services::SoundId;

namespace MiniGame::Cannons {

void Bullet::Init(Vector3 direction) {
    _direction = direction;
    _rigidbody = GetComponent<Rigidbody>();
}

void Bullet::FixedUpdate() {
    // The step uses its own constant, not the engine's: at the default speed, 5 * 0.016 = 0.08
    // units per call.
    const Vector3 step = _direction * (_speed * STEP_SECONDS);
    // Without a Rigidbody, the transform is moved instead.
    if (Rigidbody* rb = _rigidbody.get()) rb->setPosition(rb->position() + step);
    else transform()->setPosition(transform()->position() + step);
}

void Bullet::OnCollisionEnter(const Collision&) {
    if (gameObject()->destroyRequested()) return;  // two touches in one step burst it once
    GameObject* burst = _burstPrefab ? _burstPrefab.Instantiate(transform()->position(), Quaternion::identity()) : nullptr;
    // The pop stays where the ball burst, with its pieces.
    Sounds::Play3D(SoundId::BALL_BURST, burst ? burst->transform() : nullptr);
    Object::Destroy(gameObject());
}

}  // namespace MiniGame::Cannons
