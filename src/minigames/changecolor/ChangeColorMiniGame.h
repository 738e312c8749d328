#pragma once
// Change colour: the floor is a grid of tiles and each tile takes the colour of the last figure
// that stepped on it. A seat's score is the tiles it holds; at the countdown's end the most
// tiles wins (equal counts keep their finishing order).
#include <memory>

#include "party/BaseMiniGame.h"

namespace MiniGame::ChangeColor {

class TileFloor;

class ChangeColorMiniGame : public BaseMiniGame {
public:
    static constexpr float MARKER_HEIGHT = 0.07f;

    // Authored.
    TileFloor* _floor = nullptr;

    void Init(const MatchServices::Table& table) override;
    void InitPlayer(Player* player) override;
    std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId) override;
    void FixedUpdate() override;

    TileFloor* Floor() const { return _floor; }
    // The seat index of a player ("player3" is 2), or -1.
    static int SeatOf(const Player* player);
};

}  // namespace MiniGame::ChangeColor
