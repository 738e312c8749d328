#pragma once
// Which gamepad plays which seat. A pad claims the first free seat of the match when one of its
// buttons is pressed and keeps it across matches until it is unplugged; in a match where its seat
// is empty, its next press takes a free seat instead. A pad plugged back in (mid-match too) takes
// the seat it had when that seat is still free, else the first free one.
#include <string>
#include <string_view>
#include <vector>

class GamepadSeats {
public:
    // Gives every pad with a button pressed this frame that holds none of seats the first of them
    // (in the given order) that no pad holds yet. Pads beyond the free seats keep what they had.
    static void ClaimOnPress(const std::vector<std::string>& seats);
    // The seat a pad holds, or an empty text.
    static std::string SeatOf(int pad);
    // The pads holding a seat, lowest first.
    static std::vector<int> PadsOf(std::string_view seat);
    static void Release(int pad);
    static void Reset();
};
