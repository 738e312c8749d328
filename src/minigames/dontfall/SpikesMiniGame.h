#pragma once
// Spikes floor: the players walk on a floor of tiles; every cycle a pattern of tiles blinks red
// and drops over the spikes, then closes again. A figure that falls below the floor (through a
// hole or off the edge) is out; the last one standing wins. The cycle quickens round by round,
// and the timer ranks whoever is left.
#include <string>

#include "party/BaseMiniGame.h"

namespace MiniGame::DontFall {

class Ground;

class SpikesMiniGame : public BaseMiniGame {
public:
    // The rule the floor is given every round.
    static constexpr int RULE = 3;
    // One round at full length: the warning at 2 s, the tiles drop at 4 s, come back at 6 s, and
    // the next round begins at 10 s.
    static constexpr float ACCEPT_AT = 2.0f, RESET_AT = 6.0f, ROUND_SECONDS = 10.0f;
    // Each round is this much shorter than the one before, down to MIN_PACE of the first; the
    // holes stay open at least MIN_OPEN_SECONDS, long enough for a figure to drop through.
    static constexpr float SPEED_UP = 0.82f, MIN_PACE = 0.3f, MIN_OPEN_SECONDS = 2.0f;

    // Authored.
    Ground* _ground = nullptr;
    float _fallHeight = -1.5f;  // a body whose feet are below this (world y) has fallen

    SpikesMiniGame();
    ~SpikesMiniGame() override;

    void Init(const MatchServices::Table& table) override;
    void InitPlayer(Player* player) override;
    std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId) override;
    void FixedUpdate() override;

    // Rounds begun so far, and the length of the current one relative to the first.
    int Round() const { return _round; }
    float Pace() const { return _pace; }
    static float PaceOfRound(int round);

private:
    void StartCycle();
    void AcceptRule();
    void ResetRule();

    int _round = 0;
    float _pace = 1.0f;
};

}  // namespace MiniGame::DontFall
