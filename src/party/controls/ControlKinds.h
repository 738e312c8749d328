#pragma once
// Everything the match core knows about each kind of seat control, in one table: adding a kind is
// a row here (with its widget class), its look on the block (shared/party/SeatControls) and its
// icon in the mini-game list. The catalogue names and the log names are the rows' names.
#include <span>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

// The numbers are stored in catalogues and saves.
enum class UserControlType { UNKNOWN = 0, JOYSTICK = 1, TAP_BUTTON = 2 };

class AutoplayDriver;
class TouchBehaviour;
class UserControl;

struct ControlKind {
    UserControlType type;
    const char* name;          // as the catalogue writes it
    const char* introTrigger;  // the block's animation when a seat is paired with this kind
    // The block's widget for this kind, if it was authored.
    TouchBehaviour* (*widget)(const UserControl& block);
    void (*paint)(TouchBehaviour& widget, engine::Color seatColour);
    // Relays the widget's events to the block (on) or stops (off).
    void (*connect)(TouchBehaviour& widget, UserControl& block, bool on);
    // Keys, pads and autoplay as one direction and one button.
    void (*feed)(TouchBehaviour& widget, engine::Vector2 direction, bool pressed);
    void (AutoplayDriver::*autoplay)(float dt);
};

// Every kind but UNKNOWN.
std::span<const ControlKind> ControlKinds();
const ControlKind* FindControlKind(UserControlType type);
const ControlKind* FindControlKind(std::string_view name);
