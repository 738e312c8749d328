#pragma once
// One tile of the spikes floor. A warning blinks it red; then its "drop" animation sinks it into
// the pit, opening a hole over the spikes, and "idle" brings it back.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
}  // namespace engine

namespace MiniGame::DontFall {

// A tile's place in the grid, or the grid's size: X along x, Y along z.
struct GridIndex {
    int X = 0;
    int Y = 0;
    bool operator==(const GridIndex&) const = default;
};

class GroundCell : public engine::Component {
public:
    enum class State { Idle, Warning, Dropped };

    static constexpr float WARN_SECONDS = 2.0f;
    static constexpr int WARN_SHAKES = 3;

    // Authored: the meshes that take the tile's material and blink.
    std::vector<engine::MeshRenderer*> _meshes;

    void Awake() override;

    void Init(GridIndex index, engine::Vector3 localPosition, const std::shared_ptr<engine::Material>& material);
    // Closes the tile (trigger "idle"), also one still warning.
    void Reset();
    // Blinks red for warnSeconds, then drops.
    void Explosion(float warnSeconds = WARN_SECONDS);

    GridIndex Index() const { return _index; }
    State GetState() const { return _state; }

private:
    void Drop();

    engine::Animator* _animator = nullptr;
    GridIndex _index;
    State _state = State::Idle;
    std::vector<engine::Coroutine> _blinks;
};

}  // namespace MiniGame::DontFall
