/*
 * Keeps tournament scores per seat and ranks them. AddGame filters a result down to known seats,
 * has PlacesOf settle their places, and adds the points from PointsForPlace. The seats stay in
 * their original order throughout; Table sorts a copy and fills in rank there, so the rank in
 * Seats() stays 0.
 */
#include "party/tournament/TournamentStandings.h"

#include <algorithm>
#include <tuple>

#include "framework/log/Log.h"

TournamentStandings::TournamentStandings(std::vector<std::string> seats) {
    for (auto& id : seats) _seats.push_back({.seat = std::move(id)});
}

// The length check allows a single digit, so "player10" gives -1. Digits 1 to 9 are accepted
// whatever the tournament's size: "player9" gives 8.
int TournamentStandings::SeatIndex(const std::string& seat) {
    static const std::string prefix = "player";
    if (seat.size() != prefix.size() + 1 || seat.compare(0, prefix.size(), prefix) != 0) return -1;
    const int n = seat.back() - '1';
    return n >= 0 && n < 9 ? n : -1;
}

// With four seats, places 1 to 4 earn 4, 3, 2 and 1.
int TournamentStandings::PointsForPlace(int place, int seatCount) {
    if (place < 1 || place > seatCount) return 0;
    return seatCount - place + 1;
}

std::vector<int> TournamentStandings::PlacesOf(const std::vector<std::string>& places, const std::vector<int>& ranks) {
    const int n = static_cast<int>(places.size());
    // Each rank must repeat the one before or equal its own position: 1, 2, 2, 4 fits, but 1, 2,
    // 2, 3 does not, as the last entry may only be 2 or 4. One misfit discards all the ranks.
    // Empty ranks are a normal call and are not logged.
    bool fits = static_cast<int>(ranks.size()) == n;
    // A shared place still leaves the places after it where they were: 1, 2, 2, 4.
    for (int i = 0; fits && i < n; ++i)
        fits = ranks[i] >= 1 && ranks[i] <= i + 1 && (i == 0 ? ranks[i] == 1 : ranks[i] == ranks[i - 1] || ranks[i] == i + 1);
    if (!ranks.empty() && !fits) Log::E("TournamentStandings.PlacesOf", "places out of order; counting them 1, 2, 3...");
    std::vector<int> out(n);
    for (int i = 0; i < n; ++i) out[i] = fits ? ranks[i] : i + 1;
    return out;
}

void TournamentStandings::AddGame(const std::vector<std::string>& places, const std::vector<int>& ranks) {
    const int count = SeatCount();
    // Entries that are not this tournament's seats, or a seat again, leave the places to the rest.
    std::vector<std::size_t> seatAt;
    std::vector<std::string> kept;
    std::vector<int> keptRanks;
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto it = std::find_if(_seats.begin(), _seats.end(), [&](const TournamentSeat& s) { return s.seat == places[i]; });
        const std::size_t at = static_cast<std::size_t>(it - _seats.begin());
        if (it == _seats.end() || std::find(seatAt.begin(), seatAt.end(), at) != seatAt.end()) {
            Log::E("TournamentStandings.AddGame", "seat '" + places[i] + "' is not in the tournament or placed twice");
            continue;
        }
        seatAt.push_back(at);
        kept.push_back(places[i]);
        // Dropping an entry can break the ranks: 1, 2, 3, 4 without the second becomes 1, 3, 4,
        // which PlacesOf refuses and counts as 1, 2, 3.
        if (ranks.size() == places.size()) keptRanks.push_back(ranks[i]);
    }
    if (!ranks.empty() && ranks.size() != places.size()) keptRanks = ranks;  // let PlacesOf refuse it
    const std::vector<int> placeOf = PlacesOf(kept, keptRanks);
    // Clears the previous game's values for all seats first, so a seat absent from this result
    // keeps 0 gained and last place.
    for (TournamentSeat& s : _seats) {
        s.gained = 0;
        s.lastPlace = count;
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        TournamentSeat& s = _seats[seatAt[i]];
        s.lastPlace = placeOf[i];
        // Points depend on the tournament's seat count, not on how many were placed: two entries
        // among four seats still earn 4 and 3.
        s.gained = PointsForPlace(placeOf[i], count);
        s.points += s.gained;
        if (placeOf[i] == 1) ++s.firsts;
    }
    ++_games;
}

std::vector<TournamentSeat> TournamentStandings::Table() const {
    std::vector<TournamentSeat> table = _seats;
    // Points and first places are negated so that more of them sorts first, while a lower last
    // place is better as it stands.
    auto key = [](const TournamentSeat& s) { return std::tuple(-s.points, -s.firsts, s.lastPlace); };
    std::stable_sort(table.begin(), table.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    // Equal keys share a rank and the next seat takes its position: keys A, A, B give 1, 1, 3. The
    // copy in rank order is needed here, as each seat is compared with the one before.
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i].rank = i > 0 && key(table[i]) == key(table[i - 1]) ? table[i - 1].rank : static_cast<int>(i) + 1;
    return table;
}
