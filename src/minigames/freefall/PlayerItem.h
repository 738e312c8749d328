#pragma once
// The shaft's falling character: drops at a constant speed, moved sideways one physics step at a
// time by Move, and breaks apart at the first touch of a trap: its parts fall on at 30 units a
// second. Now and then it plays one of its four effect animations.
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

namespace MiniGame::FreeFall {

class PlayerItem : public engine::Component {
public:
    static constexpr float PARTS_SPEED = 30.0f;
    static constexpr float TO_SPEED_SECONDS = 0.3f;

    // Authored.
    engine::Animator* _animator = nullptr;
    float _relaxSpeed = 20.0f;
    std::vector<engine::Collider*> _parts;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Sideways movement (x, z) for the next physics step.
    void Move(engine::Vector2 direction) { _moveVec = direction; }
    // Eases the falling speed to newSpeed over 0.3 s of game time.
    void ToSpeed(float newSpeed);

    float CurrentSpeed() const { return _currentSpeed; }
    bool IsBroken() const { return _broken; }

    // Raised once, when a trap breaks the character.
    engine::Event<PlayerItem*> OnBroken;

private:
    bool IsFalling() const;
    void RandomEffect();
    void Break();

    float _currentSpeed = 0.0f;
    engine::Vector2 _moveVec;
    engine::Ref<engine::Rigidbody> _rigBody;
    engine::Coroutine _speedRoutine;
    bool _started = false;
    bool _broken = false;
};

}  // namespace MiniGame::FreeFall
