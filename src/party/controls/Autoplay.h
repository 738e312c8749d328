#pragma once
// Development option: every seat is driven by random input (joystick seats change direction every
// 0.5 to 1.5 s, tap seats tap every 0.2 to 1.0 s). Not a bot mode of the game.
struct Autoplay {
    static inline bool enabled = false;
};
