#pragma once
// The menus' one way to play a sound of the game group ("coin", "coin2", "click"). Whoever owns
// audio sets the player at start-up; until then sounds are skipped.
#include <functional>
#include <string_view>

struct MenuSounds {
    static inline std::function<void(std::string_view)> Player;
    static void PlayGame(std::string_view id) {
        if (Player) Player(id);
    }
};
