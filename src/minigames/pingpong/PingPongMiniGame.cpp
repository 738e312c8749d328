/*
 * Connects goals, players, lives and balls for one match. Init lets the base set itself up, then
 * subscribes to the goals and equips each seated player. From then on a goal event serves a new
 * ball, takes a life and, when none are left, closes that goal. OnDestroy takes the subscriptions
 * back.
 */
#include "minigames/pingpong/PingPongMiniGame.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/log/Log.h"
#include "framework/progress/UserDataController.h"
#include "minigames/pingpong/BallsSpawner.h"
#include "minigames/pingpong/Goal.h"
#include "party/EndGameChecker.h"
#include "party/Player.h"
#include "party/controls/MoveUserControl.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace MiniGame::PingPong {

PingPongMiniGame::PingPongMiniGame() = default;
PingPongMiniGame::~PingPongMiniGame() = default;

void PingPongMiniGame::Init(const MatchServices::Table& table) {
    // Running the rest twice would subscribe each goal again and give the players a second bubble.
    if (_isStartInit) return;
    // Without lives the first goal would knock a player out; the game needs a positive count.
    const MiniGameData* data = MatchServices::MiniGameDataFrom(&table);
    if (data && data->Lives <= 0) {
        Log::E("PingPongMiniGame.Init", "the record gives " + std::to_string(data->Lives) + " lives; playing with " +
                                            std::to_string(FALLBACK_LIVES));
        // The caller's table is const, so the corrected record goes into a copy; a table without a
        // record is passed on as it is.
        MatchServices::Table fixed = table;
        MiniGameData record = *data;
        record.Lives = FALLBACK_LIVES;
        fixed["MiniGameData"] = record;
        BaseMiniGame::Init(fixed);
    } else {
        BaseMiniGame::Init(table);
    }

    const ::PlayersData* seats = UserDataController::Instance().PlayersData();
    for (Goal* goal : _goals) {
        if (!goal) continue;
        goal->OnGoal.Add(Callback<void(Goal*)>(this, &PingPongMiniGame::OnGoalTrigger));
        // Noted before the seat checks, so OnDestroy also unsubscribes goals that are skipped
        // further down.
        _subscribed.emplace_back(goal);
        const ::PlayerData* seat = seats ? seats->GetPlayerData(goal->PlayerId()) : nullptr;
        if (!seat) {
            Log::E("PingPongMiniGame.Init", "not find playerData for id = " + goal->PlayerId());
            continue;
        }
        Player* player = GetPlayer(goal->PlayerId());
        if (!player) {
            goal->Locked();  // an empty seat's goal is a wall from the start
            continue;
        }
        if (auto* move = player->GetComponent<MoveUserControl>()) move->SetSpeed(_playerSpeed);
        goal->Init(seat->Color, player);
        // Facing the court until the first step.
        player->transform()->setRotation(Quaternion::LookRotation(goal->transform()->forward()));
        if (!_spherePrefab) continue;
        GameObject* sphere = _spherePrefab.Instantiate(player->transform());
        if (!sphere) continue;
        sphere->transform()->setLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        // Takes the seat's colour but keeps each material's alpha, so the bubble stays
        // see-through.
        for (MeshRenderer* r : sphere->GetComponentsInChildren<MeshRenderer>(true))
            if (const auto m = r->material()) m->setColor(Color(seat->Color.r, seat->Color.g, seat->Color.b, m->color().a));
    }
}

void PingPongMiniGame::InitPlayer(Player* player) {
    if (!player) return;
    player->gameObject()->AddComponent<MoveUserControl>()->SetViewYaw(_viewYaw);
}

void PingPongMiniGame::StartGame() {
    BaseMiniGame::StartGame();
    if (_ballsSpawner) _ballsSpawner->Run();
    else Log::E("PingPongMiniGame.StartGame", "ballsSpawner is null");
}

void PingPongMiniGame::EndGame() {
    BaseMiniGame::EndGame();
    if (_ballsSpawner) _ballsSpawner->Stop();
}

void PingPongMiniGame::OnGoalTrigger(Goal* goal) {
    // Once the match has ended, a scored ball is still destroyed by its goal but brings no new
    // ball and costs no life.
    if (!goal || !_endGameChecker || _endGameChecker->IsEndGame()) return;
    // Served before the lives are counted, so the goal that ends the match also brings a ball.
    if (_ballsSpawner) _ballsSpawner->AddedBall();
    const std::string& id = goal->PlayerId();
    _endGameChecker->DecreaseLive(id);
    if (!_endGameChecker->IsEndLives(id)) return;
    // The goal closes below even when no player is returned here.
    if (Player* player = _endGameChecker->PlayerToFinished(id, 1)) player->Dead(nullptr);
    goal->Locked();
}

// Gives null for an id without a goal, which PingPongAutoplay checks for; null entries in the list
// are skipped.
Goal* PingPongMiniGame::GoalOf(const std::string& playerId) const {
    for (Goal* goal : _goals)
        if (goal && goal->PlayerId() == playerId) return goal;
    return nullptr;
}

void PingPongMiniGame::OnDestroy() {
    const Callback<void(Goal*)> handler(this, &PingPongMiniGame::OnGoalTrigger);
    // An equal callback, built anew, finds the one Init added; getEvenIfDying also reaches goals
    // that are being torn down along with this object.
    for (const auto& ref : _subscribed)
        if (Goal* goal = ref.getEvenIfDying()) goal->OnGoal.Remove(handler);
    _subscribed.clear();
    BaseMiniGame::OnDestroy();
}

}  // namespace MiniGame::PingPong
