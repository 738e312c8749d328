/*
 * Checks how PhoneRoom hands out its seats, with no network involved: connections are plain
 * numbers and the time is passed in, so a grace period runs out without waiting. Claim ties a
 * connection to a seat and gives out a token. After Disconnected the seat stays held until Tick
 * finds the grace period over, and Reclaim with the token moves it to another connection.
 */
#include <gtest/gtest.h>

#include "framework/phones/PhoneRoom.h"

using namespace org::quorvel::framework::phones;

namespace {

TEST(PhoneRoom, ClaimsReleasesAndRefuses) {
    PhoneRoom room(10.0);
    std::string token, other;
    EXPECT_EQ(room.Claim(1, "player2", token), ClaimResult::OK);
    EXPECT_EQ(token.size(), 24u);
    EXPECT_EQ(room.Claim(2, "player2", other), ClaimResult::TAKEN);
    EXPECT_EQ(room.Claim(2, "player9", other), ClaimResult::UNKNOWN_SEAT);
    // Claiming again keeps the token; claiming another seat gives the first one up.
    EXPECT_EQ(room.Claim(1, "player2", other), ClaimResult::OK);
    EXPECT_EQ(other, token);
    EXPECT_EQ(room.Claim(1, "player3", other), ClaimResult::OK);
    EXPECT_TRUE(room.Find("player2")->Free());
    room.Release(1);
    EXPECT_TRUE(room.Find("player3")->Free());
    EXPECT_EQ(room.Reclaim(1, other, other), ClaimResult::BAD_TOKEN);  // a released token is dead
}

TEST(PhoneRoom, AFifthPhoneFindsTheRoomFull) {
    PhoneRoom room;
    std::string token;
    for (int i = 1; i <= 4; ++i) ASSERT_EQ(room.Claim(i, "player" + std::to_string(i), token), ClaimResult::OK);
    // With all four seats held the answer is FULL, not TAKEN, even though player1 is itself a
    // taken seat.
    EXPECT_EQ(room.Claim(5, "player1", token), ClaimResult::FULL);
    EXPECT_EQ(room.SeatOf(5), nullptr);
}

TEST(PhoneRoom, ADroppedPhoneKeepsItsSeatForTheGracePeriodOnly) {
    PhoneRoom room(5.0);
    std::string token, seat, other;
    ASSERT_EQ(room.Claim(1, "player1", token), ClaimResult::OK);
    ASSERT_TRUE(room.SetInput(1, {1.0f, 0.0f, true}));
    room.Disconnected(1, 100.0);
    // Let go at once, held against others, not playing.
    EXPECT_EQ(room.Find("player1")->input.x, 0.0f);
    EXPECT_FALSE(room.Playing("player1"));
    EXPECT_EQ(room.Claim(2, "player1", other), ClaimResult::TAKEN);
    // Dropped at 100.0 with 5 seconds of grace, the seat is still held at 104.9. The second drop,
    // at 200.0, ends exactly at 205.0, so the limit itself counts as expired.
    EXPECT_FALSE(room.Tick(104.9));
    EXPECT_EQ(room.Reclaim(3, token, seat), ClaimResult::OK);
    EXPECT_EQ(seat, "player1");
    EXPECT_TRUE(room.Playing("player1"));
    // Dropped again and past the grace period: free for anyone, the token dead.
    room.Disconnected(3, 200.0);
    EXPECT_TRUE(room.Tick(205.0));
    EXPECT_TRUE(room.Find("player1")->Free());
    EXPECT_EQ(room.Reclaim(4, token, seat), ClaimResult::BAD_TOKEN);
    EXPECT_EQ(room.Claim(2, "player1", other), ClaimResult::OK);
}

TEST(PhoneRoom, AReloadedPageTakesTheSeatFromItsOldConnection) {
    PhoneRoom room;
    std::string token, seat;
    ASSERT_EQ(room.Claim(1, "player4", token), ClaimResult::OK);
    // Connection 1 has not been reported as dropped yet, so the token alone must be enough to move
    // the seat.
    ASSERT_EQ(room.Reclaim(2, token, seat), ClaimResult::OK);
    EXPECT_EQ(room.SeatOf(1), nullptr);
    EXPECT_FALSE(room.SetInput(1, {1.0f, 1.0f, false}));
    EXPECT_TRUE(room.SetInput(2, {1.0f, 1.0f, false}));
    room.Disconnected(1, 0.0);  // the old socket's late goodbye changes nothing
    EXPECT_TRUE(room.Playing("player4"));
}

}  // namespace
