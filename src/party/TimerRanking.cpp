/*
 * Finishes the remaining players in an order chosen by the game when the countdown reaches zero.
 * Attach subscribes to the checker's timer, OnRefreshTimer waits for the last step, and
 * FinishInOrder sorts the players and reports them in groups.
 */
#include "party/TimerRanking.h"

#include <algorithm>
#include <string>

#include "party/EndGameChecker.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"

void TimerRanking::Attach(EndGameChecker* checker, Before before) {
    // Dropping the old subscription first keeps a repeated Attach from ranking twice.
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
    // Players the measure cannot tell apart are finished together and share their place.
    std::vector<std::string> group;
    const Player* first = nullptr;
    for (const Player* p : order) {
        if (!p || !p->Data()) continue;
        // Each player is compared with the group's first member. With smaller distances first, 3,
        // 5, 5, 9 is reported as {3}, {5, 5}, {9}.
        if (first && before(first, p)) {
            checker.PlayersToFinishedTogether(group, 1);
            group.clear();
        }
        if (group.empty()) first = p;
        group.push_back(p->Data()->PlayerId);
    }
    if (!group.empty()) checker.PlayersToFinishedTogether(group, 1);
}
