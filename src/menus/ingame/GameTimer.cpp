#include "menus/ingame/GameTimer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"

void GameTimer::Start() {
    // A match that started before this first frame keeps its timer up.
    if (!_startedGame) gameObject()->SetActive(false);
}

void GameTimer::StartGame() {
    BaseMiniGame* game = BaseMiniGame::Instance();
    const MiniGameData* data = game ? game->GetMiniGameData() : nullptr;
    if (!data || !data->ContainsUiElement(GameEndChecker::TIMER)) return;
    _startedGame = true;
    gameObject()->SetActive(true);
    Show(data->Seconds);
    EndGameChecker* checker = game->GetEndGameChecker();
    if (!checker || _subscribed) return;
    checker->OnRefreshTimer.Add({this, &GameTimer::OnRefreshTimer});
    _game = game;
    _subscribed = true;
}

void GameTimer::OnRefreshTimer(int seconds) { Show(seconds); }

void GameTimer::Show(int seconds) {
    if (_txt) _txt->setText(std::to_string(seconds));
}

void GameTimer::OnDestroy() {
    if (!_subscribed) return;
    _subscribed = false;
    // Still in memory while its scene is torn down, so its checker is too.
    if (BaseMiniGame* game = _game.getEvenIfDying())
        if (EndGameChecker* checker = game->GetEndGameChecker()) checker->OnRefreshTimer.Remove({this, &GameTimer::OnRefreshTimer});
}
