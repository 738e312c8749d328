#pragma once
// The animated figure of a skin. Alive, an animation controller drives it and every limb's
// kinematic body tracks its motion; cut loose, each limb goes on under physics with that motion.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "party/RagdollAnimation.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

class Player;

class PartRagdoll : public engine::Component {
public:
    void Init();
    void EnabledPhysic(bool value, engine::Vector3 force);
    void LateUpdate() override;

    bool IsEnabledPhysic() const { return _isEnabledPhysic; }
    engine::Rigidbody* GetRigidbody() const { return _rigidbody.get(); }
    Player* GetPlayer() const { return _player; }

    // Euler angles in degrees and their rate per second; world position and its rate.
    engine::Vector3 prevRotationBody, subRotationBody;
    engine::Vector3 prevPositionBody, subPositionBody;

    static constexpr float MAX_SPEED = 8.0f;
    static constexpr float SPEED_FACTOR = 15.0f;
    static constexpr float LINEAR_FACTOR = 0.12f;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _isEnabledPhysic = false;
    bool _hasPrev = false;
    Player* _player = nullptr;
};

class Ragdoll : public engine::Component {
public:
    // Authored.
    bool _enabledPhysicOnStart = false;
    engine::Transform* _handContainerTr = nullptr;

    void Awake() override;

    void SetAnimation(RagdollAnimation anim, bool ignorePreviousAnimation = false);
    void SetAnimation(int animHash, bool ignorePreviousAnimation = false);
    void Detach(engine::Vector3 force);
    void AddedInHand(engine::Transform* tr);
    void SetHandTransform(engine::Transform* handTr) { _handContainerTr = handTr; }
    // Receivers of the walk animations' footstep events.
    void StepLeft() {}
    void StepRight() {}

    engine::Animator* GetAnimator() const { return _animator; }
    const std::vector<PartRagdoll*>& Parts() const { return _parts; }
    int CurrentAnimation() const { return _currentAnimation; }
    bool IsDetached() const { return _detached; }

private:
    engine::Animator* _animator = nullptr;
    int _currentAnimation = 0;
    std::vector<PartRagdoll*> _parts;
    bool _detached = false;
};
