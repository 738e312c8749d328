#pragma once
// The points of a tournament: each game gives every seat points by its place (first gets the seat
// count, last gets 1, shared places the same), and the table orders the seats by points, then by
// first places, then by the place in the latest game; seats equal on all three share a rank.
#include <string>
#include <vector>

struct TournamentSeat {
    std::string seat;   // "player1"...
    int points = 0;     // over every game so far
    int gained = 0;     // in the latest game
    int firsts = 0;     // games won (shared first places count)
    int lastPlace = 0;  // place in the latest game, 0 before any
    int rank = 0;       // place in the table from 1, equal where shared
};

class TournamentStandings {
public:
    TournamentStandings() = default;
    // The seats taking part, in seat order.
    explicit TournamentStandings(std::vector<std::string> seats);

    // "player1" -> 0 ... "player4" -> 3; -1 for anything else.
    static int SeatIndex(const std::string& seat);
    // A place's points among seatCount seats (place from 1); 0 outside 1..seatCount.
    static int PointsForPlace(int place, int seatCount);
    // The place of each entry of places: ranks as given when they fit (equal for shared places),
    // else 1, 2, 3... in order.
    static std::vector<int> PlacesOf(const std::vector<std::string>& places, const std::vector<int>& ranks);

    // One finished game: seat ids first place first and, optionally, the place of each (equal where
    // shared). A seat missing from it gains nothing that game and counts as placed last; unknown
    // seats are logged and skipped.
    void AddGame(const std::vector<std::string>& places, const std::vector<int>& ranks = {});

    int GamesPlayed() const { return _games; }
    int SeatCount() const { return static_cast<int>(_seats.size()); }
    // Every seat in table order (shared ranks in seat order).
    std::vector<TournamentSeat> Table() const;
    // The seats in seat order.
    const std::vector<TournamentSeat>& Seats() const { return _seats; }

private:
    std::vector<TournamentSeat> _seats;
    int _games = 0;
};
