/*
 * Lays a grid of tiles centred on this object, picks which of them a rule number drops, and
 * converts between grid indices and world positions. Init fills _cells once; until then the table
 * is empty, so AcceptRule and ResetRule do nothing and lookups return null. AcceptRule asks
 * Selects about each tile and starts that tile's own warning, while ResetRule goes to every tile
 * whatever the rule was. CellAt inverts the placement formula that Init and CellCentre share, so
 * the three must change together.
 */
#include "minigames/dontfall/Ground.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "framework/log/Log.h"

using namespace engine;

namespace MiniGame::DontFall {

void Ground::Init() {
    if (!_cells.empty()) return;
    if (_size.X <= 0 || _size.Y <= 0) {
        Log::E("Ground.Init", "floor size " + std::to_string(_size.X) + " x " + std::to_string(_size.Y) + " has no tiles");
        return;
    }
    if (!_groundCellPrefab) {
        Log::E("Ground.Init", "groundCellPrefab is null");
        return;
    }
    _cells.assign(static_cast<std::size_t>(_size.X), std::vector<GroundCell*>(static_cast<std::size_t>(_size.Y), nullptr));
    for (int i = 0; i < _size.X; ++i) {
        for (int j = 0; j < _size.Y; ++j) {
            GameObject* go = _groundCellPrefab.Instantiate(transform());
            GroundCell* cell = go ? go->GetComponent<GroundCell>() : nullptr;
            // A tile that can't be built leaves its slot null, which is why the loops over _cells
            // test each pointer.
            if (!cell) {
                Log::E("Ground.Init", "groundCellPrefab without GroundCell");
                if (go) Object::Destroy(go);
                continue;
            }
            // The added half puts the position at a tile's centre: with 7 tiles and a step of 2,
            // index 0 gives (0 + 0.5 - 3.5) * 2 = -6, and index 3 gives 0.
            const Vector3 at((static_cast<float>(i) + 0.5f - static_cast<float>(_size.X) * 0.5f) * _gridStep, 0.0f,
                             (static_cast<float>(j) + 0.5f - static_cast<float>(_size.Y) * 0.5f) * _gridStep);
            cell->Init({i, j}, at, (i + j) % 2 == 0 ? _material1 : _material2);
            _cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = cell;
        }
    }
}

bool Ground::Selects(int number, GridIndex c) {
    if (number < 0) return false;
    // On a 7 x 7 floor the three patterns take 16, 25 and 40 of the 49 tiles.
    switch (number % 3) {
        case 0: return c.X % 2 == 0 && c.Y % 2 == 0;
        case 1: return (c.X + c.Y) % 2 == 0;
        default: return !(c.X % 2 == 1 && c.Y % 2 == 1);
    }
}

void Ground::AcceptRule(int number, float warnSeconds) {
    for (const auto& column : _cells)
        for (GroundCell* cell : column)
            if (cell && Selects(number, cell->Index())) cell->Explosion(warnSeconds);
}

void Ground::ResetRule() {
    for (const auto& column : _cells)
        for (GroundCell* cell : column)
            if (cell) cell->Reset();
}

GroundCell* Ground::Cell(GridIndex index) const {
    if (index.X < 0 || index.Y < 0 || index.X >= static_cast<int>(_cells.size())) return nullptr;
    const auto& column = _cells[static_cast<std::size_t>(index.X)];
    if (index.Y >= static_cast<int>(column.size())) return nullptr;
    return column[static_cast<std::size_t>(index.Y)];
}

GroundCell* Ground::CellAt(Vector3 world) const {
    if (_gridStep <= 0.0f) return nullptr;
    const Vector3 local = transform()->InverseTransformPoint(world);
    // Rounding must go down, not toward zero: with 7 tiles of step 2, local x = -7.5 gives -0.25,
    // which floors to -1 and so to no tile; a plain cast would return column 0 for a point off the
    // edge.
    const int i = static_cast<int>(std::floor(local.x / _gridStep + static_cast<float>(_size.X) * 0.5f));
    const int j = static_cast<int>(std::floor(local.z / _gridStep + static_cast<float>(_size.Y) * 0.5f));
    return Cell({i, j});
}

Vector3 Ground::CellCentre(GridIndex index) const {
    return transform()->TransformPoint({(static_cast<float>(index.X) + 0.5f - static_cast<float>(_size.X) * 0.5f) * _gridStep,
                                        0.0f,
                                        (static_cast<float>(index.Y) + 0.5f - static_cast<float>(_size.Y) * 0.5f) * _gridStep});
}

}  // namespace MiniGame::DontFall
