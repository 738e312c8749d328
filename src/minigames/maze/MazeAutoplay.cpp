/*
 * Steers one seat through the maze: Think passes the direction chosen by Decide to the stick.
 * Decide follows _path, where _next is the cell being walked to and the entry before it is the
 * cell just left. Plan fills the path with a route to the finish, and MaybeWrongTurn may swap in a
 * short detour. Leaving the path or reaching its end leads back to Plan.
 */
#include "minigames/maze/MazeAutoplay.h"

#include <algorithm>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "minigames/maze/Finish.h"
#include "minigames/maze/MazeMiniGame.h"
#include "minigames/maze/MazeSpawner.h"
#include "party/Player.h"

using namespace engine;

namespace MiniGame::Maze {
namespace {

// Steps as (row, column): a row more is +z, a column more is +x.
constexpr MazeAutoplay::Cell kSteps[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

std::vector<MazeAutoplay::Cell> OpenNeighbours(const MazeGenerator& maze, MazeAutoplay::Cell at) {
    std::vector<MazeAutoplay::Cell> out;
    for (const auto& [dr, dc] : kSteps)
        if (maze.IsOpen(at.first, at.second, dr, dc)) out.emplace_back(at.first + dr, at.second + dc);
    return out;
}

}  // namespace

MazeAutoplay::MazeAutoplay(MazeMiniGame& game, std::string playerId)
    : _game(game), _playerId(std::move(playerId)), _push(Random::Range(0.65f, 0.95f)) {}

// A breadth-first search, so the route found has the fewest cells. Cells are numbered row by row:
// with 11 columns, (2, 3) is 2 * 11 + 3 = 25, and 25 / 11 and 25 % 11 give 2 and 3 back.
std::vector<MazeAutoplay::Cell> MazeAutoplay::PathBetween(const MazeGenerator& maze, Cell from, Cell to) {
    const int rows = maze.RowCount(), columns = maze.ColumnCount();
    auto index = [columns](Cell c) { return c.first * columns + c.second; };
    if (!maze.GetMazeCell(from.first, from.second) || !maze.GetMazeCell(to.first, to.second)) return {};
    std::vector<int> cameFrom(static_cast<std::size_t>(rows * columns), -1);
    std::deque<Cell> queue{from};
    // -1 means not reached yet. The start points to itself, so it counts as reached and is not
    // queued again; if it is also the goal, the loop is skipped and the path is that one cell.
    cameFrom[index(from)] = index(from);
    while (!queue.empty() && cameFrom[index(to)] < 0) {
        const Cell at = queue.front();
        queue.pop_front();
        for (const Cell& n : OpenNeighbours(maze, at)) {
            if (cameFrom[index(n)] >= 0) continue;
            cameFrom[index(n)] = index(at);
            queue.push_back(n);
        }
    }
    if (cameFrom[index(to)] < 0) return {};
    std::vector<Cell> path{to};
    // Follows the predecessors from the goal back to the start, hence the reversal afterwards.
    while (path.back() != from) {
        const int i = cameFrom[index(path.back())];
        path.emplace_back(i / columns, i % columns);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

void MazeAutoplay::Plan(Cell from) {
    // Cleared first, so that an early return leaves an empty path, on which Decide stands still.
    _path.clear();
    _next = 0;
    _wandering = false;
    const MazeSpawner* spawner = _game._mazeSpawner;
    if (!spawner || !spawner->Generator() || !_game._finish) return;
    const Cell goal = spawner->CellAt(_game._finish->transform()->position());
    _path = PathBetween(*spawner->Generator(), from, goal);
    // Entry 0 is the cell the player is in, so walking starts at entry 1. A path of one cell keeps
    // _next at 0, which Decide takes as being in the finish's cell.
    _next = _path.size() > 1 ? 1 : 0;
}

void MazeAutoplay::MaybeWrongTurn(Cell at) {
    const MazeSpawner* spawner = _game._mazeSpawner;
    if (_wandering || !spawner || !spawner->Generator() || _next >= _path.size()) return;
    const MazeGenerator& maze = *spawner->Generator();
    std::vector<Cell> wrong;
    for (const Cell& n : OpenNeighbours(maze, at))
        if (n != _path[_next] && n != _previous) wrong.push_back(n);
    if (wrong.empty() || Random::value() >= WRONG_TURN_CHANCE) return;
    // Down the wrong branch for a few cells, never straight back, until it ends.
    std::vector<Cell> branch{wrong[static_cast<std::size_t>(Random::Range(0, static_cast<int>(wrong.size())))]};
    Cell behind = at;
    // The upper bound is excluded, so the detour is 1 to 4 cells long, or shorter if it meets a
    // dead end.
    const int length = Random::Range(1, MAX_WRONG_CELLS + 1);
    while (static_cast<int>(branch.size()) < length) {
        std::vector<Cell> on;
        for (const Cell& n : OpenNeighbours(maze, branch.back()))
            if (n != behind) on.push_back(n);
        if (on.empty()) break;
        behind = branch.back();
        branch.push_back(on[static_cast<std::size_t>(Random::Range(0, static_cast<int>(on.size())))]);
    }
    _path = branch;
    // The current cell goes in front because Decide looks at _path[_next - 1] to tell whether the
    // player is still on track. From A with branch B, C the path becomes A, B, C and _next points
    // to B.
    _path.insert(_path.begin(), at);
    _next = 1;
    _wandering = true;
}

void MazeAutoplay::Think(float dt) { Steer(Decide(dt)); }

Vector2 MazeAutoplay::Decide(float dt) {
    const Player* player = _game.GetPlayer(_playerId);
    if (!player) return {};
    const Vector3 pos = player->transform()->position();
    if (_pause > 0.0f) {
        _pause -= dt;
        _lastPosition = pos;
        return {};
    }
    Vector3 target;
    const MazeSpawner* spawner = _game._mazeSpawner;
    if (!spawner || !spawner->Generator()) {
        // No grid to read: head straight for the finish and let the walls sort it out.
        if (!_game._finish) return {};
        target = _game._finish->transform()->position();
    } else {
        const Cell at = spawner->CellAt(pos);
        // The player may be in the cell ahead or the one behind it; being pushed into another cell
        // brings a new plan. With _next at 0 this is false, so the plan is also made anew on each
        // call in the finish's cell.
        const bool onTrack = _next > 0 && _next < _path.size() && (_path[_next] == at || _path[_next - 1] == at);
        if (!onTrack) Plan(at);
        if (_path.empty()) return {};
        if (_next == 0) {
            // In the finish's own cell: walk on to its middle.
            target = spawner->CellCenter(_path[0].first, _path[0].second);
        } else {
            target = spawner->CellCenter(_path[_next].first, _path[_next].second);
            if (Vector3::Distance(Vector3(pos.x, 0, pos.z), target) < ARRIVED) {
                _previous = _path[_next - 1];
                const Cell reached = _path[_next++];
                if (_next >= _path.size()) Plan(reached);  // the end of a wrong branch: find the way again
                else MaybeWrongTurn(reached);
                if (Random::value() < PAUSE_CHANCE) _pause = Random::Range(MIN_PAUSE, MAX_PAUSE);
                if (_path.empty()) return {};
                const Cell next = _next < _path.size() ? _path[_next] : _path.back();
                target = spawner->CellCenter(next.first, next.second);
            }
        }
    }
    Vector3 way(target.x - pos.x, 0.0f, target.z - pos.z);
    // Closer than about a thousandth of a unit there is no usable direction to normalize.
    if (way.sqrMagnitude() < 1e-6f) return {};
    way = way.normalized();
    // Pressed against another player or a wall corner: step aside for a moment.
    _stuckFor = Vector3::Distance(pos, _lastPosition) < 0.25f * dt ? _stuckFor + dt : 0.0f;
    _lastPosition = pos;
    // Time counts as stuck while the player moves slower than 0.25 units per second; faster
    // movement resets it.
    if (_stuckFor > STUCK_SECONDS && _sidestep <= 0.0f) {
        _sidestep = Random::Range(0.3f, 0.6f);
        // The two perpendiculars of the way: for (0, 0, 1) they are (1, 0, 0) and (-1, 0, 0).
        _sidestepDirection = Random::value() < 0.5f ? Vector3(way.z, 0, -way.x) : Vector3(-way.z, 0, way.x);
        _stuckFor = 0.0f;
    }
    if (_sidestep > 0.0f) {
        _sidestep -= dt;
        // Mostly sideways with a little of the old direction, about 17 degrees forward of a pure
        // sidestep.
        way = (way * 0.3f + _sidestepDirection).normalized();
    }
    return {way.x * _push, way.z * _push};
}

}  // namespace MiniGame::Maze
