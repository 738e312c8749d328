#pragma once
// The spikes floor: a checkerboard of tiles centred on this object. A rule number picks the
// tiles that warn and drop: number % 3 = 0 those with both indices even, 1 every other tile,
// 2 all but those with both indices odd; a negative number none.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "minigames/dontfall/GroundCell.h"

namespace engine {
class Material;
}

namespace MiniGame::DontFall {

class Ground : public engine::Component {
public:
    // Authored.
    GridIndex _size;
    engine::Prefab _groundCellPrefab;
    std::shared_ptr<engine::Material> _material1, _material2;
    float _gridStep = 2.0f;

    // Builds the tiles once; a size of 0 or a missing template is logged and builds nothing.
    void Init();
    void AcceptRule(int number, float warnSeconds = GroundCell::WARN_SECONDS);
    void ResetRule();

    static bool Selects(int number, GridIndex cell);
    // The tile at a grid index, or the one under a world position (height ignored); none outside.
    GroundCell* Cell(GridIndex index) const;
    GroundCell* CellAt(engine::Vector3 world) const;
    // The world centre of a tile's top.
    engine::Vector3 CellCentre(GridIndex index) const;
    const std::vector<std::vector<GroundCell*>>& Cells() const { return _cells; }

private:
    std::vector<std::vector<GroundCell*>> _cells;  // [X][Y]
};

}  // namespace MiniGame::DontFall
