/*
 * Checks the JSON that passes between a phone and the game, in both directions. ParsePhoneMessage
 * turns a phone's text into a PhoneMessage or refuses it with a reason, and PhoneStateText
 * combines a PhoneView with the seats held in a PhoneRoom into the text for one connection.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/phones/PhoneProtocol.h"

using namespace org::quorvel::framework::phones;

namespace {

TEST(PhoneProtocol, ReadsEveryMessageAPhoneSends) {
    PhoneMessage m;
    std::string error;
    ASSERT_TRUE(ParsePhoneMessage(R"({"t":"in","x":-0.5,"y":1,"p":true})", m, error)) << error;
    EXPECT_EQ(m.type, PhoneMessage::Type::INPUT);
    EXPECT_FLOAT_EQ(m.input.x, -0.5f);
    EXPECT_FLOAT_EQ(m.input.y, 1.0f);
    EXPECT_TRUE(m.input.pressed);
    ASSERT_TRUE(ParsePhoneMessage(R"({"t":"claim","seat":"player4"})", m, error)) << error;
    EXPECT_EQ(m.seat, "player4");
    ASSERT_TRUE(ParsePhoneMessage(R"({"t":"reclaim","token":"AB23"})", m, error)) << error;
    EXPECT_EQ(m.token, "AB23");
    ASSERT_TRUE(ParsePhoneMessage(R"({"t":"release"})", m, error)) << error;
    EXPECT_EQ(m.type, PhoneMessage::Type::RELEASE);
}

TEST(PhoneProtocol, RefusesAnythingElse) {
    const char* const cases[] = {
        "",
        "not json",
        "[1,2]",
        R"({"x":1})",
        R"({"t":5})",
        R"({"t":"dance"})",
        R"({"t":"in","x":1,"y":0})",
        R"({"t":"in","x":1.5,"y":0,"p":false})",
        R"({"t":"in","x":"1","y":0,"p":false})",
        R"({"t":"in","x":1e999,"y":0,"p":false})",
        R"({"t":"in","x":0,"y":0,"p":1})",
        R"({"t":"claim","seat":"player5"})",
        R"({"t":"claim","seat":"player1 "})",
        R"({"t":"claim"})",
        R"({"t":"reclaim","token":"../../etc"})",
        R"({"t":"reclaim","token":""})",
    };
    // A refusal has two halves, the false result and a non-empty reason, and both are checked.
    for (const char* text : cases) {
        PhoneMessage m;
        std::string error;
        EXPECT_FALSE(ParsePhoneMessage(text, m, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    PhoneMessage m;
    std::string error;
    // The padding alone is as long as the limit, so with the JSON around it the text is too long
    // whatever the limit is.
    const std::string longText = R"({"t":"release","pad":")" + std::string(MAX_MESSAGE_BYTES, 'a') + "\"}";
    EXPECT_FALSE(ParsePhoneMessage(longText, m, error));
}

TEST(PhoneProtocol, StateTellsEachPhoneItsOwnSeatAndWhichAreFree) {
    PhoneRoom room;
    std::string token;
    room.Claim(7, "player2", token);
    PhoneView view;
    view.phase = "match";
    // The entry for player2 stops after four values, so the rest keep their defaults, and its
    // score must be left out of the JSON instead of being sent as a number.
    view.seats = {{"player1", "#ff5a4e", true, "JOYSTICK", 3, 2, true, true}, {"player2", "#3fa2ff", true, "JOYSTICK"}};
    const auto mine = nlohmann::json::parse(PhoneStateText(view, room, 7));
    EXPECT_EQ(mine["you"], "player2");
    // Free comes from the room, not the view: only player2 has been claimed there.
    EXPECT_EQ(mine["seats"][0]["free"], true);
    EXPECT_EQ(mine["seats"][0]["score"], 3);
    EXPECT_EQ(mine["seats"][0]["lives"], 2);
    EXPECT_EQ(mine["seats"][1]["free"], false);
    EXPECT_FALSE(mine["seats"][1].contains("score"));
    // Connection 8 holds no seat.
    EXPECT_TRUE(nlohmann::json::parse(PhoneStateText(view, room, 8))["you"].is_null());
}

}  // namespace
