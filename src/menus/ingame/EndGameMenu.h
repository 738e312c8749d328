#pragma once
// The results screen: the placed players on a podium with their skins' names (players sharing a
// place share its step), the score column,
// and the coin reward, which a rewarded video can multiply. The reward is paid once, then the
// main menu comes back (in a tournament, its standings).
#include <functional>
#include <memory>
#include <string_view>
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
class EndGameScores;
class Player;

class EndGameMenu : public BaseMenu {
public:
    static constexpr float LOAD_MAIN_DELAY = 2.0f;
    // Experience for every collected result, so the bar on the main menu fills as the party goes.
    static constexpr int MATCH_XP = 10;
    static constexpr float COUNT_UP_SECONDS = 0.4f;
    static constexpr float COUNT_UP_HOLD_SECONDS = 0.5f;

    // Authored.
    std::shared_ptr<engine::AnimatorController> _winRuntimeAnimatorController;
    std::shared_ptr<engine::AnimatorController> _loseRuntimeAnimatorController;
    engine::ui::Button* _replayBtn = nullptr;
    engine::ui::Button* _collectXBtn = nullptr;
    engine::ui::Button* _menuBtn = nullptr;
    std::vector<engine::Transform*> _placesSpawners;  // first place first
    // Shows podium step `step` (from 0) as place `place` (from 1): players sharing a place stand
    // on steps of one height and number.
    std::function<void(int step, int place)> _showStepAsPlace;
    engine::Prefab _playerNameTMPPrefab;              // 3D name label
    engine::ui::Text* _coinsText = nullptr;
    EndGameScores* _endGameScores = nullptr;
    // The 3D stage under the places and the camera that films it; the stage is up only while
    // this screen is, and name labels are seen through that camera.
    engine::GameObject* _podium = nullptr;
    engine::Camera* _podiumCamera = nullptr;

    void SetData(const MenuTable* data) override;
    void InitLinkMenus() override;
    void Start() override;
    void ShowStart() override;
    void ShowComplete() override;
    void HideComplete() override;
    void OnDestroy() override;

    void ClickMenu();
    void ClickCollect();
    void ClickReplay();

    int coins() const { return _coins; }
    bool isPaid() const { return _paid; }
    const std::vector<Player*>& placedBodies() const { return _bodies; }

private:
    Player* PlaceBody(const Player& player, int index, int place);
    void SetCoinsText();
    void HideRewardButtons();
    // The collect button is greyed while no rewarded video can be shown.
    void OnRefreshVideoReward(std::string_view name, bool isAvailable);
    void SetCollectEnabled(bool value);
    void PayOut();
    void LoadMain();

    int _coins = 0;
    bool _paid = false;
    std::vector<Player*> _bodies;
};
