/*
 * Steers one computer-played seat of the tile-painting game. Think looks up the player and the
 * floor afresh, keeps or re-picks a goal tile the seat does not own, and steers straight at its
 * centre. Painting is left to the mini-game, which recolours tiles as the figure crosses them.
 */
#include "minigames/changecolor/ChangeColorBrain.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "minigames/changecolor/ChangeColorMiniGame.h"
#include "minigames/changecolor/TileFloor.h"
#include "party/Player.h"

using namespace engine;

namespace MiniGame::ChangeColor {

ChangeColorBrain::ChangeColorBrain(ChangeColorMiniGame* game, std::string playerId)
    : _game(game), _playerId(std::move(playerId)) {}

void ChangeColorBrain::Think(float dt) {
    ChangeColorMiniGame* game = _game.get();
    Player* me = game ? game->GetPlayer(_playerId) : nullptr;
    TileFloor* floor = game ? game->Floor() : nullptr;
    if (!me || !floor) {
        Steer(engine::Vector2());
        return;
    }
    const int seat = ChangeColorMiniGame::SeatOf(me);
    const Vector3 at = me->transform()->position();
    _untilThink -= dt;
    // A goal that has just become the seat's own is dropped at once, without waiting for the
    // timer.
    if (_untilThink <= 0.0f || _goal < 0 || floor->Owner(_goal) == seat) {
        _untilThink = Random::Range(0.4f, 1.0f);
        // The nearest tiles not its own, picked among with some noise: people do not measure.
        float best = std::numeric_limits<float>::max();
        _goal = -1;
        for (int t = 0; t < floor->Count(); ++t) {
            if (floor->Owner(t) == seat) continue;
            // The noise outweighs small differences: a tile 2 away that draws 2.5 loses to one 4
            // away that draws 0.1.
            const float score = Vector3::Distance(floor->TileCentre(t), at) + Random::Range(0.0f, 3.0f);
            if (score < best) {
                best = score;
                _goal = t;
            }
        }
    }
    if (_goal < 0) {
        Steer(engine::Vector2());
        return;
    }
    Vector3 to = floor->TileCentre(_goal) - at;
    to.y = 0.0f;
    const float d = to.magnitude();
    // This close the direction means little, and at zero distance the division would give NaN.
    Steer(d < 0.05f ? Vector2() : Vector2(to.x / d, to.z / d));
}

}  // namespace MiniGame::ChangeColor
