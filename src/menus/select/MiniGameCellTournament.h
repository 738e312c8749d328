#pragma once
// The tournament badge of a list cell: shown while tournament mode is on (for available games),
// with the game's place in the picking order, or an empty ring when it is not picked.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class MiniGameData;

class MiniGameCellTournament : public engine::Component {
public:
    // Authored.
    engine::ui::Text* _numberText = nullptr;
    engine::ui::Image* _bgImage = nullptr;
    engine::GameObject* _noneImage = nullptr;
    engine::Color _selectedColor{1.0f, 0.541f, 0.239f, 1.0f};
    engine::Color _unselectedColor{1.0f, 1.0f, 1.0f, 0.85f};

    void Awake() override;
    void OnDestroy() override;
    void Init(const MiniGameData* data);

    void OnEnabledTournament(bool enabled);
    void OnRefreshMiniGames(const std::vector<std::string>& games);

private:
    const MiniGameData* _data = nullptr;
    bool _subscribed = false;
};
