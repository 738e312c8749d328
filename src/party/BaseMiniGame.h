#pragma once
// The skeleton every mini-game shares: receives its record from the scene parameters, spawns one
// body per seat, pairs the four seat control blocks with them, starts on the pre-game countdown's
// end, pauses, replays and hands the ranked players to the results screen.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "framework/progress/Constants.h"
#include "party/MatchServices.h"
#include "party/data/MiniGameData.h"

namespace engine {
class AnimatorController;
}
class AutoplayBrain;
class EndGameChecker;
class Player;
class PlayersSpawner;
class UserControl;

class BaseMiniGame : public engine::Component {
public:
    static BaseMiniGame* Instance() { return _instance; }

    BaseMiniGame();
    // Out of line, so a game's scene builder needs no full view of the checker.
    ~BaseMiniGame() override;

    // Authored: given to every spawned body (may be absent).
    std::shared_ptr<engine::AnimatorController> _playerAnimator;

    EndGameChecker* GetEndGameChecker() const { return _endGameChecker.get(); }
    const MiniGameData* GetMiniGameData() const { return _miniGameData ? &*_miniGameData : nullptr; }
    bool IsStart() const;
    bool IsStartInit() const { return _isStartInit; }
    bool IsFinishInit() const { return _isFinishInit; }
    const std::vector<UserControl*>& Controls() const { return _controls; }
    // A seat the computer plays: in a one-player game the seats the bots fill (the player has
    // the first). Party games have no bots, so every seat there is a person's.
    bool IsComputerSeat(std::string_view playerId) const;

    // Match set-up from the scene's parameters; runs once. Subclasses call the base first.
    virtual void Init(const MatchServices::Table& table);
    virtual void InitPlayer(Player* player) = 0;
    virtual void StartGame();
    virtual void EndGame();
    // Autoplay for one seat that knows this game's rules. The default asks the factory the game's
    // module installed (Autoplay::brains); none leaves the seat to random input.
    virtual std::unique_ptr<AutoplayBrain> CreateAutoplayBrain(const std::string& playerId);

    void Pause();
    void Unpause();
    void Replay();
    void TestGameEnd();
    void RegistrControl(UserControl* control);
    // A block going away before the scene does leaves the list, so nothing reads it afterwards.
    void UnregistrControl(UserControl* control);
    Player* GetPlayer(std::string_view id) const;

    // The scene parameters' handler.
    void OnSetData(const MatchServices::Table* table);

    void Awake() override;
    void OnDestroy() override;

    static constexpr float PAUSE_TWEEN_SECONDS = 0.15f;
    static constexpr float TEST_GUARD_SECONDS = 1.0f;

protected:
    PlayersSpawner* _playersSpawner = nullptr;
    std::unique_ptr<EndGameChecker> _endGameChecker;
    bool _isStartInit = false;
    int _humanSeats = Constants::MAX_PLAYERS_COUNT;
    bool _isFinishInit = false;
    std::vector<UserControl*> _controls;
    std::optional<MiniGameData> _miniGameData;

private:
    void SpawnPlayers(int count);
    void FinishInit();
    void TweenTimeScale(float to);
    void TestGuard();
    void ReportMatchEnd();

    static inline BaseMiniGame* _instance = nullptr;
    std::function<void()> _unsubscribeParams;
    engine::Coroutine _timeScaleTween;
    float _startGameTime = -1.0f;  // game time at StartGame; negative until then
    bool _isEndReported = false;
};
