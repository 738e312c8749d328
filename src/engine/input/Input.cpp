/*
 * Queues raw key, pointer, text, scroll and gamepad events and turns them once per frame into
 * state that can be polled. The Inject functions and Push append to pending; BeginFrame clears the
 * one-frame values, then replays the queue in order, updating held state and building the list
 * that pointerInputs returns. An event therefore shows only after the next BeginFrame. Text input
 * mode, which switches at once, and gamepad slots, which are reserved as soon as they are handed
 * out, are the exceptions.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "engine/input/InputInternal.h"

namespace engine {

// Both events fire from inside BeginFrame with the slot index, so a listener sees the state before
// later events of the same batch are applied.
Event<int> Input::gamepadConnected;
Event<int> Input::gamepadDisconnected;

namespace {

// These size the arrays indexed by enum value, so Count has to stay above the real enumerators.
constexpr int kKeys = static_cast<int>(Key::Count);
constexpr int kAxes = static_cast<int>(GamepadAxis::Count);
constexpr int kButtons = static_cast<int>(GamepadButton::Count);

// buttons holds what is pressed now; down is true only in the frame in which a button went down.
struct Pad {
    bool connected = false;
    std::array<float, kAxes> axes{};
    std::array<bool, kButtons> buttons{};
    std::array<bool, kButtons> down{};
};

// Mouse buttons and fingers share this type. delta sums the movement of one frame, and phase keeps
// only the latest step.
struct PointerState {
    Vector2 position;
    Vector2 delta;
    bool down = false;
    TouchPhase phase = TouchPhase::Stationary;
    bool seenThisFrame = false;
};

// held, mouse, pointers and the pad axes and buttons carry over between frames, while down, up,
// presses, text, scroll and frame are emptied at each BeginFrame.
struct State {
    std::vector<input_internal::RawEvent> pending;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    std::vector<Key> presses;
    std::string text;
    Vector2 scroll;
    Vector2 mouse;
    bool mousePresent = false;
    std::map<int, PointerState> pointers;  // fingers >= 0 and mouse buttons < 0
    std::vector<int> endedFingers;         // reported as Ended for one frame
    std::vector<PointerInput> frame;
    std::vector<Pad> pads;
    bool textInput = false;
};

// A function-local static is built on first use, so input can be queued even while other globals
// are being initialized.
State& S() {
    static State s;
    return s;
}

void PushRaw(input_internal::RawEvent e) { S().pending.push_back(std::move(e)); }

// Indexed by Key value, so the order has to match the enum. The assertion below checks only the
// count and would not notice two swapped names.
const char* const kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Escape", "Return",
    "Backspace", "Tab", "Space", "Delete", "Insert", "Home", "End", "PageUp", "PageDown", "Left", "Right", "Up",
    "Down", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "F1", "F2", "F3",
    "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Minus", "Equals", "Comma", "Period", "Slash",
    "Backquote"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == kKeys);

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Tries the aliases first, then compares with the table regardless of case. The arrow aliases are
// needed because the table says "Left", not "LeftArrow". Unknown names give Key::None.
Key KeyFromName(const std::string& name) {
    std::string n = Lower(name);
    if (n == "enter") return Key::Return;
    if (n == "esc" || n == "back") return Key::Escape;
    if (n == "leftarrow") return Key::LeftArrow;
    if (n == "rightarrow") return Key::RightArrow;
    if (n == "uparrow") return Key::UpArrow;
    if (n == "downarrow") return Key::DownArrow;
    // "Alpha7" has six characters, and its last one adds 7 to Key::Alpha0, which relies on the
    // digit keys being consecutive. A bare "7" is found through the table.
    if (n.size() == 6 && n.rfind("alpha", 0) == 0 && std::isdigit(static_cast<unsigned char>(n[5])))
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (n[5] - '0'));
    for (int i = 1; i < kKeys; ++i)
        if (Lower(kKeyNames[i]) == n) return static_cast<Key>(i);
    return Key::None;
}

const char* KeyName(Key key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < kKeys ? kKeyNames[i] : "None";
}

// Index 0 is Key::None and is rejected along with out-of-range values, so asking for None gives
// false.
bool Input::GetKey(Key k) { int i = static_cast<int>(k); return i > 0 && i < kKeys && S().held[i]; }
bool Input::GetKeyDown(Key k) { int i = static_cast<int>(k); return i > 0 && i < kKeys && S().down[i]; }
bool Input::GetKeyUp(Key k) { int i = static_cast<int>(k); return i > 0 && i < kKeys && S().up[i]; }
bool Input::anyKeyDown() {
    for (bool d : S().down)
        if (d) return true;
    // A finger or mouse button that has just gone down counts as a key too.
    for (auto& [id, p] : S().pointers)
        if (p.phase == TouchPhase::Began) return true;
    return false;
}
const std::vector<Key>& Input::keyPresses() { return S().presses; }
const std::string& Input::inputString() { return S().text; }

Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0.0f}; }
bool Input::mousePresent() { return S().mousePresent; }

bool Input::GetMouseButton(int button) {
    // Mouse buttons are stored as pointers with negative ids: button 0 is -1, 1 is -2 and 2 is -3.
    auto it = S().pointers.find(-1 - button);
    return it != S().pointers.end() && it->second.down;
}
bool Input::GetMouseButtonDown(int button) {
    auto it = S().pointers.find(-1 - button);
    return it != S().pointers.end() && it->second.phase == TouchPhase::Began;
}
bool Input::GetMouseButtonUp(int button) {
    auto it = S().pointers.find(-1 - button);
    return it != S().pointers.end() && it->second.phase == TouchPhase::Ended;
}
Vector2 Input::mouseScrollDelta() { return S().scroll; }

// Includes fingers lifted or canceled this frame, so that a caller can still see their final
// phase.
int Input::touchCount() {
    int n = 0;
    for (auto& [id, p] : S().pointers)
        if (id >= 0 && (p.down || p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled)) ++n;
    return n;
}

// Uses the same filter as touchCount, so indices from 0 to touchCount() - 1 are valid; others give
// a default Touch. Order follows the finger id: with fingers 3 and 7 down, index 0 is 3, and once
// it is gone index 0 is 7. Track a touch by its id, not its index.
Touch Input::GetTouch(int index) {
    int n = 0;
    for (auto& [id, p] : S().pointers) {
        if (id < 0 || !(p.down || p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled)) continue;
        if (n++ == index) return Touch{id, p.position, p.delta, p.phase};
    }
    return {};
}

// Holds each step of the frame in order, so a press and release within one frame both appear here
// although phase shows only the last.
const std::vector<PointerInput>& Input::pointerInputs() { return S().frame; }

bool Input::IsPointerDown(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it != S().pointers.end() && it->second.down;
}

Vector2 Input::PointerPosition(int pointerId) {
    // Negative ids share the one mouse position, whether or not that button is held.
    if (pointerId < 0) return S().mouse;
    auto it = S().pointers.find(pointerId);
    return it != S().pointers.end() ? it->second.position : Vector2{};
}

// Counts connected slots, not the highest index: with slots 0 and 2 connected it gives 2, so it is
// no upper bound for pad numbers.
int Input::gamepadCount() {
    int n = 0;
    for (auto& p : S().pads) n += p.connected ? 1 : 0;
    return n;
}

// A missing or disconnected pad reads as centered instead of failing.
float Input::GetGamepadAxis(int pad, GamepadAxis axis) {
    if (pad < 0 || pad >= static_cast<int>(S().pads.size()) || !S().pads[pad].connected) return 0.0f;
    return S().pads[pad].axes[static_cast<int>(axis)];
}
bool Input::GetGamepadButton(int pad, GamepadButton b) {
    if (pad < 0 || pad >= static_cast<int>(S().pads.size()) || !S().pads[pad].connected) return false;
    return S().pads[pad].buttons[static_cast<int>(b)];
}
bool Input::GetGamepadButtonDown(int pad, GamepadButton b) {
    if (pad < 0 || pad >= static_cast<int>(S().pads.size()) || !S().pads[pad].connected) return false;
    return S().pads[pad].down[static_cast<int>(b)];
}

void Input::StartTextInput() {
    S().textInput = true;
    input_internal::SetPlatformTextInput(true);
}
void Input::StopTextInput() {
    S().textInput = false;
    input_internal::SetPlatformTextInput(false);
}
bool Input::textInputActive() { return S().textInput; }

using RE = input_internal::RawEvent;

void Input::InjectPointerDown(int id, Vector2 p) { PushRaw({RE::Type::PointerDown, id, p}); }
void Input::InjectPointerMove(int id, Vector2 p) { PushRaw({RE::Type::PointerMove, id, p}); }
void Input::InjectPointerUp(int id) {
    RE e{RE::Type::PointerUp, id, {}};
    // Tells BeginFrame to leave the pointer at its last known position.
    e.hasPosition = false;
    PushRaw(e);
}
void Input::InjectPointerUp(int id, Vector2 p) { PushRaw({RE::Type::PointerUp, id, p}); }
void Input::InjectKeyDown(Key k, bool repeat) {
    RE e{RE::Type::KeyDown, 0, {}};
    e.key = k;
    e.repeat = repeat;
    PushRaw(e);
}
void Input::InjectKeyUp(Key k) {
    RE e{RE::Type::KeyUp, 0, {}};
    e.key = k;
    PushRaw(e);
}
void Input::InjectText(const std::string& utf8) {
    RE e{RE::Type::Text, 0, {}};
    e.text = utf8;
    PushRaw(e);
}
void Input::InjectScroll(Vector2 d) { PushRaw({RE::Type::Scroll, 0, d}); }
void Input::InjectMouseMove(Vector2 p) { PushRaw({RE::Type::MouseMove, 0, p}); }

// Takes the lowest free slot and returns it at once, while gamepadConnected fires only when
// BeginFrame replays the event.
int Input::InjectGamepadConnected() {
    auto& pads = S().pads;
    int index = 0;
    while (index < static_cast<int>(pads.size()) && pads[index].connected) ++index;
    RE e{RE::Type::PadAdded, index, {}};
    PushRaw(e);
    // Reserve the slot now so a second call gets the next one.
    if (index >= static_cast<int>(pads.size())) pads.resize(index + 1);
    // Starts from a blank pad so that nothing from an earlier one in this slot remains.
    pads[index] = Pad{};
    pads[index].connected = true;
    return index;
}
void Input::InjectGamepadDisconnected(int pad) { PushRaw({RE::Type::PadRemoved, pad, {}}); }
void Input::InjectGamepadAxis(int pad, GamepadAxis axis, float value) {
    // The axis value travels in the x of the position, where BeginFrame reads it back.
    RE e{RE::Type::PadAxis, pad, {value, 0}};
    e.code = static_cast<int>(axis);
    PushRaw(e);
}
void Input::InjectGamepadButton(int pad, GamepadButton b, bool down) {
    RE e{down ? RE::Type::PadButtonDown : RE::Type::PadButtonUp, pad, {}};
    e.code = static_cast<int>(b);
    PushRaw(e);
}

// Has to run before the frame's input is read, EventSystem::Process included, because it replaces
// the pointer list and all one-frame values.
void Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.presses.clear();
    s.text.clear();
    s.scroll = {};
    s.frame.clear();
    for (auto& pad : s.pads) pad.down.fill(false);
    // Pointers lifted last frame are gone now.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        PointerState& p = it->second;
        // Lifted fingers were kept for one frame so that Ended or Canceled could be read. Mouse
        // entries stay in the map and only have their phase and delta reset.
        if (!p.down && it->first >= 0) { it = s.pointers.erase(it); continue; }
        p.phase = p.down ? TouchPhase::Stationary : TouchPhase::Stationary;
        p.delta = {};
        ++it;
    }

    std::vector<RE> events;
    // Emptying the queue first means that events queued by a gamepad listener wait for the next
    // frame instead of growing the vector being looped over.
    events.swap(s.pending);
    for (RE& e : events) {
        switch (e.type) {
            case RE::Type::PointerDown: {
                PointerState& p = s.pointers[e.id];
                if (p.down) {  // a down without an up: close the old press first
                    // Consumers then see an Up at the old position followed by the new Down, so
                    // presses stay paired.
                    s.frame.push_back({PointerInput::Type::Up, e.id, p.position});
                }
                p.delta = e.position - p.position;
                p.position = e.position;
                p.down = true;
                p.phase = TouchPhase::Began;
                if (e.id < 0) { s.mouse = e.position; s.mousePresent = true; }
                s.frame.push_back({PointerInput::Type::Down, e.id, e.position});
                break;
            }
            case RE::Type::PointerMove: {
                if (e.id < 0) { s.mouse = e.position; s.mousePresent = true; }
                auto it = s.pointers.find(e.id);
                // An unheld mouse still updates its position above, but gives no Move entry.
                if (it == s.pointers.end() || !it->second.down) break;
                PointerState& p = it->second;
                // Adds up several moves: going from (0,0) to (3,0) and then (5,0) in one frame
                // gives a delta of (5,0).
                p.delta += e.position - p.position;
                p.position = e.position;
                // Began outlasts moves in the same frame, otherwise a caller polling phase would
                // miss the start.
                if (p.phase != TouchPhase::Began) p.phase = TouchPhase::Moved;
                s.frame.push_back({PointerInput::Type::Move, e.id, e.position});
                break;
            }
            case RE::Type::PointerUp:
            case RE::Type::PointerCancel: {
                auto it = s.pointers.find(e.id);
                // A release for a pointer that is not held is dropped, so one sent twice is
                // reported once.
                if (it == s.pointers.end() || !it->second.down) break;
                PointerState& p = it->second;
                if (e.hasPosition) {
                    p.delta += e.position - p.position;
                    p.position = e.position;
                    if (e.id < 0) s.mouse = e.position;
                }
                p.down = false;
                bool cancel = e.type == RE::Type::PointerCancel;
                p.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
                s.frame.push_back({cancel ? PointerInput::Type::Cancel : PointerInput::Type::Up, e.id, p.position});
                break;
            }
            case RE::Type::MouseMove: {
                s.mouse = e.position;
                s.mousePresent = true;
                // Each held button is a pointer of its own, so with left and right held one motion
                // yields two Move entries.
                for (int id = -1; id >= -3; --id) {
                    auto it = s.pointers.find(id);
                    if (it == s.pointers.end() || !it->second.down) continue;
                    it->second.delta += e.position - it->second.position;
                    it->second.position = e.position;
                    if (it->second.phase != TouchPhase::Began) it->second.phase = TouchPhase::Moved;
                    s.frame.push_back({PointerInput::Type::Move, id, e.position});
                }
                break;
            }
            case RE::Type::KeyDown: {
                int i = static_cast<int>(e.key);
                if (i <= 0 || i >= kKeys) break;
                // Recorded before the repeat check, so presses includes auto-repeats while down
                // marks only the first press.
                s.presses.push_back(e.key);
                // A repeat for a key not known as held, for example after Reset, goes on and
                // counts as a fresh press.
                if (e.repeat && s.held[i]) break;
                if (!s.held[i]) s.down[i] = true;
                s.held[i] = true;
                break;
            }
            case RE::Type::KeyUp: {
                int i = static_cast<int>(e.key);
                if (i <= 0 || i >= kKeys || !s.held[i]) break;
                s.held[i] = false;
                // down is left alone, so a key tapped within one frame reports both down and up
                // although held is already false.
                s.up[i] = true;
                break;
            }
            case RE::Type::Text: s.text += e.text; break;
            case RE::Type::Scroll: s.scroll += e.position; break;
            case RE::Type::PadAdded: {
                if (e.id < 0) break;
                // A reserved slot already exists; the resize serves an index that was not
                // reserved.
                if (e.id >= static_cast<int>(s.pads.size())) s.pads.resize(e.id + 1);
                s.pads[e.id].connected = true;
                gamepadConnected.Invoke(e.id);
                break;
            }
            case RE::Type::PadRemoved: {
                // Ignoring a slot that is not connected keeps gamepadDisconnected from firing
                // twice for one pad.
                if (e.id < 0 || e.id >= static_cast<int>(s.pads.size()) || !s.pads[e.id].connected) break;
                // Blanks the slot instead of erasing it, which centers the axes, releases the
                // buttons and keeps the other pads' indices unchanged.
                s.pads[e.id] = Pad{};
                gamepadDisconnected.Invoke(e.id);
                break;
            }
            case RE::Type::PadAxis: {
                if (e.id < 0 || e.id >= static_cast<int>(s.pads.size()) || e.code < 0 || e.code >= kAxes) break;
                s.pads[e.id].axes[e.code] = e.position.x;
                break;
            }
            case RE::Type::PadButtonDown:
            case RE::Type::PadButtonUp: {
                if (e.id < 0 || e.id >= static_cast<int>(s.pads.size()) || e.code < 0 || e.code >= kButtons) break;
                bool d = e.type == RE::Type::PadButtonDown;
                // Compares with the old button state, so it has to come before the next line
                // overwrites it.
                if (d && !s.pads[e.id].buttons[e.code]) s.pads[e.id].down[e.code] = true;
                s.pads[e.id].buttons[e.code] = d;
                break;
            }
        }
    }
}

void Input::Reset() {
    State& s = S();
    // Saved first because the assignment clears the flag, and the platform is told only if text
    // input was on. Queued events and pads are dropped too, while listeners on the gamepad events
    // stay.
    bool text = s.textInput;
    s = State{};
    if (text) input_internal::SetPlatformTextInput(false);
}

namespace input_internal {
void Push(RawEvent e) { PushRaw(std::move(e)); }
// Finds and reserves a slot in one step, so two calls before the next BeginFrame give different
// slots. With 0 and 2 taken it returns 1; with all taken it adds one at the end.
int FirstFreePadSlot() {
    auto& pads = S().pads;
    int i = 0;
    while (i < static_cast<int>(pads.size()) && pads[i].connected) ++i;
    if (i >= static_cast<int>(pads.size())) pads.resize(i + 1);
    pads[i].connected = true;  // reserved until the added event lands
    return i;
}
}  // namespace input_internal

}  // namespace engine
