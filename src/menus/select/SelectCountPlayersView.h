#pragma once
// The player-count panel of a selection menu: one button per count (1 to 4), the seats' names,
// the bots toggle and the players' skins button. The multi-player flow is for two to four people:
// the one-player button and the bots toggle are shown switched off, and a saved count of 1 becomes 2.
// The one-player flow seats the player first and bots in the other three seats, shown so.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine::ui {
class Button;
class Text;
class Toggle;
}  // namespace engine::ui

class SelectCountPlayersView : public engine::Component {
public:
    // Authored.
    engine::Color _selectedColor{1.0f, 0.541f, 0.239f, 1.0f};
    std::vector<engine::ui::Button*> _playersButtons;
    std::vector<engine::ui::Text*> _playersNamesTexts;
    engine::ui::Toggle* _useBotsToggle = nullptr;
    engine::ui::Button* _settingsBtn = nullptr;

    void Start() override;
    void OnEnable() override;
    void SetPlayersCount(int count);
    void RefreshView();

private:
    void OnUseBotsChanged(bool value);
    void RefreshSinglePlayerView();
    void ShowNames(bool botsAfterFirst);
    bool _started = false;
};
