#pragma once
// The mini-game list: the catalogue's games of the current mode (single player or party), in
// catalogue order, built once when the list first becomes active.
#include <vector>

#include "menus/scroll/BaseScrollView.h"

class MiniGameData;

class ScrollMiniGames : public BaseScrollView {
public:
    void Start() override;
    const std::vector<const MiniGameData*>& games() const { return _games; }

private:
    std::vector<const MiniGameData*> _games;
};
