#include "app/Scenes.h"

#include "content/scenes/BuildScenes.h"
#include "content/scenes/MiniGameScenes.h"

namespace cornerparty {

void RegisterScenes() {
    RegisterBuildScenes();
    RegisterMiniGameScenes();
}

}  // namespace cornerparty
