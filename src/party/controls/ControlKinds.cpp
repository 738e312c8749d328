/*
 * Holds the table that lets other code treat seat controls alike, whatever their kind. A row
 * bundles a kind's names with functions that find, paint, connect and feed its widget, plus the
 * autoplay step that drives it. Callers look a row up by type or name and call through its
 * pointers.
 */
#include "party/controls/ControlKinds.h"

#include <array>

#include "party/controls/AutoplayDriver.h"
#include "party/controls/Joystick.h"
#include "party/controls/UserControl.h"

using engine::Action;
using engine::Callback;
using engine::Vector2;

namespace {

// The cast is unchecked, so a widget must be passed only to functions of the row whose widget
// function returned it.
Joystick& AsJoystick(TouchBehaviour& w) { return static_cast<Joystick&>(w); }
TapButton& AsTap(TouchBehaviour& w) { return static_cast<TapButton&>(w); }

template <class Widget>
void ConnectPress(Widget& w, UserControl& block, bool on) {
    // The callbacks are built anew on each call, so Remove relies on matching the same block and
    // method, not the same callback object.
    const Action down(&block, &UserControl::RelayDown), up(&block, &UserControl::RelayUp);
    if (on) {
        w.OnDown.Add(down);
        w.OnUp.Add(up);
    } else {
        w.OnDown.Remove(down);
        w.OnUp.Remove(up);
    }
}

// Entries are positional and must follow the field order of ControlKind. The array size must grow
// with a new row.
const std::array<ControlKind, 2> kKinds{{
    {UserControlType::JOYSTICK, "JOYSTICK", "joystick",
     [](const UserControl& b) -> TouchBehaviour* { return b._joystick; },
     [](TouchBehaviour& w, engine::Color c) { AsJoystick(w).Init(c); },
     [](TouchBehaviour& w, UserControl& b, bool on) {
         Joystick& j = AsJoystick(w);
         const Callback<void(Vector2)> direction(&b, &UserControl::RelayDirection);
         if (on)
             j.OnChangeDirection.Add(direction);
         else
             j.OnChangeDirection.Remove(direction);
         ConnectPress(j, b, on);
     },
     [](TouchBehaviour& w, Vector2 direction, bool) { AsJoystick(w).SetDeviceDirection(direction); },
     &AutoplayDriver::StepJoystick},
    {UserControlType::TAP_BUTTON, "TAP_BUTTON", "tap",
     [](const UserControl& b) -> TouchBehaviour* { return b._tapButton; },
     [](TouchBehaviour& w, engine::Color c) { AsTap(w).Init(c); },
     [](TouchBehaviour& w, UserControl& b, bool on) { ConnectPress(AsTap(w), b, on); },
     [](TouchBehaviour& w, Vector2, bool pressed) { AsTap(w).SetDevicePressed(pressed); },
     &AutoplayDriver::StepTap},
}};

}  // namespace

std::span<const ControlKind> ControlKinds() { return kKinds; }

// UNKNOWN has no row and gives null, so callers must check the result.
const ControlKind* FindControlKind(UserControlType type) {
    for (const ControlKind& k : kKinds)
        if (k.type == type) return &k;
    return nullptr;
}

// The match is exact and case-sensitive against the catalogue name: "JOYSTICK" is found, while the
// intro trigger "joystick" is not.
const ControlKind* FindControlKind(std::string_view name) {
    for (const ControlKind& k : kKinds)
        if (name == k.name) return &k;
    return nullptr;
}
