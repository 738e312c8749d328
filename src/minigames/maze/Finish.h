#pragma once
// The maze's finish volume: tells who walked in.
#include "engine/core/Callback.h"
#include "engine/core/Component.h"

class Player;

namespace MiniGame::Maze {

class Finish : public engine::Component {
public:
    engine::Event<Player*> OnPlayerTrigger;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace MiniGame::Maze
