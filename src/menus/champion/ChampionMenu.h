#pragma once
// The end of a tournament: the seats on the podium in their final order, confetti, the final
// table, and the champion's prize of coins, paid once through the player record; then the main
// menu.
#include <memory>
#include <vector>

#include "engine/core/Prefab.h"
#include "menus/core/BaseMenu.h"

namespace engine {
class AnimatorController;
class Camera;
class GameObject;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine
namespace org::quorvel::framework {
class LocalizedTextView;
}

class ChampionMenu : public BaseMenu {
public:
    static constexpr float LOAD_MAIN_DELAY = 2.0f;

    // The prize: one results screen's best reward for every game of the tournament.
    static int PrizeCoins(int games);

    // Authored.
    std::shared_ptr<engine::AnimatorController> _winRuntimeAnimatorController;
    std::shared_ptr<engine::AnimatorController> _loseRuntimeAnimatorController;
    std::vector<engine::Transform*> _placesSpawners;  // first place first
    engine::Prefab _playerNameTMPPrefab;
    engine::GameObject* _podium = nullptr;
    engine::Camera* _podiumCamera = nullptr;
    org::quorvel::framework::LocalizedTextView* _titleText = nullptr;
    engine::ui::Text* _championText = nullptr;
    std::vector<engine::ui::Text*> _tableTexts;   // one row per place: place, symbol, name
    std::vector<engine::ui::Text*> _tablePoints;  // and its points, at the row's end
    engine::ui::Text* _coinsText = nullptr;
    engine::ui::Button* _collectBtn = nullptr;

    void InitLinkMenus() override;
    void Start() override;
    void ShowStart() override;
    void HideComplete() override;
    void ClickBackButton() override { PressButton(_collectBtn); }

    void ClickCollect();
    int coins() const { return _coins; }
    bool isPaid() const { return _paid; }
    int placedFigures() const { return _placed; }

private:
    void PlaceFigures(const std::vector<struct TournamentSeat>& table);

    int _coins = 0;
    bool _paid = false;
    int _placed = 0;
};
