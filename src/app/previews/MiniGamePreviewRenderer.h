#pragma once
// Pictures of the mini-games for the list, rendered from each game's own scene: the arena with
// all four seats spawned, before the countdown, through the scene's main camera.
#include <string>

#include "engine/render/ImageData.h"

class MiniGameData;

namespace mainmenus {

// Loads the game's scene (its builder must be in the build list), hands it the record, lets the
// figures land and renders the main camera into a width x height picture. Empty when the scene
// is not in the build, has no camera, or there is no GL. Leaves the scene loaded.
engine::ImageData RenderMiniGamePreview(const MiniGameData& game, int width, int height);

}  // namespace mainmenus
