#pragma once

namespace cornerparty {

// Fills the build list: 0 the start scene, 1 "Loader", 2 "Main", 3 "MenuInGame", then the mini-games.
void RegisterScenes();

}  // namespace cornerparty
