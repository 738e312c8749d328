#pragma once
// Kept for screens written before the sound controller: plays a sound of the game group by id.
#include <string_view>

#include "framework/sound/SoundsController.h"

struct MenuSounds {
    static void PlayGame(std::string_view id) { org::quorvel::framework::services::SoundsController::Play(id); }
};
