#pragma once
// The controller page's messages: small JSON objects with a type "t". Everything a phone sends
// is checked here before it touches a seat; anything else is malformed and ends the connection.
//   phone -> game: {"t":"claim","seat":"player2"}  {"t":"reclaim","token":"..."}  {"t":"release"}
//                  {"t":"in","x":0.5,"y":-1,"p":true}
//   game -> phone: {"t":"state",...} (PhoneStateText)  {"t":"claimed","seat":...,"token":...}
//                  {"t":"refused","why":...}
#include <string>
#include <string_view>
#include <vector>

#include "framework/phones/PhoneRoom.h"

namespace org::quorvel::framework::phones {

// Longer messages than this are refused unread (a phone's longest is well under 100 bytes).
inline constexpr std::size_t MAX_MESSAGE_BYTES = 256;

struct PhoneMessage {
    enum class Type { CLAIM, RECLAIM, RELEASE, INPUT };
    Type type = Type::INPUT;
    std::string seat;  // CLAIM
    std::string token;  // RECLAIM
    PhoneInput input;  // INPUT
};

// False (with the reason in error) for anything but one well-formed message.
bool ParsePhoneMessage(std::string_view text, PhoneMessage& out, std::string& error);

// What the game shows a phone, published by whoever maps seats to the match.
struct PhoneSeatView {
    std::string id;
    std::string color;  // "#rrggbb"
    bool inGame = true;  // the current or next match has this seat
    std::string control;  // the control kind's catalogue name ("JOYSTICK", "TAP_BUTTON"), "" for none now
    int score = 0, lives = 0;
    bool showScore = false, showLives = false;
};
struct PhoneView {
    std::string phase = "menu";  // "menu", "countdown", "match", "results"
    std::string game;  // the match's title, when there is one
    std::vector<PhoneSeatView> seats;
    bool operator==(const PhoneView&) const;
};
bool operator==(const PhoneSeatView& a, const PhoneSeatView& b);

// The state message for one phone: the view, which seats are free, and the phone's own seat.
std::string PhoneStateText(const PhoneView& view, const PhoneRoom& room, int connection);
std::string PhoneClaimedText(const std::string& seat, const std::string& token);
std::string PhoneRefusedText(ClaimResult why);
std::string PhoneInputText(const PhoneInput& input);

}  // namespace org::quorvel::framework::phones
