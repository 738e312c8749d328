#pragma once
// Templates and catalogue of the in-game menu scene: the overlay with its 3-2-1 countdown and
// match timer, the pause screen, the results screen over its 3D podium; and the experience bar
// and level-up popup that the main menu scene uses.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "menus/core/MenusData.h"

namespace engine {
class AnimatorController;
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace ingame {

// The results screen's stage: steps for the places, its own light and a camera drawing into a
// screen-sized picture the screen shows. Built inactive, far away from any arena.
struct PodiumStage {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Camera> camera;
    std::vector<engine::Ref<engine::Transform>> places;  // first place first
    // Gives step `step` the height and number of place `place` (both as authored for that place).
    std::function<void(int step, int place)> showStepAsPlace;
};
PodiumStage BuildPodium();

MenuTemplate GameMenuPrefab();
MenuTemplate PauseMenuPrefab();
MenuTemplate EndGameMenuPrefab(const PodiumStage& stage);
MenuTemplate XpMenuPrefab();
MenuTemplate IncLevelMenuPrefab();
// A name over a podium figure: a small world-space canvas with a rounded plate and the name.
engine::Prefab NameLabelPrefab();

// The countdown: "3", "2", "1", "GO!" pop in turn, 0.6 s each, then the event "EndAnimation".
inline constexpr float COUNTDOWN_STEP_SECONDS = 0.6f;
inline constexpr float COUNTDOWN_SECONDS = 4 * COUNTDOWN_STEP_SECONDS;
std::shared_ptr<engine::AnimatorController> CountdownController();
// Win: the victory jump; lose: standing by.
std::shared_ptr<engine::AnimatorController> PodiumWinController();
std::shared_ptr<engine::AnimatorController> PodiumLoseController();

// The main menu scene's share: the experience bar (a link menu) and the level-up popup.
void AddMainSceneMenus(MenusData& data);

// "MenuInGame": GameMenu first, then the pause and results screens; the coin bar as link menu.
std::shared_ptr<MenusData> MenuInGameCatalogue(const PodiumStage& stage);

}  // namespace ingame

namespace ingame {
// The scene's contents: the podium stage, the menu canvas with its controller, and the link that
// lets the match open the pause and results screens.
void BuildMenuInGame();
}  // namespace ingame
