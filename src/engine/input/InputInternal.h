#pragma once
// Between the input state and the platform pump; not for game code.
#include <string>

#include "engine/input/Input.h"

namespace engine::input_internal {

struct RawEvent {
    enum class Type {
        PointerDown, PointerMove, PointerUp, PointerCancel, MouseMove, KeyDown, KeyUp, Text, Scroll,
        PadAdded, PadRemoved, PadAxis, PadButtonDown, PadButtonUp
    } type;
    RawEvent(Type t, int i = 0, Vector2 p = {}) : type(t), id(i), position(p) {}
    int id = 0;
    Vector2 position;
    Key key = Key::None;
    bool repeat = false;
    bool hasPosition = true;
    int code = 0;
    std::string text;
};

void Push(RawEvent e);
int FirstFreePadSlot();
// Implemented by the platform pump (no-op without a window).
void SetPlatformTextInput(bool on);

}  // namespace engine::input_internal
