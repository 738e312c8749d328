#pragma once
// A square grid of floor tiles, each owned by the seat that last stepped on it (or nobody), and
// drawn in that seat's colour.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class MeshRenderer;
}

namespace MiniGame::ChangeColor {

class TileFloor : public engine::Component {
public:
    static constexpr int NOBODY = -1;

    // Authored.
    int _columns = 8;
    float _tileSize = 1.375f;
    engine::Color _emptyColor;
    std::vector<engine::Color> _seatColors;      // index = seat
    std::vector<engine::MeshRenderer*> _tiles;   // row-major, _columns x _columns; may be empty

    void Awake() override;

    int Count() const { return _columns * _columns; }
    // The tile under a world point, or -1 off the floor.
    int TileAt(engine::Vector3 point) const;
    engine::Vector3 TileCentre(int tile) const;
    int Owner(int tile) const;
    int CountOwnedBy(int seat) const;
    // Gives the tile to `seat`; returns the previous owner (the same seat when nothing changed).
    int Paint(int tile, int seat);

private:
    std::vector<int> _owners;
};

}  // namespace MiniGame::ChangeColor
