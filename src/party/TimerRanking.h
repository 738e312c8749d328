#pragma once
// For games whose countdown must rank the players still playing by the game's own measure
// (distance run, depth fallen, nearness to the centre): when the last countdown step comes, they
// are finished in that order, before the end step would finish them in seat order.
#include <functional>
#include <vector>

class EndGameChecker;
class Player;

// Subscribes to the checker's countdown; `before(a, b)`: a is finished before b.
// The checker must outlive nothing it does not own: call Detach on teardown.
class TimerRanking {
public:
    using Before = std::function<bool(const Player* a, const Player* b)>;
    void Attach(EndGameChecker* checker, Before before);
    void Detach();
    ~TimerRanking() { Detach(); }

    // Finishes every still-playing player of the checker, ordered by `before` (stable); players
    // neither before the other share a place.
    static void FinishInOrder(EndGameChecker& checker, const Before& before);

private:
    void OnRefreshTimer(int seconds);
    EndGameChecker* _checker = nullptr;
    Before _before;
};
