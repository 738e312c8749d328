#pragma once
// Pieces of the screens shown over the podium stage (the results and the champion).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Vector2.h"
#include "menus/ingame/InGameMenus.h"
#include "shared/ui/ShapeLayout.h"

namespace engine::ui {
class Text;
}

namespace ingame {

// What such a screen keeps of the stage.
struct PodiumView {
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<engine::Transform*> places;  // first place first
    std::shared_ptr<engine::AnimatorController> win, lose;
    engine::Prefab nameLabel;
};

// The stage's picture stretched over parent, under what comes after it; taps stop on it, not on
// the seat blocks below.
PodiumView MakePodiumPicture(engine::Transform* parent, const PodiumStage& stage);

// Hands the podium's parts to a screen showing it (the results and the champion screens).
template <class Screen>
void AttachPodium(Screen* screen, const PodiumView& podium) {
    screen->_podium = podium.root;
    screen->_podiumCamera = podium.camera;
    screen->_placesSpawners = podium.places;
    screen->_winRuntimeAnimatorController = podium.win;
    screen->_loseRuntimeAnimatorController = podium.lose;
    screen->_playerNameTMPPrefab = podium.nameLabel;
}

// A dark card with a small title, the coin icon and the amount under it, placed for each shape of
// screen; returns the amount's text (the card is its parent).
engine::ui::Text* MakeCoinCard(const std::string& name, engine::Transform* parent, const uistyle::Placement& landscape,
                               const uistyle::Placement& portrait);

}  // namespace ingame
