#pragma once
// The match countdown on screen: hidden until the match starts, and only used by mini-games whose
// record lists the TIMER element.
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}
class BaseMiniGame;

class GameTimer : public engine::Component {
public:
    // Authored.
    engine::ui::Text* _txt = nullptr;

    void Start() override;
    void OnDestroy() override;
    void StartGame();

private:
    void OnRefreshTimer(int seconds);
    void Show(int seconds);

    // The mini-game owns the checker we listen to; it may go first when both scenes unload.
    engine::Ref<BaseMiniGame> _game;
    bool _subscribed = false;
    bool _startedGame = false;
};
