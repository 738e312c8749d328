/*
 * Drives one player's choice with a repeating one-second Invoke. RefreshColor shows a candidate
 * and advances the cycle, while OnDown stores the shown index and moves to the next slot without
 * touching the tick. When a tick finds no slot left, it stops and calls the end callback. Init
 * must come before Run, since it supplies the slots and the callback.
 */
#include "minigames/remember/RememberUserControl.h"

#include "engine/core/GameObject.h"
#include "framework/log/Log.h"
#include "skins/SkinView.h"

using namespace engine;

namespace MiniGame::Remember {

void RememberUserControl::Init(GameObject* model, std::vector<SkinColorsData> slots, std::function<void()> endCallback) {
    _skinView = model ? model->GetComponentInChildren<SkinView>(true) : nullptr;
    if (!_skinView) Log::E("RememberUserControl.Init", "seat model without SkinView");
    _colors = std::move(slots);
    _endCallback = std::move(endCallback);
}

void RememberUserControl::Run() {
    _isRun = true;
    _currentIndex1 = 0;
    _currentIndex2 = 0;
    _chosen.clear();
    RefreshModel();
    Invoke("RefreshColor", TICK_SECONDS, [this] { RefreshColor(); });
}

void RememberUserControl::RefreshModel() {
    if (!IsValidSlot()) return;
    const SkinColorsData& slot = _colors[static_cast<std::size_t>(_currentIndex1)];
    if (slot.Colors.empty()) return;  // the game drops such slots; nothing to show
    // The counter keeps growing and wraps here: with 4 candidates, 5 shows index 1.
    _shown = _currentIndex2 % static_cast<int>(slot.Colors.size());
    if (SkinView* view = _skinView.get()) view->ChangeColor(slot.Name, slot.Colors[static_cast<std::size_t>(_shown)]);
}

void RememberUserControl::RefreshColor() {
    if (IsValidSlot()) {
        RefreshModel();
        ++_currentIndex2;
        Invoke("RefreshColor", TICK_SECONDS, [this] { RefreshColor(); });
        return;
    }
    _isRun = false;
    // Taken out of the member first, so it can run once at most.
    auto callback = std::move(_endCallback);
    _endCallback = nullptr;
    if (callback) callback();
}

void RememberUserControl::OnDown() {
    BaseUserControl::OnDown();
    // After the last slot _isRun stays true until the next tick, so the slot check is what rejects
    // extra taps.
    if (!_isRun || !IsValidSlot()) return;
    _chosen.push_back(_shown);
    ++_currentIndex1;
    // The running tick shows candidate 0 again before advancing: a tap 0.3 s before it leaves that
    // colour up for 1.3 s.
    _currentIndex2 = 0;
    _shown = -1;
    RefreshModel();
}

}  // namespace MiniGame::Remember
