#include "app/Scenes.h"

#include "app/scenes/BuildScenes.h"
#include "app/scenes/MiniGameScenes.h"

namespace cornerparty {

void RegisterScenes() {
    RegisterBuildScenes();
    RegisterMiniGameScenes();
}

}  // namespace cornerparty
