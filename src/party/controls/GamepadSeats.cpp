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

// Seats of pads that were unplugged: plugged back in (the platform hands a returning pad the
// lowest free slot, which is its old one), a pad's first press takes its seat again if still free.
std::map<int, std::string>& Unplugged() {
    static std::map<int, std::string> seats;
    return seats;
}

void WatchUnplugging() {
    // An unplugged pad frees its seat; a pad plugged into the same slot must claim again.
    static const bool watching = [] {
        Input::gamepadDisconnected.Add([](int pad) {
            const std::string seat = GamepadSeats::SeatOf(pad);
            if (!seat.empty()) Unplugged()[pad] = seat;
            GamepadSeats::Release(pad);
        });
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
        std::vector<std::string> order;
        if (auto back = Unplugged().find(pad); back != Unplugged().end()) {
            order.push_back(back->second);
            Unplugged().erase(back);
        }
        order.insert(order.end(), seats.begin(), seats.end());
        for (const std::string& seat : order) {
            if (!inMatch(seat) || !PadsOf(seat).empty()) continue;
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

void GamepadSeats::Reset() {
    Claims().clear();
    Unplugged().clear();
}
