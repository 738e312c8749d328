/*
 * Runs one cannon's cycle from animation events. Show raises it, the end of that clip schedules
 * Shoot, and Hide cancels a pending shot and lets the end of its own clip switch the object off.
 */
#include "minigames/cannons/Cannon.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "framework/log/Log.h"
#include "framework/sound/SoundsController.h"
#include "minigames/cannons/Bullet.h"

using namespace engine;
using Sounds = org::quorvel::framework::services::SoundsController;
using org::quorvel::framework::services::SoundId;

namespace MiniGame::Cannons {

void Cannon::Awake() {
    _animator = GetComponent<Animator>();
    // Receivers of the animations' end events.
    BindOperation("OnEndShowAnimation", [this] { OnEndShowAnimation(); });
    BindOperation("OnEndHideAnimation", [this] { OnEndHideAnimation(); });
    // Shoot is bound for Invoke, which finds it by this name; the string must agree in all three
    // places.
    BindOperation("Shoot", [this] { Shoot(); });
}

void Cannon::Show() {
    // Activation comes first, because the hide animation's end left the object inactive.
    gameObject()->SetActive(true);
    if (_animator) _animator->SetTrigger("show");
}

void Cannon::Hide() {
    // A sinking cannon keeps its ball: the end of the game must not fire one more.
    CancelInvoke("Shoot");
    if (_animator) _animator->SetTrigger("hide");
}

void Cannon::OnEndShowAnimation() { Invoke("Shoot", SHOOT_DELAY); }

void Cannon::OnEndHideAnimation() { gameObject()->SetActive(false); }

void Cannon::Shoot() {
    if (!_bulletPrefab) {
        Log::E("Cannon.Shoot", "bulletPrefab is null");
        return;
    }
    // Without an authored spawn point, the ball starts at the cannon's own origin.
    const Vector3 from = _bulletSpawn ? _bulletSpawn->position() : transform()->position();
    GameObject* go = _bulletPrefab.Instantiate(from, Quaternion::identity());
    Bullet* bullet = go ? go->GetComponent<Bullet>() : nullptr;
    if (!bullet) {
        Log::E("Cannon.Shoot", "bulletPrefab without Bullet");
        // A ball without Bullet would never move or burst, so it is removed at once.
        if (go) Object::Destroy(go);
        return;
    }
    bullet->Init(-transform()->right());
    Sounds::Play3D(SoundId::CANNON_SHOT, transform());
}

}  // namespace MiniGame::Cannons
