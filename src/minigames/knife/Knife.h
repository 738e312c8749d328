#pragma once
// A knife: held in a player's hand, then thrown flat at the spinning target. The first thing it
// hits decides its fate: the target keeps it (it then turns with the target and blocks later
// knives), another knife knocks it to the ground.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace MiniGame::KnifesHit {

class Target;

class Knife : public engine::Component {
public:
    // Height at which knives fly and stick.
    static constexpr float WORLD_Y = 2.17f;
    // Distance of a stuck knife from the target's axis, in the target's frame.
    static constexpr float STUCK_RADIUS = 5.5f;
    static constexpr float DROP_LIFETIME = 5.0f;

    // Authored.
    engine::MeshRenderer* _mesh = nullptr;  // its first material takes the owner's colour
    float _moveSpeed = 20.0f;
    // Share of its approach speed a knocked-off knife keeps, backwards.
    float _rebound = 0.4f;
    // Shown where the knife lands (optional): when it strikes a stuck knife, when it sticks.
    engine::Prefab _bounceEffect;
    engine::Prefab _stickEffect;
    // The template this knife was made from, so that a copy of it can be thrown; set by whoever
    // made the knife.
    engine::Prefab _template;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void SetColor(engine::Color color);
    // Flies along the horizontal part of direction; callback learns whether it stuck.
    void Throw(engine::Vector3 direction, std::function<void(bool)> callback);

    engine::Vector3 Direction() const { return _direction; }
    bool IsEnabled() const { return _isEnabled; }
    engine::Rigidbody* GetRigidbody() const { return _rigidbody; }

private:
    void Connect(Target* target);
    void ShowEffect(const engine::Prefab& effect, engine::Vector3 at) const;
    void Drop(const engine::Collision& collision);
    engine::Vector3 VelocityAfter(const engine::Collision& collision) const;

    engine::Rigidbody* _rigidbody = nullptr;
    engine::Vector3 _direction;
    bool _isEnabled = true;
    std::function<void(bool)> _successCallback;
};

}  // namespace MiniGame::KnifesHit
