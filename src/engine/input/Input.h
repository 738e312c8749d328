#pragma once
// Keyboard, mouse, touches and gamepads as the game reads them each frame, plus injection of
// pointer and key input for tests and scripted runs. Positions are screen pixels, origin at the
// bottom-left, y up. Injected and platform input take effect at the next frame start.
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Key {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Return, Backspace, Tab, Space, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash, Backquote,
    Count
};

// "Escape", "A", "F11", "Return"/"Enter", "Space", "Left"... case-insensitive; Key::None if unknown.
Key KeyFromName(const std::string& name);
const char* KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

// One pointer change of this frame, in arrival order (the event system replays them).
struct PointerInput {
    enum class Type { Down, Move, Up, Cancel } type = Type::Down;
    int pointerId = 0;
    Vector2 position;
};

class Input {
public:
    // The mouse's left, right and middle buttons act as pointers -1, -2 and -3; fingers as 0, 1, ...
    static constexpr int MOUSE_POINTER_ID = -1;

    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static bool anyKeyDown();
    // Key presses of this frame including auto-repeats, in order (for text editing).
    static const std::vector<Key>& keyPresses();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    static Vector3 mousePosition();
    static bool mousePresent();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();

    static int touchCount();
    static Touch GetTouch(int index);

    // Pointer changes of this frame in arrival order.
    static const std::vector<PointerInput>& pointerInputs();
    // Whether a pointer is down now, and where it is (last known).
    static bool IsPointerDown(int pointerId);
    static Vector2 PointerPosition(int pointerId);

    static int gamepadCount();
    // -1..1 sticks, 0..1 triggers; 0 for a missing pad.
    static float GetGamepadAxis(int pad, GamepadAxis axis);
    static bool GetGamepadButton(int pad, GamepadButton b);
    static bool GetGamepadButtonDown(int pad, GamepadButton b);
    static Event<int> gamepadConnected;     // pad index
    static Event<int> gamepadDisconnected;  // pad index

    // Text entry: shows the platform keyboard / IME while on.
    static void StartTextInput();
    static void StopTextInput();
    static bool textInputActive();

    // Injection. Pointer ids as above; for the mouse, a down on -1 also presses mouse button 0.
    static void InjectPointerDown(int pointerId, Vector2 position);
    static void InjectPointerMove(int pointerId, Vector2 position);
    static void InjectPointerUp(int pointerId);
    static void InjectPointerUp(int pointerId, Vector2 position);
    static void InjectKeyDown(Key k, bool repeat = false);
    static void InjectKeyUp(Key k);
    static void InjectText(const std::string& utf8);
    static void InjectScroll(Vector2 delta);
    static void InjectMouseMove(Vector2 position);
    // Pads for tests: index of the new pad.
    static int InjectGamepadConnected();
    static void InjectGamepadDisconnected(int pad);
    static void InjectGamepadAxis(int pad, GamepadAxis axis, float value);
    static void InjectGamepadButton(int pad, GamepadButton b, bool down);

    // Frame start: applies what arrived since the previous frame. The input server calls it.
    static void BeginFrame();
    // Forgets every state and queued event (tests).
    static void Reset();
};

}  // namespace engine
