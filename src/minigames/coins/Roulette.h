#pragma once
// The roulette in the middle of the arena: it flashes its prizes one at a time, ten a second,
// stops on one after 2 s and holds it for 2 s; a prize taken flies off and the roulette spins
// again half a second after it arrives, one nobody takes is lost to the next spin.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace MiniGame::Coins {

class RouletteElement;

class Roulette : public engine::Component {
public:
    static constexpr float FLASH_SECONDS = 0.1f;
    static constexpr int SPIN_MIN_SECONDS = 2, SPIN_MAX_SECONDS = 3;  // whole seconds, upper bound excluded
    static constexpr float HOLD_SECONDS = 2.0f;
    static constexpr float MOVE_SECONDS = 0.35f;
    static constexpr float REST_SECONDS = 0.5f;

    // Authored: the prizes, children of the roulette.
    std::vector<engine::Ref<RouletteElement>> _elements;

    void Awake() override;

    void Run();
    void Stop();
    // Sends the prize shown to position (world) and returns it; none when nothing can be taken.
    RouletteElement* MovePrizeTo(engine::Vector3 position);

    bool IsStopped() const { return _isStopped; }
    bool IsExistPrize() const { return _isExistPrize; }
    // The prize on show, or none.
    RouletteElement* Shown() const;
    int Index() const { return _index; }

private:
    void Change();
    void OnCompleteMovePrize();
    void ShowOnly(RouletteElement* shown);
    void CancelCycle();

    bool _isStopped = false;
    bool _isExistPrize = false;
    int _index = 0;
};

}  // namespace MiniGame::Coins
