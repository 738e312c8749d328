#pragma once
// The menus' one way to play a sound of the game group ("coin", "coin2", "click"). Whoever owns
// audio sets Player at start-up; until then the packaged "sounds/<id>.wav" plays once through a
// source kept across scenes.
#include <functional>
#include <string_view>

struct MenuSounds {
    static inline std::function<void(std::string_view)> Player;
    static void PlayGame(std::string_view id) {
        if (Player)
            Player(id);
        else
            PlayPackaged(id);
    }

private:
    static void PlayPackaged(std::string_view id);
};
