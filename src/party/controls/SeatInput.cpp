/*
 * Merges what can drive a seat into one direction and one pressed flag per frame and feeds them to
 * the widget of the seat's control kind. Update first settles whether the computer plays: if so, a
 * brain from the game or the general driver supplies the input, otherwise keys, claimed pads and a
 * phone are added together. Enabled instances keep themselves in a shared list, from which the
 * paired seats are worked out. Nothing is fed until the neighbouring UserControl has a known type.
 */
#include "party/controls/SeatInput.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/controls/Autoplay.h"
#include "party/controls/GamepadSeats.h"
#include "party/controls/ControlKinds.h"
#include "party/controls/PhoneSeats.h"
#include "party/controls/TouchBehaviour.h"
#include "party/controls/UserControl.h"

using namespace engine;

namespace {

std::vector<SeatInput*>& Enabled() {
    static std::vector<SeatInput*> list;
    return list;
}

Vector2 PadDirection(int pad) {
    Vector2 stick(Input::GetGamepadAxis(pad, GamepadAxis::LeftX), Input::GetGamepadAxis(pad, GamepadAxis::LeftY));
    // From the dead zone of 0.3 upwards the stick is used alone; below it the d-pad is read
    // instead, so a drifting stick doesn't leak into the result. A stick at (0.2, 0.2) has a
    // length of 0.28 and is dropped.
    if (stick.magnitude() >= SeatInput::PAD_DEAD_ZONE) return stick;
    Vector2 dpad;
    if (Input::GetGamepadButton(pad, GamepadButton::DpadLeft)) dpad.x -= 1.0f;
    if (Input::GetGamepadButton(pad, GamepadButton::DpadRight)) dpad.x += 1.0f;
    if (Input::GetGamepadButton(pad, GamepadButton::DpadDown)) dpad.y -= 1.0f;
    if (Input::GetGamepadButton(pad, GamepadButton::DpadUp)) dpad.y += 1.0f;
    return dpad;
}

bool PadPressed(int pad) {
    for (GamepadButton b : {GamepadButton::A, GamepadButton::B, GamepadButton::X, GamepadButton::Y,
                            GamepadButton::LeftShoulder, GamepadButton::RightShoulder})
        if (Input::GetGamepadButton(pad, b)) return true;
    // The triggers are axes rather than buttons, so being more than half pulled counts as a press.
    return Input::GetGamepadAxis(pad, GamepadAxis::TriggerLeft) > 0.5f ||
           Input::GetGamepadAxis(pad, GamepadAxis::TriggerRight) > 0.5f;
}

bool MatchRunning() {
    const BaseMiniGame* game = BaseMiniGame::Instance();
    return game && game->IsStart() && !game->GetEndGameChecker()->IsEndGame();
}

}  // namespace

void SeatInput::Awake() { _control = GetComponent<UserControl>(); }

void SeatInput::OnEnable() { Enabled().push_back(this); }

// Takes the raw pointer out again, so the static list doesn't hold on to disabled components.
void SeatInput::OnDisable() { std::erase(Enabled(), this); }

std::vector<UserControl*> SeatInput::PairedControls() {
    std::vector<UserControl*> controls;
    for (const SeatInput* s : Enabled())
        if (s->_control && s->_control->ControlType() != UserControlType::UNKNOWN) controls.push_back(s->_control);
    // The list is in the order the blocks were enabled, so it is sorted here. Ids are compared as
    // text, which matches seat order as long as the seat numbers have one digit.
    std::sort(controls.begin(), controls.end(), [](const UserControl* a, const UserControl* b) { return a->PlayerId() < b->PlayerId(); });
    return controls;
}

std::vector<std::string> SeatInput::PairedSeats() {
    std::vector<std::string> seats;
    for (const UserControl* c : PairedControls()) seats.push_back(c->PlayerId());
    return seats;
}

// Opposite keys cancel out, and two neighbouring ones give an unnormalized diagonal such as (1,
// 1).
Vector2 SeatInput::KeyDirection() const {
    Vector2 d;
    if (_keys.left != Key::None && Input::GetKey(_keys.left)) d.x -= 1.0f;
    if (_keys.right != Key::None && Input::GetKey(_keys.right)) d.x += 1.0f;
    if (_keys.down != Key::None && Input::GetKey(_keys.down)) d.y -= 1.0f;
    if (_keys.up != Key::None && Input::GetKey(_keys.up)) d.y += 1.0f;
    return d;
}

bool SeatInput::KeyPressed() const { return _keys.action != Key::None && Input::GetKey(_keys.action); }

void SeatInput::Update() {
    if (!_control || _control->ControlType() == UserControlType::UNKNOWN) return;  // not paired yet
    if (Time::timeScale() == 0.0f) return;  // paused: whatever is held counts after the pause
    if (ComputerPlays()) {
        if (!MatchRunning()) return;
        // The flag is separate from the pointer because the game may answer with no brain. That
        // answer is kept too, and the general driver below then plays the seat without the game
        // being asked again every frame.
        if (!_brainAsked) {
            _brainAsked = true;
            _brain = BaseMiniGame::Instance()->CreateAutoplayBrain(_control->PlayerId());
            // A bot's seat says so; under --autoplay every seat is the computer's and none is marked.
            if (!Autoplay::enabled) _control->ShowComputerMarks(true);
        }
        if (_brain) {
            _brain->Step(Time::deltaTime());
            Feed(_brain->Direction(), _brain->Pressed());
        } else {
            _autoplay.Step(_control->ControlType(), Time::deltaTime());
            Feed(_autoplay.Direction(), _autoplay.Pressed());
        }
        return;
    }
    // Pads pressing a button pick their seats (none a phone plays); whichever seat runs first
    // this frame does it.
    std::vector<std::string> padSeats = PairedSeats();
    std::erase_if(padSeats, [](const std::string& seat) {
        Vector2 unused;
        bool pressed = false;
        return PhoneSeats::Input(seat, unused, pressed);
    });
    GamepadSeats::ClaimOnPress(padSeats);
    Vector2 direction = KeyDirection();
    bool pressed = KeyPressed();
    // A seat may have several pads; their directions add up, and a press on any one of them is
    // enough.
    for (int pad : GamepadSeats::PadsOf(_control->PlayerId())) {
        direction += PadDirection(pad);
        pressed = pressed || PadPressed(pad);
    }
    Vector2 phone;
    bool phonePressed = false;
    if (PhoneSeats::Input(_control->PlayerId(), phone, phonePressed)) {
        direction += phone;
        pressed = pressed || phonePressed;
    }
    // The sum can exceed a full push: the right key plus a stick at 0.6 gives 1.6, cut to 1. Each
    // axis is clamped by itself, so a diagonal of (1, 1) keeps its length of about 1.41.
    direction = {std::clamp(direction.x, -1.0f, 1.0f), std::clamp(direction.y, -1.0f, 1.0f)};
    Feed(direction, pressed);
}

bool SeatInput::ComputerPlays() {
    if (Autoplay::enabled) return true;
    if (!_computerKnown) {
        const BaseMiniGame* match = BaseMiniGame::Instance();
        // Not cached at this point: until the match has finished its setup the seat counts as a
        // person's, and the question is asked again on the next call. Once answered it is kept for
        // the life of this component.
        if (!match || !match->IsFinishInit()) return false;
        _computer = match->IsComputerSeat(_control->PlayerId());
        _computerKnown = true;
    }
    return _computer;
}

void SeatInput::Feed(Vector2 direction, bool pressed) {
    // Input is dropped without a message when the type has no control kind or the block lacks that
    // kind's widget.
    if (const ControlKind* kind = FindControlKind(_control->ControlType()))
        if (TouchBehaviour* w = kind->widget(*_control)) kind->feed(*w, direction, pressed);
}
