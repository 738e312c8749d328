#pragma once
// One player's lives, score and seconds for one match; seat displays follow OnChange.
#include "engine/core/Callback.h"
#include "party/data/MiniGameData.h"

class GameplayPlayerData {
public:
    GameplayPlayerData() = default;
    explicit GameplayPlayerData(const MiniGameData& data) : Lives(data.Lives), Score(data.Score), Seconds(data.Seconds) {}

    int Lives = 0;
    int Score = 0;
    int Seconds = 0;
    engine::Event<GameEndChecker> OnChange;

    void DecreaseLive() {
        Lives -= 1;
        OnChange.Invoke(GameEndChecker::LIVES);
    }
    void IncScore(int value) {
        Score += value;
        OnChange.Invoke(GameEndChecker::SCORE);
    }
};
