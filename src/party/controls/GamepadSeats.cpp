#include "party/controls/GamepadSeats.h"

#include <algorithm>
#include <map>

#include "engine/input/Input.h"
#include "framework/log/Log.h"

using namespace engine;

namespace {

std::map<int, std::string>& Claims() {
    static std::map<int, std::string> claims;
    return claims;
}

void WatchUnplugging() {
    // An unplugged pad frees its seat; a pad plugged into the same slot must claim again.
    static const bool watching = [] {
        Input::gamepadDisconnected.Add([](int pad) { GamepadSeats::Release(pad); });
        return true;
    }();
    (void)watching;
}

bool AnyButtonDown(int pad) {
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        if (Input::GetGamepadButtonDown(pad, static_cast<GamepadButton>(b))) return true;
    return false;
}

}  // namespace

void GamepadSeats::ClaimOnPress(const std::vector<std::string>& seats) {
    WatchUnplugging();
    const int slots = Input::gamepadCount() + static_cast<int>(Claims().size()) + 4;  // slots may have gaps
    const auto inMatch = [&](const std::string& seat) { return std::find(seats.begin(), seats.end(), seat) != seats.end(); };
    for (int pad = 0; pad < slots; ++pad) {
        // A pad whose seat is empty in this match may take a free one instead.
        auto held = Claims().find(pad);
        if ((held != Claims().end() && inMatch(held->second)) || !AnyButtonDown(pad)) continue;
        for (const std::string& seat : seats) {
            if (!PadsOf(seat).empty()) continue;
            Claims()[pad] = seat;
            Log::D("GamepadSeats", "pad " + std::to_string(pad) + " plays " + seat);
            break;
        }
    }
}

std::string GamepadSeats::SeatOf(int pad) {
    auto it = Claims().find(pad);
    return it != Claims().end() ? it->second : std::string();
}

std::vector<int> GamepadSeats::PadsOf(std::string_view seat) {
    std::vector<int> pads;
    for (const auto& [pad, s] : Claims())
        if (s == seat) pads.push_back(pad);
    return pads;
}

void GamepadSeats::Release(int pad) { Claims().erase(pad); }

void GamepadSeats::Reset() { Claims().clear(); }
