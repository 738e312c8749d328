#include "framework/scenes/Preloader.h"

#include "framework/log/Log.h"
#include "framework/scenes/LogoViewNew.h"
#include "framework/scenes/SceneLoader.h"

namespace org::quorvel::framework::scenes {

void Preloader::Awake() {
    if (_logoView) _logoView->Init([this] { OnLogoComplete(); });
    else Log::E("Preloader.Awake", "_logoView is null");
    _dictionaryComplete = true;
}

void Preloader::OnLogoComplete() {
    _logoComplete = true;
    if (_dictionaryComplete) GoNextScene();
}

// Build position 2 is the menu scene, the first one after the start scene and the loader.
void Preloader::GoNextScene() { SceneLoader::LoadScene(2); }

}  // namespace org::quorvel::framework::scenes
