#pragma once

namespace cornerparty {

// Fills the build list: 0 the start scene, 1 "Loader", 2 "Main", 3 "MenuInGame", then the mini-games;
// checks the packaged catalogue against the mini-game modules.
void RegisterScenes();

}  // namespace cornerparty
