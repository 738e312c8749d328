#pragma once
// One card of the mini-game list: picture, title, control kind and tournament badge. A tap starts
// the game (with the in-game menus), or picks it for the tournament while that mode is on.
#include <utility>
#include <vector>

#include "menus/scroll/BaseCell.h"
#include "party/data/MiniGameData.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
class UIEffect;
}  // namespace ui
}  // namespace engine
class MiniGameCellTournament;

class MiniGameCell : public BaseCellView {
public:
    // Authored.
    engine::ui::Image* _previewImage = nullptr;
    engine::GameObject* _unknownPreviewGO = nullptr;
    // Shown when a game with a scene has no picture yet.
    engine::GameObject* _noPreviewGO = nullptr;
    engine::ui::Text* _titleText = nullptr;
    std::vector<std::pair<UserControlType, engine::GameObject*>> _controls;
    MiniGameCellTournament* _tournament = nullptr;
    engine::ui::UIEffect* _grayscaleEffect = nullptr;

    void Start() override;
    void Refresh(const MiniGameData* data);
    void OnClick();

    const MiniGameData* data() const { return _data; }
    bool isAvailable() const { return _isAvailable; }

private:
    const MiniGameData* _data = nullptr;
    bool _isAvailable = false;
};

class MiniGameCellData : public BaseCellData {
public:
    explicit MiniGameCellData(const MiniGameData* data) : _data(data) {}
    void RefreshData() override;
    const MiniGameData* data() const { return _data; }

private:
    const MiniGameData* _data;
};
