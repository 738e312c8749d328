#pragma once
// A seat's stand with its big button; the button flashes ("alarm") when its player wins a prize.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class MeshRenderer;
}  // namespace engine

namespace MiniGame::Coins {

class StandWithButton : public engine::Component {
public:
    std::string _playerId;  // authored, "player1".."player4"
    engine::MeshRenderer* _button = nullptr;  // authored: takes the seat's colour

    const std::string& PlayerId() const { return _playerId; }
    void Start() override;
    void Alarm();

private:
    engine::Animator* _animator = nullptr;
};

}  // namespace MiniGame::Coins
