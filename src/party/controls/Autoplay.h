#pragma once
// Development option: every seat is driven by the computer, with the game's own brain where its
// module gives one, else random input (joystick seats change direction every 0.5 to 1.5 s, tap
// seats tap every 0.2 to 1.0 s). Not a bot mode of the game.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "party/controls/AutoplayBrain.h"

class BaseMiniGame;

struct Autoplay {
    static inline bool enabled = false;

    // Makes the brain of one seat in a match; null leaves the seat to random input.
    using BrainFactory = std::function<std::unique_ptr<AutoplayBrain>(BaseMiniGame& match, const std::string& playerId)>;
    // The mini-games' factories by catalogue name, installed with their modules; the default
    // BaseMiniGame::CreateAutoplayBrain asks here.
    static inline std::map<std::string, BrainFactory> brains;
};
