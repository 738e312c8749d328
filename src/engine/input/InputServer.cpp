/*
 * Drains the SDL event queue once per frame and turns it into the engine's own input events.
 * OnFrameStart runs Pump, then Input::BeginFrame, then the event system's Process, so what is
 * polled here is applied and delivered within the same frame. Keys, mouse, fingers, pad axes and
 * pad buttons go in through the Input::Inject calls, while pads coming and going are pushed as raw
 * events with a slot chosen here. The server, the open pads, the finger slots and the mappings
 * path live in function-local statics, so they are reachable before a server is installed.
 */
#include "engine/input/InputServer.h"

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputInternal.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"

namespace engine {

namespace {

std::string& MappingsFile() {
    static std::string path;
    return path;
}

void AddUserMappings() {
    const std::string& path = MappingsFile();
    if (path.empty()) return;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return;  // none of the player's own: SDL's database is enough
    // The 1 hands the file over to SDL, which closes it even when reading fails, so there is no
    // close here. The result is the number of mappings added, or -1 on error.
    const int added = SDL_GameControllerAddMappingsFromRW(file, 1);
    if (added < 0) Debug::LogError("Input: gamepad mappings in " + path + " cannot be read: " + SDL_GetError());
    else Debug::Log("Input: " + std::to_string(added) + " gamepad mappings from " + path);
}

std::unique_ptr<InputServer>& Instance() {
    static std::unique_ptr<InputServer> s;
    return s;
}

using RE = input_internal::RawEvent;

// The three ranges rely on Key listing letters, digits and F keys in SDL's order: SDLK_c is SDLK_a
// + 2 and so gives Key::A + 2, Key::C. Reordering Key breaks this silently. Keys without a
// counterpart give Key::None, which Pump drops.
Key FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        // Android's back button arrives as SDLK_AC_BACK and so acts as Escape.
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_SPACE: return Key::Space;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_INSERT: return Key::Insert;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_PAGEUP: return Key::PageUp;
        case SDLK_PAGEDOWN: return Key::PageDown;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_MINUS: return Key::Minus;
        case SDLK_EQUALS: return Key::Equals;
        case SDLK_COMMA: return Key::Comma;
        case SDLK_PERIOD: return Key::Period;
        case SDLK_SLASH: return Key::Slash;
        case SDLK_BACKQUOTE: return Key::Backquote;
        default: return Key::None;
    }
}

// Window points (y down) to screen pixels (y up).
Vector2 ToScreen(float x, float y) {
    // Window points and screen pixels differ on high-density displays. With an 800x600 window on a
    // 1600x1200 screen both scales are 2, and point (100, 50) becomes pixel (200, 1100). Without a
    // window the size stays 0 and the scale falls back to 1, which also avoids dividing by zero.
    int w = 0, h = 0;
    if (auto* win = static_cast<SDL_Window*>(Window::nativeHandle())) SDL_GetWindowSize(win, &w, &h);
    float sx = w > 0 ? static_cast<float>(Screen::width()) / w : 1.0f;
    float sy = h > 0 ? static_cast<float>(Screen::height()) / h : 1.0f;
    return {x * sx, Screen::height() - y * sy};
}

// Keyed by instance id because SDL's removal, axis and button events carry that id. The slot is
// the pad index handed to Input.
struct Pads {
    std::map<SDL_JoystickID, std::pair<SDL_GameController*, int>> open;  // instance id -> (pad, slot)
};
Pads& P() {
    static Pads p;
    return p;
}

// SDL finger ids are large and arbitrary; the game sees small ids, lowest free first.
std::map<SDL_FingerID, int>& Fingers() {
    static std::map<SDL_FingerID, int> f;
    return f;
}
// Without create, an unknown finger gives -100: negative, so Pump can tell it from a slot, and
// apart from the mouse ids -1 to -3.
int FingerSlot(SDL_FingerID id, bool create) {
    auto& f = Fingers();
    auto it = f.find(id);
    if (it != f.end()) return it->second;
    if (!create) return -100;
    int slot = 0;
    // Tries 0, 1, 2... until no finger holds the number. With slots 0, 1 and 2 in use and 1
    // lifted, the next finger gets 1.
    for (;;) {
        bool taken = false;
        for (auto& [k, v] : f)
            if (v == slot) taken = true;
        if (!taken) break;
        ++slot;
    }
    f[id] = slot;
    return slot;
}

// Indexed by SDL's button number, so the order must follow SDL_GameControllerButton. The length
// must match GamepadButton::Count, which Pump uses as the bound before indexing.
const GamepadButton kPadButtons[] = {
    GamepadButton::A, GamepadButton::B, GamepadButton::X, GamepadButton::Y, GamepadButton::Back,
    GamepadButton::Guide, GamepadButton::Start, GamepadButton::LeftStick, GamepadButton::RightStick,
    GamepadButton::LeftShoulder, GamepadButton::RightShoulder, GamepadButton::DpadUp, GamepadButton::DpadDown,
    GamepadButton::DpadLeft, GamepadButton::DpadRight};

}  // namespace

namespace input_internal {
// Text input belongs to SDL's video subsystem, hence the check. While it is on, SDL sends the
// SDL_TEXTINPUT events that Pump forwards as text.
void SetPlatformTextInput(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}
}  // namespace input_internal

InputServer* InputServer::Install() {
    auto& s = Instance();
    if (!s) {
        s.reset(new InputServer());
        Engine::Get().AddServer(s.get());
    }
    return s.get();
}

void InputServer::Shutdown() {
    auto& s = Instance();
    if (!s) return;
    // The engine was given a plain pointer to this server, so it must let go before the reset
    // below destroys the object.
    Engine::Get().RemoveServer(s.get());
    for (auto& [id, pad] : P().open) SDL_GameControllerClose(pad.first);
    P().open.clear();
    s.reset();
}

InputServer* InputServer::Get() { return Instance().get(); }

// Only stores the path. Pump reads the file once per server, so a later path has no effect on a
// server that has already set up its pads.
void InputServer::SetGamepadMappingsFile(std::string path) { MappingsFile() = std::move(path); }

void InputServer::OnFrameStart() {
    Pump();
    Input::BeginFrame();
    EventSystem::current().Process();
}

void InputServer::Pump() {
    // Returning before the flag is set leaves the pad setup for the first pump that finds video
    // running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (!padsOpened_) {
        padsOpened_ = true;
        // Once this subsystem is up, SDL reports pads already plugged in as added events too. The
        // player's mappings go in before the loop below polls, so they count when those pads are
        // opened.
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        AddUserMappings();
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED)
                    Window::NotifyResized(ev.window.data1, ev.window.data2);
                else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Engine::Get().SetFocus(true);
                else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Engine::Get().SetFocus(false);
                break;
            case SDL_KEYDOWN: {
                Key k = FromSdl(ev.key.keysym.sym);
                // F11 and Alt+Enter: the two full-screen keys players know. Alt+Enter is not also
                // an Enter press, so it never confirms a dialog on the way.
                const bool altEnter = k == Key::Return && (ev.key.keysym.mod & KMOD_ALT);
                // Auto-repeat is ignored here, or holding the key would flip the mode back and
                // forth. F11 is still passed on as a key press below.
                if ((k == Key::F11 || altEnter) && !ev.key.repeat) Window::ToggleFullscreen();
                if (k != Key::None && !altEnter) Input::InjectKeyDown(k, ev.key.repeat != 0);
                break;
            }
            case SDL_KEYUP: {
                Key k = FromSdl(ev.key.keysym.sym);
                if (k != Key::None) Input::InjectKeyUp(k);
                break;
            }
            case SDL_TEXTINPUT: Input::InjectText(ev.text.text); break;
            case SDL_MOUSEMOTION:
                // SDL also sends touches as made-up mouse events under this id. The finger cases
                // handle them already, so letting these through would count one touch twice.
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::InjectMouseMove(ToScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                // Here 0 means a button without a pointer id, such as a side button. It must not
                // be injected, since pointer 0 is the first finger.
                int id = ev.button.button == SDL_BUTTON_LEFT ? -1 : ev.button.button == SDL_BUTTON_RIGHT ? -2
                         : ev.button.button == SDL_BUTTON_MIDDLE ? -3 : 0;
                if (id == 0) break;
                Vector2 p = ToScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                if (ev.type == SDL_MOUSEBUTTONDOWN) Input::InjectPointerDown(id, p);
                else Input::InjectPointerUp(id, p);
                break;
            }
            case SDL_MOUSEWHEEL:
                Input::InjectScroll({static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window with y down, so ToScreen
                // does not apply. A y of 0.25 on a screen 1000 pixels high becomes 750.
                Vector2 p{ev.tfinger.x * Screen::width(), (1.0f - ev.tfinger.y) * Screen::height()};
                // Only a finger going down may claim a slot. A move or lift from a finger not in
                // the map is dropped on the next line.
                int slot = FingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                if (ev.type == SDL_FINGERDOWN) Input::InjectPointerDown(slot, p);
                else if (ev.type == SDL_FINGERMOTION) Input::InjectPointerMove(slot, p);
                else {
                    Input::InjectPointerUp(slot, p);
                    // Freed only after the lift is queued under this slot; the next finger down
                    // may then reuse the number.
                    Fingers().erase(ev.tfinger.fingerId);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                // In this event which is a device index, unlike the instance id in the other pad
                // events, so the instance id is looked up after opening.
                SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which);
                if (!gc) break;
                SDL_JoystickID jid = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
                // Opening a pad that is already open only raises SDL's reference count. The close
                // drops that extra reference, and the pad keeps its first slot.
                if (P().open.count(jid)) { SDL_GameControllerClose(gc); break; }
                int slot = input_internal::FirstFreePadSlot();
                // Recorded at once, so axis and button events later in this same loop already find
                // the slot.
                P().open[jid] = {gc, slot};
                input_internal::Push(RE{RE::Type::PadAdded, slot, {}});
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = P().open.find(ev.cdevice.which);
                if (it == P().open.end()) break;
                SDL_GameControllerClose(it->second.first);
                // The slot has to be read before the erase below destroys the entry.
                input_internal::Push(RE{RE::Type::PadRemoved, it->second.second, {}});
                P().open.erase(it);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                auto it = P().open.find(ev.caxis.which);
                // The cast below works because GamepadAxis lists its axes in SDL's order; axes
                // beyond them are ignored.
                if (it == P().open.end() || ev.caxis.axis >= static_cast<int>(GamepadAxis::Count)) break;
                // SDL's range is -32768 to 32767, so full negative travel gives about -1.00003 and
                // needs the clamp.
                float v = ev.caxis.value / 32767.0f;
                if (v < -1.0f) v = -1.0f;
                // Sticks read up as positive, like the screen's y.
                if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || ev.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
                Input::InjectGamepadAxis(it->second.second, static_cast<GamepadAxis>(ev.caxis.axis), v);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                auto it = P().open.find(ev.cbutton.which);
                // Newer SDL releases report more buttons after the d-pad, such as paddles. The
                // bound drops them and keeps the table index in range.
                if (it == P().open.end() || ev.cbutton.button >= static_cast<int>(GamepadButton::Count)) break;
                Input::InjectGamepadButton(it->second.second, kPadButtons[ev.cbutton.button],
                                           ev.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default: break;
        }
    }
}

}  // namespace engine
