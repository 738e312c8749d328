#pragma once
// One pop-up cannon. Its animation controller plays the appear animation whenever the cannon is
// activated and calls OnEndShowAnimation at its end; the cannon then fires one ball at the centre
// (along its negated right vector). "hide" sinks it, and the hide animation's end deactivates it.
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace engine {
class Animator;
}

namespace MiniGame::Cannons {

class Cannon : public engine::Component {
public:
    // Authored.
    engine::Transform* _bulletSpawn = nullptr;
    engine::Prefab _bulletPrefab;

    void Show();
    void Hide();
    void OnEndShowAnimation();
    void OnEndHideAnimation();
    void Shoot();

    void Awake() override;

    static constexpr float SHOOT_DELAY = 0.5f;

private:
    engine::Animator* _animator = nullptr;
};

}  // namespace MiniGame::Cannons
