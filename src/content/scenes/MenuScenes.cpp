#include "content/scenes/BuildScenes.h"
#include "content/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

// Shells until the menus move in: each scene brings its own camera and screen canvas.
void BuildMainScene(engine::Scene&) {
    auto* cam = scenekit::MakeCamera("Main Camera", scenekit::INDIGO);
    cam->gameObject()->setTag("MainCamera");
    auto* canvas = scenekit::MakeCanvas("MenuCanvas", 0);
    scenekit::MakeFullScreenImage("Background", canvas->transform(), scenekit::INDIGO);
}

void BuildMenuInGameScene(engine::Scene&) { scenekit::MakeCanvas("GameMenuCanvas", 10); }
