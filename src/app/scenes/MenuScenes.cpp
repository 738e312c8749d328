#include "menus/ingame/InGameMenus.h"
#include "app/scenes/BuildScenes.h"
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/MainSceneMenus.h"
#include "menus/core/MenuStyle.h"
#include "menus/core/MenusController.h"
#include "framework/sound/SceneMusic.h"
#include "framework/sound/SoundId.h"
#include "framework/utils/SafeArea.h"
#include "skins/theme/SkinsElements.h"

namespace {

// A soft glow of each seat's colour in its corner of the screen, where its controls sit in a match.
void MakeCornerGlows(engine::Transform* parent) {
    const engine::Vector2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        engine::Color c = uistyle::SEATS[i];
        for (int ring = 0; ring < 3; ++ring) {
            const float size = 760.0f - 190.0f * static_cast<float>(ring);
            c.a = 0.07f + 0.035f * static_cast<float>(ring);
            auto* img = engine::ui::UIFactory::CreateImage("Glow" + std::to_string(i + 1), parent, c);
            img->setCornerRoundness(0.5f);
            img->raycastTarget = false;
            auto* rt = img->rectTransform();
            rt->SetAnchors(corners[i], corners[i]);
            rt->setSizeDelta({size, size});
            rt->setAnchoredPosition({0, 0});
        }
    }
}

void AddSceneMusic(const std::string& id) {
    engine::GameObject::Create("SceneMusic")->AddComponent<org::quorvel::framework::services::SceneMusic>()->_musicId = id;
}

}  // namespace

// The menu scene: its camera, one canvas with the background, and the menu controller whose
// catalogue starts at the main menu. Link menus (the coin bar) draw over the menus, so coins fly
// above the buttons and the bar stays readable under a popup's veil.
void BuildMainScene(engine::Scene&) {
    auto* cam = scenekit::MakeCamera("Main Camera", scenekit::INDIGO);
    cam->gameObject()->setTag("MainCamera");
    auto* canvas = scenekit::MakeCanvas("MenuCanvas", 0);
    uistyle::MakeBackground(canvas->transform());
    MakeCornerGlows(canvas->transform());
    // The background and the glows fill the screen; every menu keeps inside the safe area.
    auto* controllerRt = scenekit::MakeStretched("MenusController", canvas->transform());
    controllerRt->gameObject()->AddComponent<org::quorvel::framework::utils::SafeArea>();
    auto* menus = scenekit::MakeStretched("Menus", controllerRt);
    auto* links = scenekit::MakeStretched("LinkMenus", controllerRt);
    auto* controller = controllerRt->gameObject()->AddComponent<MenusController>();
    controller->_linkMenusParent = links;
    controller->_menusParent = menus;
    controller->_menusData = mainmenus::MainMenusData();
    AddSceneMusic(org::quorvel::framework::services::SoundId::MUSIC_MENU);
    auto* theme = engine::GameObject::Create("SkinsElementsService")->AddComponent<Skins::SkinsElementsService>();
    theme->skinsElementsData = Skins::SkinsElementsData::LoadDefault();
}

// The match music comes with the in-game menus, which every mini-game scene loads beside it.
void BuildMenuInGameScene(engine::Scene&) {
    ingame::BuildMenuInGame();
    AddSceneMusic(org::quorvel::framework::services::SoundId::MUSIC_MATCH);
}
