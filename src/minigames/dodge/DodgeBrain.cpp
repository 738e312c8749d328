#include "minigames/dodge/DodgeBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "minigames/dodge/DodgeBar.h"
#include "minigames/dodge/DodgeMiniGame.h"
#include "party/Player.h"

using engine::Random;

namespace MiniGame::Dodge {

DodgeBrain::DodgeBrain(DodgeMiniGame* game, std::string playerId) : _game(game), _playerId(std::move(playerId)) {
    PickLead();
}

void DodgeBrain::PickLead() {
    // Mostly a good moment, sometimes a late or a panicky early jump, more often as the bar speeds up.
    const DodgeMiniGame* game = _game.get();
    const float speed = game && game->Bar() ? game->Bar()->Speed() : 0.0f;
    const float misjudge = 0.01f + 0.07f * std::min(speed / 600.0f, 1.0f);
    const float roll = Random::value();
    if (roll < misjudge * 0.6f) _lead = Random::Range(0.0f, 0.12f);
    else if (roll < misjudge) _lead = Random::Range(0.95f, 1.3f);
    else _lead = Random::Range(0.28f, 0.6f);
}

void DodgeBrain::Think(float) {
    DodgeMiniGame* game = _game.get();
    Player* me = game ? game->GetPlayer(_playerId) : nullptr;
    DodgeBar* bar = game ? game->Bar() : nullptr;
    if (!me || !bar) return;
    const float gap = bar->SecondsUntilOver(me->transform()->position());
    // The bar just went by: think about the next pass.
    if (gap > _lastGap + 0.05f) PickLead();
    _lastGap = gap;
    if (gap <= _lead && Tap()) _lead = -1.0f;  // one jump per pass
}

}  // namespace MiniGame::Dodge
