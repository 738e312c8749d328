#pragma once
// One player's choosing: the seat model's slots cycle through their candidates one a second (the
// first one of the first slot shows for two), and a tap keeps the colour shown and moves on to
// the next slot. The tick after the last slot ends the choosing.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "minigames/remember/SkinColorsData.h"
#include "party/controls/BaseUserControl.h"

class SkinView;

namespace MiniGame::Remember {

class RememberUserControl : public BaseUserControl {
public:
    static constexpr float TICK_SECONDS = 1.0f;

    void Init(engine::GameObject* model, std::vector<SkinColorsData> slots, std::function<void()> endCallback);
    void Run();
    void OnDown() override;

    bool IsRun() const { return _isRun; }
    int CurrentSlot() const { return _currentIndex1; }
    // The candidate on show in the current slot, -1 before the first.
    int ShownCandidate() const { return _shown; }
    // The candidate kept in each slot left so far, in slot order.
    const std::vector<int>& Chosen() const { return _chosen; }
    const std::vector<SkinColorsData>& Slots() const { return _colors; }
    SkinView* GetSkinView() const { return _skinView.get(); }

private:
    void RefreshModel();
    void RefreshColor();
    bool IsValidSlot() const { return _currentIndex1 >= 0 && _currentIndex1 < static_cast<int>(_colors.size()); }

    engine::Ref<SkinView> _skinView;
    std::vector<SkinColorsData> _colors;
    bool _isRun = false;
    int _currentIndex1 = 0;
    int _currentIndex2 = 0;
    int _shown = -1;
    std::vector<int> _chosen;
    std::function<void()> _endCallback;
};

}  // namespace MiniGame::Remember
