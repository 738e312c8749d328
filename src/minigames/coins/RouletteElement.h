#pragma once
// One prize of the roulette; its score goes to whoever takes it (any whole number, also negative).
#include "engine/core/Component.h"

namespace MiniGame::Coins {

class RouletteElement : public engine::Component {
public:
    int _score = 1;  // authored

    int Score() const { return _score; }
};

}  // namespace MiniGame::Coins
