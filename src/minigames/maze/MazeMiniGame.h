#pragma once
// The maze race: everyone walks from their corner to the finish; first in is first. The race
// ends when one player or none is still in the maze, or on the timer.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "party/BaseMiniGame.h"

namespace MiniGame::Maze {

class Finish;
class MazeSpawner;
class MultiTargetCamera;

class MazeMiniGame : public BaseMiniGame {
public:
    // Authored.
    MultiTargetCamera* multiTargetCamera = nullptr;  // may be absent
    Finish* _finish = nullptr;
    MazeSpawner* _mazeSpawner = nullptr;  // the maze the autoplay finds its way through; may be absent

    MazeMiniGame();
    ~MazeMiniGame() override;

    void Init(const MatchServices::Table& table) override;
    void InitPlayer(Player* player) override;
    void OnDestroy() override;

    void OnPlayerTriggerFinish(Player* player);

private:
    engine::Ref<Finish> _subscribed;
};

}  // namespace MiniGame::Maze
