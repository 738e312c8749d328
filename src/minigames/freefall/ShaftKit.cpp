/*
 * Keeps an endless shaft going around a falling target. The wall and trap components each hold the
 * height of their next piece, compare it with the target once a frame and place at most one piece
 * when the target comes near, taking it from a free list before making a new one. The camera
 * follows its character's height at a distance measured once, and the backdrop blends between
 * colour pairs by coroutine. Start may be reached from the first update as well as from the
 * engine, so the floors and traps guard it against a second run.
 */
#include "minigames/freefall/ShaftKit.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "framework/log/Log.h"
#include "minigames/freefall/PlayerItem.h"

using namespace engine;

namespace MiniGame::FreeFall {

void CameraItem::Start() {
    _started = true;
    _pos = transform()->localPosition();
    Measure();
}

// Measured once only, when a valid character is there: with the character at 0 and the camera at
// 15 the distance is -15, and at -100 the camera then goes to -85. A later change of character
// keeps that distance.
void CameraItem::Measure() {
    if (_measured || !Object::IsValid(_player)) return;
    _measured = true;
    _distance = _player->transform()->position().y - transform()->position().y;
}

void CameraItem::LateUpdate() {
    if (!_started) Start();
    if (!Object::IsValid(_player)) return;
    Measure();  // a character given after the first frame sets the distance when it comes
    transform()->setLocalPosition(Vector3(_pos.x, _player->transform()->position().y - _distance, _pos.z));
}

// A height of 18 puts the wall's centre at -9, so it reaches from the segment's origin down to
// -18. Called again for a reused segment, it replaces the old height and colour.
void FloorItem::Init(float height, Color color, Vector3 position) {
    transform()->setLocalPosition(position);
    for (MeshRenderer* wall : _walls) {
        if (!wall) continue;
        Transform* t = wall->transform();
        Vector3 scale = t->localScale();
        scale.y = height;
        t->setLocalScale(scale);
        Vector3 at = t->localPosition();
        at.y = -height * 0.5f;
        t->setLocalPosition(at);
        if (auto m = wall->material()) m->setColor(color);
    }
}

void FloorsItem::Start() {
    if (_started) return;
    _started = true;
    y = START_Y;
    if (!_themeColors.empty()) _floorColor = _themeColors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_themeColors.size())))];
    else Log::E("FloorsItem.Start", "no theme colours");
    for (int i = 0; i < START_SEGMENTS; ++i) PlaceFloor();
}

// The member y is the top of the next segment. With y at 0 and a height of 17 the walls fill 0 to
// -17, and the next segment starts at -17 without a gap.
void FloorsItem::PlaceFloor() {
    const float h = static_cast<float>(Random::Range(15, 20));
    FloorItem* floor = nullptr;
    if (!_freeFloors.empty()) {
        floor = _freeFloors.front();
        _freeFloors.erase(_freeFloors.begin());
    } else if (_floorItemPrefab) {
        GameObject* go = _floorItemPrefab.Instantiate(transform());
        floor = go ? go->GetComponent<FloorItem>() : nullptr;
    }
    if (!floor) {
        Log::E("FloorsItem.PlaceFloor", "floorItemPrefab is missing or has no FloorItem");
        y -= h;  // the shaft still goes on, without walls
        return;
    }
    floor->gameObject()->SetActive(true);
    _usedFloors.push_back(floor);
    floor->Init(h, _floorColor, Vector3(0.0f, y, 0.0f));
    y -= h;
    // The colour drifts a little per segment, unclamped.
    _floorColor = _floorColor + Color(Random::Range(-0.1f, 0.1f), Random::Range(-0.1f, 0.1f), Random::Range(-0.1f, 0.1f), 1.0f);
    if (_ground) _ground->setLocalPosition(Vector3(0.0f, y, 0.0f));
}

void FloorsItem::Update() {
    if (!_started) Start();
    if (!_target) return;
    if (_target->position().y < y + AHEAD) PlaceFloor();
    if (!_camera) return;
    for (auto it = _usedFloors.begin(); it != _usedFloors.end(); ++it) {
        Transform* t = (*it)->transform();
        if (t->position().y - t->localScale().y > _camera->position().y + BEHIND) {
            // The erase makes the iterator invalid, so the pointer is taken first and the loop is
            // left; one segment is put back per frame at most.
            FloorItem* floor = *it;
            _usedFloors.erase(it);
            _freeFloors.push_back(floor);
            floor->gameObject()->SetActive(false);
            break;
        }
    }
}

void TrapItem::Start() {
    _animator = GetComponent<Animator>();
    if (_animator) _animator->speed = Random::Range(0.5f, 1.0f);
}

// A trap is turned by quarter turns when placed, so its own spots must be carried into world
// space. After a half turn (3.3, -3) becomes (-3.3, 3).
std::vector<Vector2> TrapItem::OpenSpots() const {
    std::vector<Vector2> out;
    for (const Vector2& s : _openSpots) {
        const Vector3 w = transform()->TransformPoint(Vector3(s.x, 0.0f, s.y));
        out.emplace_back(w.x, w.z);
    }
    return out;
}

TrapItem* TrapsItem::Clone(const Prefab& prefab) {
    GameObject* go = prefab ? prefab.Instantiate(transform()) : nullptr;
    TrapItem* trap = go ? go->GetComponent<TrapItem>() : nullptr;
    if (!trap) {
        Log::E("TrapsItem.Clone", "trap template missing or without TrapItem");
        if (go) Object::Destroy(go);
    }
    return trap;
}

void TrapsItem::Start() {
    if (_started) return;
    _started = true;
    for (const Prefab& prefab : _trapsPrefabs)
        for (int i = 0; i < POOL_PER_TEMPLATE; ++i)
            if (TrapItem* trap = Clone(prefab)) {
                trap->gameObject()->SetActive(false);
                _freeTraps.push_back(trap);
            }
    // Holds the height for the next trap, not of the last one placed.
    if (_target) _lastY = _target->position().y - FIRST_GAP;
    _isGenerateTraps = true;
}

void TrapsItem::Update() {
    if (!_started) Start();
    if (!_isGenerateTraps || !_target) return;
    if (_target->position().y - _lastY >= AHEAD) return;
    TrapItem* trap = nullptr;
    if (!_freeTraps.empty()) {
        const int i = Random::Range(0, static_cast<int>(_freeTraps.size()));
        trap = _freeTraps[static_cast<std::size_t>(i)];
        _freeTraps.erase(_freeTraps.begin() + i);
    } else if (!_trapsPrefabs.empty()) {
        trap = Clone(_trapsPrefabs[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_trapsPrefabs.size())))]);
    }
    if (!trap) {
        Log::E("TrapsItem.Update", "no trap to place");
        _isGenerateTraps = false;  // said once, not every frame
        return;
    }
    trap->gameObject()->SetActive(true);
    trap->transform()->setRotation(Quaternion::Euler(0.0f, 90.0f * static_cast<float>(Random::Range(0, 4)), 0.0f));
    trap->transform()->setPosition(Vector3(0.0f, _lastY, 0.0f));
    _placedTraps.emplace_back(trap);
    // 50 to 79 units to the next trap, which is 2.5 to about 4 seconds at a speed of 20.
    _lastY -= static_cast<float>(Random::Range(50, 80));
}

namespace {

// Each frame every target moves from its current colour toward its goal by min(1, elapsed / 0.5).
struct ColorTarget {
    Ref<ui::Graphic> image;
    Ref<MeshRenderer> mesh;
    Color goal;
    Color Get() const {
        if (image) return image->color();
        if (mesh && mesh->material()) return mesh->material()->color();
        // With neither set the goal itself is returned, so a blend has no distance to cover and
        // ColorBg gives clear.
        return goal;
    }
    void Set(Color c) const {
        if (image) image->setColor(c);
        if (mesh && mesh->material()) mesh->material()->setColor(c);
    }
};

Routine BlendColors(ColorTarget bg, ColorTarget gradient) {
    float elapsed = 0.0f;
    while (elapsed < BackgroundItem::BLEND_SECONDS) {
        // This is the share of the remaining gap, not of the whole way, and it grows each frame:
        // at 0.25 s half of what is left is covered.
        const float t = std::min(1.0f, elapsed / BackgroundItem::BLEND_SECONDS);
        bg.Set(Color::Lerp(bg.Get(), bg.goal, t));
        gradient.Set(Color::Lerp(gradient.Get(), gradient.goal, t));
        co_await NextFrame{};
        elapsed += Time::deltaTime();
    }
    // The loop ends before t reaches 1, so the exact goal is set here.
    bg.Set(bg.goal);
    gradient.Set(gradient.goal);
}

}  // namespace

Color BackgroundItem::ColorBg() const {
    return ColorTarget{Ref<ui::Graphic>(_imageBg), Ref<MeshRenderer>(_meshBg), Color::clear()}.Get();
}

void BackgroundItem::Start() {
    if (_data.empty()) return;
    const BackgroundData& d = _data[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_data.size())))];
    ColorTarget{Ref<ui::Graphic>(_imageBg), Ref<MeshRenderer>(_meshBg), d.ColorBg}.Set(d.ColorBg);
    ColorTarget{Ref<ui::Graphic>(_imageGradient), Ref<MeshRenderer>(_meshGradient), d.ColorGradient}.Set(d.ColorGradient);
}

void BackgroundItem::Update() {
    if (_data.empty() || !Input::GetKeyDown(Key::C)) return;
    const BackgroundData& d = _data[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_data.size())))];
    ToColors(d.ColorBg, d.ColorGradient);
}

void BackgroundItem::ToColors(Color bg, Color gradient) {
    // Two blends at once would pull the same targets toward different goals. The new one starts
    // from the colours reached so far.
    if (_blend) StopCoroutine(_blend);
    _blend = StartCoroutine(BlendColors(ColorTarget{Ref<ui::Graphic>(_imageBg), Ref<MeshRenderer>(_meshBg), bg},
                                        ColorTarget{Ref<ui::Graphic>(_imageGradient), Ref<MeshRenderer>(_meshGradient), gradient}));
}

}  // namespace MiniGame::FreeFall

namespace org::quorvel::lumo::views::game {

using namespace engine;

Transform* GroundItem::TakeTile() {
    if (!_freeTiles.empty()) {
        Transform* t = _freeTiles.front();
        _freeTiles.erase(_freeTiles.begin());
        return t;
    }
    GameObject* go = _groundTilePrefab ? _groundTilePrefab.Instantiate(transform()) : nullptr;
    if (!go) return nullptr;
    go->transform()->setLocalScale(Vector3(_scaleTile, 1.0f, _scaleTile));
    return go->transform();
}

void GroundItem::Start() {
    x = 0.0f;
    // A height of 10 with 5 tiles gives tiles 2 wide. A count of zero would divide by zero, so the
    // scale falls back to 1 and AddLine places nothing.
    _scaleTile = _countTilesInHeight > 0 ? static_cast<float>(_height) / static_cast<float>(_countTilesInHeight) : 1.0f;
    if (!_groundTilePrefab) {
        Log::E("GroundItem.Start", "groundTilePrefab is null");
        return;
    }
    for (int i = 0; i < START_TILES; ++i)
        if (GameObject* go = _groundTilePrefab.Instantiate(transform())) {
            go->transform()->setLocalScale(Vector3(_scaleTile, 1.0f, _scaleTile));
            _freeTiles.push_back(go->transform());
        }
    for (int i = 0; i < START_LINES; ++i) AddLine();
}

void GroundItem::AddLine() {
    for (int i = 0; i < _countTilesInHeight; ++i) {
        Transform* tile = TakeTile();
        if (!tile) return;
        // Centres the line on z 0: 4 tiles of size 2 lie at -3, -1, 1 and 3. The 0.5 is there
        // because a tile's position is its middle.
        const float z = _scaleTile * (static_cast<float>(i - _countTilesInHeight / 2) + 0.5f);
        tile->setLocalPosition(Vector3(x, 0.0f, z));
        // Slightly smaller than the spacing, which leaves a thin gap: a tile of size 2 becomes
        // 1.96 wide.
        tile->setLocalScale(tile->localScale() * 0.98f);
        _usedTiles.push_back(tile);
    }
    x += _scaleTile;
}

}  // namespace org::quorvel::lumo::views::game
