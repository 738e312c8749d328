#pragma once
// One seat's control block in its corner: joystick, tap button, lives row and score, turned to
// face the seat. Forwards the widgets' input to whoever listens (the seat player's control logic).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "party/data/MiniGameData.h"

namespace engine {
class Animator;
namespace ui {
class Text;
}
}  // namespace engine

struct ControlKind;
class GameplayPlayerData;
class TouchBehaviour;
class Joystick;
class TapButton;
class LivesView;

class UserControl : public engine::Component {
public:
    // Authored.
    std::string _playerId;
    Joystick* _joystick = nullptr;
    TapButton* _tapButton = nullptr;
    LivesView* _livesView = nullptr;
    engine::ui::Text* _scoreBigText = nullptr;
    // Optional: shown on the widgets while the computer plays this seat, so nobody reaches for it.
    std::vector<engine::GameObject*> _computerMarks;

    const std::string& PlayerId() const { return _playerId; }
    // The control this seat got when paired; UNKNOWN before.
    UserControlType ControlType() const { return _controlType; }

    engine::Event<> OnDown;
    engine::Event<> OnUp;
    engine::Event<engine::Vector2> OnChangeDirection;

    void Init(UserControlType type, std::shared_ptr<GameplayPlayerData> gameplayPlayerData, const MiniGameData& miniGameData);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    GameplayPlayerData* GetGameplayPlayerData() const { return _gameplayPlayerData.get(); }

    static constexpr float INTRO_SECONDS = 0.4f;

    // What the widgets report, passed on (the control kinds connect them).
    void RelayDown() { OnDown.Invoke(); }
    void RelayUp() { OnUp.Invoke(); }
    void RelayDirection(engine::Vector2 d) { OnChangeDirection.Invoke(d); }

    void ShowComputerMarks(bool shown);

private:
    void OnChangeGameplayPlayerData(GameEndChecker type);
    void RefreshDisplays();
    void ShowScore(int score);

    engine::Animator* _animator = nullptr;
    // The widgets subscribed to in Start. Children are destroyed before their parent, so the
    // block's own destruction must not read them through the authored raw pointers.
    std::vector<std::pair<const ControlKind*, engine::Ref<TouchBehaviour>>> _subscribed;
    std::shared_ptr<GameplayPlayerData> _gameplayPlayerData;
    MiniGameData _miniGameData;
    UserControlType _controlType = UserControlType::UNKNOWN;
};
