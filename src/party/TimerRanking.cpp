#include "party/TimerRanking.h"

#include <algorithm>
#include <string>

#include "party/EndGameChecker.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"

void TimerRanking::Attach(EndGameChecker* checker, Before before) {
    Detach();
    _checker = checker;
    _before = std::move(before);
    if (_checker) _checker->OnRefreshTimer.Add(engine::Callback<void(int)>(this, &TimerRanking::OnRefreshTimer));
}

void TimerRanking::Detach() {
    if (_checker) _checker->OnRefreshTimer.Remove(engine::Callback<void(int)>(this, &TimerRanking::OnRefreshTimer));
    _checker = nullptr;
}

void TimerRanking::OnRefreshTimer(int seconds) {
    if (seconds > 0 || !_checker || _checker->IsEndGame() || !_before) return;
    FinishInOrder(*_checker, _before);
}

void TimerRanking::FinishInOrder(EndGameChecker& checker, const Before& before) {
    std::vector<Player*> order = checker.LivedPlayers();
    std::stable_sort(order.begin(), order.end(), [&](Player* a, Player* b) { return before(a, b); });
    std::vector<std::string> ids;
    for (const Player* p : order)
        if (p && p->Data()) ids.push_back(p->Data()->PlayerId);
    for (const std::string& id : ids) checker.PlayerToFinished(id, 1);
}
