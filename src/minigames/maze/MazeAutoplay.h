#pragma once
// Autoplay for one maze seat, like a casual player: it knows the way to the finish, but now and
// then stops to look around, and at some crossings it tries a wrong branch for a few cells before
// turning back. Each seat pushes its stick a little more or less firmly than the others.
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "party/controls/AutoplayBrain.h"

namespace MiniGame::Maze {

class MazeMiniGame;
class MazeGenerator;

class MazeAutoplay : public AutoplayBrain {
public:
    using Cell = std::pair<int, int>;

    static constexpr float ARRIVED = 0.7f;           // this close to a cell's centre counts as there
    static constexpr float PAUSE_CHANCE = 0.15f;      // per cell entered
    static constexpr float MIN_PAUSE = 0.2f, MAX_PAUSE = 0.8f;
    static constexpr float WRONG_TURN_CHANCE = 0.45f;  // per crossing met on the way
    static constexpr int MAX_WRONG_CELLS = 4;
    static constexpr float STUCK_SECONDS = 0.8f;

    MazeAutoplay(MazeMiniGame& game, std::string playerId);

    // The cells from `from` to `to` through open sides, both included; empty when there is no way.
    static std::vector<Cell> PathBetween(const MazeGenerator& maze, Cell from, Cell to);

protected:
    void Think(float dt) override;

private:
    engine::Vector2 Decide(float dt);
    void Plan(Cell from);
    void MaybeWrongTurn(Cell at);

    MazeMiniGame& _game;
    std::string _playerId;
    std::vector<Cell> _path;
    std::size_t _next = 0;
    bool _wandering = false;   // on a wrong branch; a fresh plan follows its end
    Cell _previous{-1, -1};
    float _push;               // how far this seat's stick goes
    float _pause = 0.0f;
    float _stuckFor = 0.0f;
    float _sidestep = 0.0f;
    engine::Vector3 _sidestepDirection;
    engine::Vector3 _lastPosition;
};

}  // namespace MiniGame::Maze
