/*
 * Maps between world points and row-major tile indices on a square grid centred on its transform,
 * and remembers who owns each tile. Awake sizes the owner list; before that Owner answers NOBODY
 * and Paint changes nothing. Afterwards Paint is what changes an owner, recolouring the tile's
 * renderer when there is one.
 */
#include "minigames/changecolor/TileFloor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace MiniGame::ChangeColor {

void TileFloor::Awake() { _owners.assign(static_cast<std::size_t>(std::max(Count(), 0)), NOBODY); }

int TileFloor::TileAt(Vector3 point) const {
    const Vector3 local = point - transform()->position();
    const float half = _tileSize * static_cast<float>(_columns) * 0.5f;
    // A plain cast would round towards zero and let points just off the edge count as column 0.
    // With 8 columns of 1.375, x = -5.6 gives about -0.07, which floors to -1.
    const int col = static_cast<int>(std::floor((local.x + half) / _tileSize));
    const int row = static_cast<int>(std::floor((local.z + half) / _tileSize));
    if (col < 0 || row < 0 || col >= _columns || row >= _columns) return -1;
    return row * _columns + col;
}

Vector3 TileFloor::TileCentre(int tile) const {
    const float half = _tileSize * static_cast<float>(_columns) * 0.5f;
    // With 8 columns, tile 10 is column 2, row 1.
    const int col = tile % _columns, row = tile / _columns;
    return transform()->position() +
           Vector3(-half + _tileSize * (static_cast<float>(col) + 0.5f), 0.0f, -half + _tileSize * (static_cast<float>(row) + 0.5f));
}

int TileFloor::Owner(int tile) const {
    return tile >= 0 && tile < static_cast<int>(_owners.size()) ? _owners[static_cast<std::size_t>(tile)] : NOBODY;
}

int TileFloor::CountOwnedBy(int seat) const { return static_cast<int>(std::count(_owners.begin(), _owners.end(), seat)); }

int TileFloor::Paint(int tile, int seat) {
    // Answering with the caller's own seat means "nothing changed", so a bad index moves no
    // points.
    if (tile < 0 || tile >= static_cast<int>(_owners.size())) return seat;
    const int before = _owners[static_cast<std::size_t>(tile)];
    if (before == seat) return seat;
    _owners[static_cast<std::size_t>(tile)] = seat;
    if (tile < static_cast<int>(_tiles.size()) && _tiles[static_cast<std::size_t>(tile)]) {
        const bool known = seat >= 0 && seat < static_cast<int>(_seatColors.size());
        if (auto m = _tiles[static_cast<std::size_t>(tile)]->material())
            m->setColor(known ? _seatColors[static_cast<std::size_t>(seat)] : _emptyColor);
    }
    return before;
}

}  // namespace MiniGame::ChangeColor
