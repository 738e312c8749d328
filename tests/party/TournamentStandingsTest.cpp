// Tournament points: places into points for every seat count, shared places, the order of the
// table and its tie-breaks, and results that do not fit the tournament.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "party/tournament/TournamentStandings.h"

namespace {

using Ids = std::vector<std::string>;

Ids Seats(int n) {
    Ids ids;
    for (int i = 1; i <= n; ++i) ids.push_back("player" + std::to_string(i));
    return ids;
}

struct Order {
    Ids seats;
    std::vector<int> points, ranks;
};

Order TableOf(const TournamentStandings& s) {
    Order o;
    for (const TournamentSeat& t : s.Table()) {
        o.seats.push_back(t.seat);
        o.points.push_back(t.points);
        o.ranks.push_back(t.rank);
    }
    return o;
}

TEST(TournamentStandings, FirstGetsTheSeatCountAndLastGetsOne) {
    struct Case {
        int seats;
        std::vector<int> points;  // for places 1, 2, ...
    } cases[] = {{2, {2, 1}}, {3, {3, 2, 1}}, {4, {4, 3, 2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seats);
        for (int place = 1; place <= c.seats; ++place)
            EXPECT_EQ(TournamentStandings::PointsForPlace(place, c.seats), c.points[place - 1]);
        EXPECT_EQ(TournamentStandings::PointsForPlace(0, c.seats), 0);
        EXPECT_EQ(TournamentStandings::PointsForPlace(c.seats + 1, c.seats), 0);

        // One game in reverse seat order: the points land on the right seats.
        TournamentStandings s(Seats(c.seats));
        Ids places = Seats(c.seats);
        std::reverse(places.begin(), places.end());
        s.AddGame(places);
        for (const TournamentSeat& t : s.Seats()) {
            const int place = c.seats - (TournamentStandings::SeatIndex(t.seat));
            EXPECT_EQ(t.points, c.points[place - 1]) << t.seat;
            EXPECT_EQ(t.gained, t.points);
            EXPECT_EQ(t.lastPlace, place);
        }
    }
}

TEST(TournamentStandings, SharedPlacesGetEqualPoints) {
    struct Case {
        const char* name;
        std::vector<int> ranks;   // of player1..player4, who finish in seat order
        std::vector<int> points;  // expected, same order
    } cases[] = {
        {"two share second", {1, 2, 2, 4}, {4, 3, 3, 1}},
        {"two share first", {1, 1, 3, 4}, {4, 4, 2, 1}},
        {"three survivors share first", {1, 1, 1, 4}, {4, 4, 4, 1}},
        {"everyone shares", {1, 1, 1, 1}, {4, 4, 4, 4}},
        // Not a place list: counted 1, 2, 3, 4 and logged.
        {"out of order", {2, 1, 3, 4}, {4, 3, 2, 1}},
        {"beyond the seats", {1, 2, 3, 9}, {4, 3, 2, 1}},
        {"wrong length", {1, 1}, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentStandings s(Seats(4));
        s.AddGame(Seats(4), c.ranks);
        std::vector<int> points;
        for (const TournamentSeat& t : s.Seats()) points.push_back(t.points);
        EXPECT_EQ(points, c.points);
    }
    // Shared first places are first places for the tie-break.
    TournamentStandings s(Seats(2));
    s.AddGame(Seats(2), {1, 1});
    EXPECT_EQ(s.Seats()[0].firsts, 1);
    EXPECT_EQ(s.Seats()[1].firsts, 1);
}

TEST(TournamentStandings, TiesOnPointsGoToMoreFirstPlacesThenTheLastGame) {
    struct Case {
        const char* name;
        int seats;
        std::vector<Ids> games;  // each game's places
        std::vector<std::vector<int>> ranks;  // per game, empty: no shared places
        Order expected;
    } cases[] = {
        {"points alone", 3, {{"player3", "player1", "player2"}, {"player3", "player1", "player2"}}, {},
         {{"player3", "player1", "player2"}, {6, 4, 2}, {1, 2, 3}}},
        // player1 and player2 on 3 without a win: player2 was second in the last game.
        {"no wins, the last game decides", 3, {{"player3", "player1", "player2"}, {"player3", "player2", "player1"}}, {},
         {{"player3", "player2", "player1"}, {6, 3, 3}, {1, 2, 3}}},
        // player1: 4+1+4 = 9 with two wins; player2: 3+4+2 = 9 with one.
        {"more first places", 4,
         {{"player1", "player2", "player3", "player4"},
          {"player2", "player3", "player4", "player1"},
          {"player1", "player3", "player2", "player4"}},
         {},
         {{"player1", "player2", "player3", "player4"}, {9, 9, 8, 4}, {1, 2, 3, 4}}},
        // Equal points and one win each: the better place in the last game decides.
        {"last game's place", 2, {{"player2", "player1"}, {"player1", "player2"}}, {},
         {{"player1", "player2"}, {3, 3}, {1, 2}}},
        // Equal in everything, the last game's place shared too: they share the rank.
        {"shared all through", 3, {{"player1", "player2", "player3"}, {"player2", "player1", "player3"},
                                   {"player1", "player2", "player3"}},
         {{}, {}, {1, 1, 3}}, {{"player1", "player2", "player3"}, {8, 8, 3}, {1, 1, 3}}},
        {"dead heat", 2, {{"player1", "player2"}}, {{1, 1}}, {{"player1", "player2"}, {2, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentStandings s(Seats(c.seats));
        for (std::size_t g = 0; g < c.games.size(); ++g)
            s.AddGame(c.games[g], g < c.ranks.size() ? c.ranks[g] : std::vector<int>{});
        const Order got = TableOf(s);
        EXPECT_EQ(got.seats, c.expected.seats);
        EXPECT_EQ(got.points, c.expected.points);
        EXPECT_EQ(got.ranks, c.expected.ranks);
        EXPECT_EQ(s.GamesPlayed(), static_cast<int>(c.games.size()));
    }
}

TEST(TournamentStandings, SeatsMissingOrForeignToAResultGainNothingAndCountAsLast) {
    TournamentStandings s(Seats(3));
    // player3 left out, a stranger and a seat named twice: logged and skipped.
    s.AddGame({"player2", "player9", "player2", "player1"});
    const auto& seats = s.Seats();
    EXPECT_EQ(seats[1].points, 3);  // first
    EXPECT_EQ(seats[0].points, 2);  // second once the bad entries are out
    EXPECT_EQ(seats[0].lastPlace, 2);
    EXPECT_EQ(seats[2].points, 0);
    EXPECT_EQ(seats[2].lastPlace, 3);
    EXPECT_EQ(TableOf(s).seats, (Ids{"player2", "player1", "player3"}));
}

TEST(TournamentStandings, SeatIndexReadsOnlySeatIds) {
    EXPECT_EQ(TournamentStandings::SeatIndex("player1"), 0);
    EXPECT_EQ(TournamentStandings::SeatIndex("player4"), 3);
    for (const char* bad : {"", "player", "player0", "playerX", "player12", "seat1"})
        EXPECT_EQ(TournamentStandings::SeatIndex(bad), -1) << bad;
}

}  // namespace
