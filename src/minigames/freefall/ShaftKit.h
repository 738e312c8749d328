#pragma once
// The falling world around the shaft's characters: a camera that follows one down, the wall
// segments placed below it and recycled above the view, the traps placed at random depths, and
// the background's colour schemes. Each piece works on its own through its per-frame update.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class MeshRenderer;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace MiniGame::FreeFall {

class PlayerItem;

// Follows its character's fall: only the height changes, by the distance it had on the first
// frame (or when its first character came, for a scene whose characters come later).
class CameraItem : public engine::Component {
public:
    PlayerItem* _player = nullptr;  // authored; may be changed to follow another character, at the same distance

    void Start() override;
    void LateUpdate() override;
    float Distance() const { return _distance; }

private:
    void Measure();
    engine::Vector3 _pos;
    float _distance = 0.0f;
    bool _started = false;
    bool _measured = false;
};

// One wall segment of the shaft: its walls hang down from its top by its height.
class FloorItem : public engine::Component {
public:
    std::vector<engine::MeshRenderer*> _walls;  // authored

    void Init(float height, engine::Color color, engine::Vector3 position);
};

// Places segments below its target, keeping 340 units of shaft ahead, and frees those that
// have gone more than 40 units above the camera; at most one of each per frame.
class FloorsItem : public engine::Component {
public:
    static constexpr float START_Y = 20.0f;
    static constexpr int START_SEGMENTS = 30;
    static constexpr float AHEAD = 340.0f;
    static constexpr float BEHIND = 40.0f;

    // Authored.
    engine::Prefab _floorItemPrefab;
    engine::Transform* _ground = nullptr;
    std::vector<engine::Color> _themeColors;
    engine::Transform* _camera = nullptr;
    engine::Transform* _target = nullptr;

    void Start() override;
    void Update() override;

    float NextY() const { return y; }
    const std::vector<FloorItem*>& UsedFloors() const { return _usedFloors; }
    const std::vector<FloorItem*>& FreeFloors() const { return _freeFloors; }

private:
    void PlaceFloor();
    float y = START_Y;
    engine::Color _floorColor;
    std::vector<FloorItem*> _freeFloors, _usedFloors;
    bool _started = false;
};

// A trap: anything tagged "Trap" breaks a falling character. Its animation, if any, runs at a
// random pace. `_openSpots` (authored, in its own frame) are where a falling body's middle passes.
class TrapItem : public engine::Component {
public:
    std::vector<engine::Vector2> _openSpots;

    void Start() override;
    // The open spots in world x and z.
    std::vector<engine::Vector2> OpenSpots() const;

private:
    engine::Animator* _animator = nullptr;
};

// Places traps below its target: the first 100 under its start, then one every 50 to 79 units,
// one per frame, until the next would lie 200 or more below the target.
class TrapsItem : public engine::Component {
public:
    static constexpr int POOL_PER_TEMPLATE = 3;
    static constexpr float FIRST_GAP = 100.0f;
    static constexpr float AHEAD = 200.0f;

    // Authored.
    std::vector<engine::Prefab> _trapsPrefabs;
    engine::Transform* _target = nullptr;

    void Start() override;
    void Update() override;
    void SetGenerating(bool value) { _isGenerateTraps = value; }

    float LastY() const { return _lastY; }
    const std::vector<TrapItem*>& FreeTraps() const { return _freeTraps; }
    const std::vector<engine::Ref<TrapItem>>& PlacedTraps() const { return _placedTraps; }

private:
    TrapItem* Clone(const engine::Prefab& prefab);
    std::vector<TrapItem*> _freeTraps;
    std::vector<engine::Ref<TrapItem>> _placedTraps;
    float _lastY = 0.0f;
    bool _isGenerateTraps = false;
    bool _started = false;
};

struct BackgroundData {
    engine::Color ColorBg;
    engine::Color ColorGradient;
};

// The backdrop's two images take one of the authored schemes; the C key blends to another. A 3D
// scene whose backdrop lies behind its walls gives two far meshes instead of UI images.
class BackgroundItem : public engine::Component {
public:
    static constexpr float BLEND_SECONDS = 0.5f;

    // Authored.
    std::vector<BackgroundData> _data;
    engine::ui::Graphic* _imageBg = nullptr;
    engine::ui::Graphic* _imageGradient = nullptr;
    engine::MeshRenderer* _meshBg = nullptr;
    engine::MeshRenderer* _meshGradient = nullptr;

    engine::Color ColorBg() const;

    void Start() override;
    void Update() override;
    void ToColors(engine::Color bg, engine::Color gradient);

private:
    engine::Coroutine _blend;
};

}  // namespace MiniGame::FreeFall

namespace org::quorvel::lumo::views::game {

// A strip of ground tiles along x: lines of `_countTilesInHeight` tiles across `_height` units
// of z, each tile a little smaller than its cell so thin gaps show between them.
class GroundItem : public engine::Component {
public:
    static constexpr int START_TILES = 50;
    static constexpr int START_LINES = 20;

    // Authored.
    engine::Prefab _groundTilePrefab;
    int _height = 20;
    int _countTilesInHeight = 4;

    void Start() override;
    void AddLine();

    float ScaleTile() const { return _scaleTile; }
    float X() const { return x; }
    const std::vector<engine::Transform*>& FreeTiles() const { return _freeTiles; }
    const std::vector<engine::Transform*>& UsedTiles() const { return _usedTiles; }

private:
    engine::Transform* TakeTile();
    float _scaleTile = 5.0f;
    std::vector<engine::Transform*> _freeTiles;
    std::vector<engine::Transform*> _usedTiles;
    float x = 0.0f;
};

}  // namespace org::quorvel::lumo::views::game
