/*
 * Drives the prize cycle with named timers: Run shuffles the prizes and starts the flashing, Stop
 * freezes it on one prize and books the next Run, and MovePrizeTo sends that prize off, whose
 * arrival books a Run of its own. Awake just hides the prizes, so the first Run has to come from
 * outside.
 */
#include "minigames/coins/Roulette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "framework/extensions/ListExtensions.h"
#include "framework/log/Log.h"
#include "minigames/coins/RouletteElement.h"

using namespace engine;
using org::quorvel::framework::extensions::ListExtensions;

namespace MiniGame::Coins {

void Roulette::Awake() { ShowOnly(nullptr); }

void Roulette::CancelCycle() {
    CancelInvoke("Run");
    CancelInvoke("Change");
    CancelInvoke("Stop");
    CancelInvoke("OnCompleteMovePrize");
}

void Roulette::Run() {
    // Empty references go before the shuffle, so the spin does not start with a blank slot to
    // flash.
    std::erase_if(_elements, [](const Ref<RouletteElement>& e) { return !e; });
    if (_elements.empty()) {
        Log::E("Roulette.Run", "no prizes to spin");
        return;
    }
    ListExtensions::Shuffle(_elements);
    _index = 0;
    _isStopped = false;
    // Clears the timers of the last cycle; a leftover Change would keep stepping _index beside the
    // new one.
    CancelCycle();
    InvokeRepeating("Change", 0.0f, FLASH_SECONDS, [this] { Change(); });
    Invoke("Stop", static_cast<float>(Random::Range(SPIN_MIN_SECONDS, SPIN_MAX_SECONDS)), [this] { Stop(); });
}

RouletteElement* Roulette::Shown() const {
    if (_elements.empty()) return nullptr;
    // _index is not wrapped when it grows, so the modulo does it here: 13 with 5 prizes gives
    // element 3.
    return _elements[static_cast<std::size_t>(_index) % _elements.size()].get();
}

void Roulette::ShowOnly(RouletteElement* shown) {
    for (const auto& e : _elements)
        if (RouletteElement* element = e.get()) element->gameObject()->SetActive(element == shown);
}

void Roulette::Change() {
    // Steps before showing, so with two or more prizes the first flash after Run is element 1.
    ++_index;
    ShowOnly(Shown());
}

void Roulette::Stop() {
    _isStopped = true;
    _isExistPrize = true;
    CancelCycle();
    Invoke("Run", HOLD_SECONDS, [this] { Run(); });
}

RouletteElement* Roulette::MovePrizeTo(Vector3 position) {
    RouletteElement* element = Shown();
    if (!element) {
        Log::E("Roulette.MovePrizeTo", "no prize on show");
        return nullptr;
    }
    _isExistPrize = false;
    Transform* tr = element->transform();
    tween::Move(tr, position, MOVE_SECONDS).OnComplete([this] { OnCompleteMovePrize(); });
    tween::Scale(tr, Vector3::zero(), MOVE_SECONDS);
    return element;
}

void Roulette::OnCompleteMovePrize() {
    for (const auto& e : _elements) {
        RouletteElement* element = e.get();
        if (!element) continue;
        // Tweens are killed before the reset, or one still running could overwrite the restored
        // position and scale.
        tween::Kill(element->transform());
        element->transform()->setLocalPosition(Vector3::zero());
        element->transform()->setLocalScale(Vector3::one());
    }
    // Drops the Run that Stop booked, so the rest below is counted from the arrival.
    CancelCycle();
    Invoke("Run", REST_SECONDS, [this] { Run(); });
}

}  // namespace MiniGame::Coins
