/*
 * Reports a player when the entering collider sits on the same object as the Player component;
 * other colliders are ignored.
 */
#include "minigames/maze/Finish.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "party/Player.h"

namespace MiniGame::Maze {

void Finish::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (Player* player = go ? go->GetComponent<Player>() : nullptr) OnPlayerTrigger.Invoke(player);
}

}  // namespace MiniGame::Maze
