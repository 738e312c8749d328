#pragma once
// The mini-games' scenes, added to the build list after the four fixed scenes. Each mini-game's
// content folder offers a builder; this list is the one place that names them all.
#include <vector>

namespace engine {
class Scene;
}

struct MiniGameSceneEntry {
    const char* sceneName;  // the catalogue's SceneName
    void (*build)(engine::Scene&);
};

// Every mini-game scene the game ships, in build order.
const std::vector<MiniGameSceneEntry>& MiniGameScenes();

// Adds every mini-game scene to the build list (after RegisterBuildScenes).
void RegisterMiniGameScenes();
