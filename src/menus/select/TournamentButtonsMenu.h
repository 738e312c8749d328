#pragma once
// The tournament controls of a selection menu: "tournament" turns the mode on, "cancel" turns it
// off, "start" needs at least one picked game. Every time the controls appear the mode is off.
#include "engine/core/Component.h"

namespace engine {
class Animator;
namespace ui {
class Button;
}
}  // namespace engine

class TournamentButtonsMenu : public engine::Component {
public:
    // Authored.
    engine::ui::Button* _enabledButton = nullptr;
    engine::ui::Button* _startButton = nullptr;
    engine::ui::Button* _cancelButton = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ClickStart();

private:
    void OnEnabledTournament(bool enabled);

    engine::Animator* _animator = nullptr;
    bool _subscribed = false;
};
