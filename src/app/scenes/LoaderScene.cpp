#include "app/scenes/BuildScenes.h"
#include "shared/scenes/SceneKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/scenes/SceneLoader.h"

using org::quorvel::framework::scenes::SceneLoader;

// The overlay of a scene change: a black camera underneath (the screen stays drawn while no
// other scene is loaded) and a fade image above every other canvas, which also swallows taps.
void BuildLoaderScene(engine::Scene&) {
    scenekit::MakeCamera("LoaderCamera", engine::Color::black(), -100.0f);
    auto* canvas = scenekit::MakeCanvas("LoaderCanvas", 30000);
    auto* fade = scenekit::MakeFullScreenImage("Fade", canvas->transform(), SceneLoader::FadeColor);
    auto* loader = canvas->gameObject()->AddComponent<SceneLoader>();
    loader->_fadeCanvasGroup = fade;
    loader->_waitOnLoadEnd = 0.2f;
    loader->_fadeDuration = 0.2f;
    loader->_loadThreadPriority = org::quorvel::framework::scenes::ThreadPriority::Normal;
}
