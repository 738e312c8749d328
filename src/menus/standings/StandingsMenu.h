#pragma once
// Between the games of a tournament: every seat's total with this game's points counted onto it,
// and the next game's name and picture; "next" (or a short countdown) plays it. After the last
// game it leads to the champion.
#include <vector>

#include "menus/core/BaseMenu.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace org::quorvel::framework {
class LocalizedTextView;
}
class SeatTile;

class StandingsMenu : public BaseMenu {
public:
    static constexpr float AUTO_NEXT_SECONDS = 8.0f;

    // Authored.
    org::quorvel::framework::LocalizedTextView* _titleText = nullptr;
    org::quorvel::framework::LocalizedTextView* _gameText = nullptr;  // "game 2 / 3"
    std::vector<SeatTile*> _tiles;                                     // top row first
    org::quorvel::framework::LocalizedTextView* _nextLabel = nullptr;
    engine::ui::Text* _nextTitle = nullptr;
    engine::ui::Image* _nextPreview = nullptr;
    engine::GameObject* _finalMark = nullptr;  // stands in for the picture after the last game
    engine::ui::Button* _nextBtn = nullptr;
    engine::ui::Text* _countdownText = nullptr;
    engine::ui::Button* _leaveBtn = nullptr;

    void Start() override;
    void ShowStart() override;
    void Update() override;
    void ClickBackButton() override { ClickLeave(); }

    void ClickNext();
    void ClickLeave();
    float leftSeconds() const { return _leftSeconds; }

private:
    void Refresh();
    void SetCountdown(float seconds);

    float _shownFor = 0.0f;
    float _leftSeconds = AUTO_NEXT_SECONDS;
    int _shownSecond = -1;
    bool _done = false;
};
