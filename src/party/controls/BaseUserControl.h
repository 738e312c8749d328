#pragma once
// A player's control logic: listens to its seat's block and passes input on only while the match
// runs. Each mini-game adds its own subclass to the body.
#include "engine/core/Component.h"
#include "party/Player.h"
#include "engine/math/Vector2.h"

class BaseMiniGame;
class Player;
class Ragdoll;
class UserControl;

class BaseUserControl : public engine::Component {
public:
    virtual void SetControl(UserControl* control, BaseMiniGame* miniGame);
    virtual void OnDown() {}
    virtual void OnUp() {}
    virtual void OnChangeDirection(engine::Vector2 /*direction*/) {}

    void Awake() override;
    void OnDestroy() override;

    UserControl* Control() const { return _control.get(); }

protected:
    engine::Ref<UserControl> _control;
    Player* _player = nullptr;
    engine::Ref<Player> _playerRef;
    Ragdoll* _ragdoll = nullptr;
    BaseMiniGame* _miniGame = nullptr;

private:
    bool IsStarted() const;
    void RelayDown();
    void RelayUp();
    void RelayDirection(engine::Vector2 direction);
    void OnPlayerFinished();
    void Unsubscribe();
};
