/*
 * Opens a match on the real maze scene and moves players in and out of its finish volume. Start
 * goes through Load, which sets the game pointer that WalkIn and WalkOut read, so one of the two
 * must have succeeded before a player is moved.
 */
#pragma once
// A maze race on the real scene.
#include "minigames/maze/Finish.h"
#include "minigames/maze/MazeAutoplay.h"
#include "minigames/maze/MazeContent.h"
#include "minigames/maze/MazeMiniGame.h"
#include "minigames/maze/MazeSpawner.h"
#include "minigames/maze/MultiTargetCamera.h"
#include "engine/physics/Rigidbody.h"
#include "party/controls/MoveUserControl.h"
#include "support/MiniGameMatch.h"

namespace maze_test {

using namespace engine;
using MiniGame::Maze::Finish;
using MiniGame::Maze::MazeMiniGame;
using MiniGame::Maze::MazeSpawner;
using MiniGame::Maze::MultiTargetCamera;

// The catalogue's record; `timer` false drops the countdown.
inline MiniGameData MazeRecord(bool timer = true) {
    MiniGameData g = MiniGameMatch::ShippedRecord("Maze");
    if (!timer) std::erase(g.ElementsForUI, GameEndChecker::TIMER);
    return g;
}

struct MazeMatch : MiniGameMatch {
    MazeMiniGame* game = nullptr;

    void Load(int players, const MiniGameData& record = MazeRecord()) {
        game = Open<MazeMiniGame>("Maze", players, record);
        ASSERT_NE(game, nullptr);
    }
    void Start(int players, const MiniGameData& record = MazeRecord()) {
        Load(players, record);
        // A failed assertion in Load returns from Load alone, so the pointer is checked again
        // here.
        if (game) game->StartGame();
    }
    // Puts a player down inside the finish volume.
    void WalkIn(Player* p) {
        const Vector3 at = game->_finish->transform()->position();
        // Body and transform are both moved, so neither still holds the old place in the three
        // frames that follow.
        p->GetComponent<Rigidbody>()->setPosition(at + Vector3(0, 0.05f, 0));
        p->transform()->setPosition(at + Vector3(0, 0.05f, 0));
        Run(3);
    }
    void WalkOut(Player* p, Vector3 offset) {
        const Vector3 at = game->_finish->transform()->position() + offset;
        p->GetComponent<Rigidbody>()->setPosition(at);
        p->transform()->setPosition(at);
        Run(3);
    }
};

}  // namespace maze_test
