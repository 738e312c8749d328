#pragma once
// The overlay while a match runs: the pause button, the pre-game countdown that starts the match,
// the match timers and an optional test button that ends the match at once.
#include <vector>

#include "menus/core/BaseMenu.h"

class PreGameTimer;
class GameTimer;

class GameMenu : public BaseMenu {
public:
    // Authored.
    engine::ui::Button* _pauseBtn = nullptr;
    PreGameTimer* _preGameTimer = nullptr;
    engine::ui::Button* _testWinBtn = nullptr;
    std::vector<GameTimer*> _timers;

    void Start() override;
    void ShowStart() override;
    void OnDestroy() override;
    // Escape (or the platform's back key) and a window losing focus pause the match, as the
    // pause button does, so nobody loses a life while looking away.
    void ClickBackButton() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void OnPreGameTimerEnd();
    void PauseIfPlaying();
    bool _subscribed = false;
    engine::Ref<PreGameTimer> _subscribedTimer;
};
