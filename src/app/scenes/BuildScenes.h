#pragma once
// The game's build list. Positions are fixed: 0 the start scene (boot object and splash),
// 1 "Loader", 2 "Main", 3 "MenuInGame"; mini-game scenes are added after these.
#include "party/MatchStart.h"

namespace engine {
class Scene;
}

inline constexpr const char* START_SCENE_NAME = "Start";

// Clears the build list and registers the four fixed scenes.
void RegisterBuildScenes();

void BuildStartScene(engine::Scene& scene);
void BuildLoaderScene(engine::Scene& scene);
void BuildMainScene(engine::Scene& scene);
void BuildMenuInGameScene(engine::Scene& scene);
// The effect widgets' playground, after the mini-games in the build list.
void BuildWidgetsDemoScene(engine::Scene& scene);
