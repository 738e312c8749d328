#pragma once
// Which gamepad plays which seat. A pad claims the first free seat of the match when one of its
// buttons is pressed and keeps it across matches until it is unplugged.
#include <string>
#include <string_view>
#include <vector>

class GamepadSeats {
public:
    // Gives every unclaimed pad with a button pressed this frame the first seat of seats (in the
    // given order) that no pad holds yet. Pads beyond the free seats stay unclaimed.
    static void ClaimOnPress(const std::vector<std::string>& seats);
    // The seat a pad holds, or an empty text.
    static std::string SeatOf(int pad);
    // The pads holding a seat, lowest first.
    static std::vector<int> PadsOf(std::string_view seat);
    static void Release(int pad);
    static void Reset();
};
