/*
 * Translates between the JSON text exchanged with phones and the game's own structs.
 * ParsePhoneMessage checks size, syntax, type and then the fields of that type, stopping at the
 * first failure with a reason. The other functions build outgoing text; the state message joins
 * the published view with the room's record of who holds which seat. Nothing here keeps state
 * between calls.
 */
#include "framework/phones/PhoneProtocol.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace org::quorvel::framework::phones {

namespace {

// Accepts "player" and one digit from 1 to MAX_SEATS. The fixed length of 7 rules out "player10",
// so this form works for at most nine seats.
bool SeatIdText(const std::string& s) {
    return s.size() == 7 && s.compare(0, 6, "player") == 0 && s[6] >= '1' && s[6] <= '0' + PhoneRoom::MAX_SEATS;
}

bool TokenText(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// The range is tested on the double before narrowing, and whole numbers such as -1 count as well.
// On failure out is left alone.
bool Axis(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < -1.0 || d > 1.0) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

// Use out only when this returns true: a message rejected late may have left its type or x filled
// in. Unknown extra keys are ignored.
bool ParsePhoneMessage(std::string_view text, PhoneMessage& out, std::string& error) {
    if (text.size() > MAX_MESSAGE_BYTES) {
        error = "message too long";
        return false;
    }
    // With exceptions turned off, bad syntax gives a discarded value, which the next test catches.
    const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    const auto t = j.find("t");
    if (t == j.end() || !t->is_string()) {
        error = "no type";
        return false;
    }
    const std::string type = t->get<std::string>();
    out = PhoneMessage{};
    if (type == "in") {
        out.type = PhoneMessage::Type::INPUT;
        const auto x = j.find("x"), y = j.find("y"), p = j.find("p");
        // The order matters: the missing-key tests come first, so no end iterator is dereferenced.
        if (x == j.end() || y == j.end() || p == j.end() || !Axis(*x, out.input.x) || !Axis(*y, out.input.y) || !p->is_boolean()) {
            error = "input needs x and y in -1..1 and p true or false";
            return false;
        }
        out.input.pressed = p->get<bool>();
        return true;
    }
    if (type == "claim") {
        out.type = PhoneMessage::Type::CLAIM;
        const auto seat = j.find("seat");
        if (seat == j.end() || !seat->is_string() || !SeatIdText(seat->get<std::string>())) {
            error = "claim needs a seat player1..player4";
            return false;
        }
        out.seat = seat->get<std::string>();
        return true;
    }
    if (type == "reclaim") {
        out.type = PhoneMessage::Type::RECLAIM;
        const auto token = j.find("token");
        if (token == j.end() || !token->is_string() || !TokenText(token->get<std::string>())) {
            error = "reclaim needs a token";
            return false;
        }
        out.token = token->get<std::string>();
        return true;
    }
    if (type == "release") {
        out.type = PhoneMessage::Type::RELEASE;
        return true;
    }
    error = "unknown type";
    return false;
}

// A field added to PhoneSeatView must be added here too, or views that differ only in it compare
// equal.
bool operator==(const PhoneSeatView& a, const PhoneSeatView& b) {
    return a.id == b.id && a.color == b.color && a.inGame == b.inGame && a.control == b.control && a.score == b.score &&
           a.lives == b.lives && a.showScore == b.showScore && a.showLives == b.showLives;
}

bool PhoneView::operator==(const PhoneView& o) const { return phase == o.phase && game == o.game && seats == o.seats; }

std::string PhoneStateText(const PhoneView& view, const PhoneRoom& room, int connection) {
    nlohmann::json seats = nlohmann::json::array();
    for (const PhoneSeatView& s : view.seats) {
        // Whether a seat is free comes from the room, not the view; a seat the room does not know
        // is reported as free.
        const PhoneRoom::Seat* held = room.Find(s.id);
        nlohmann::json seat = {{"id", s.id}, {"color", s.color}, {"inGame", s.inGame}, {"control", s.control},
                               {"free", !held || held->Free()}};
        // Left out entirely when not shown, so the page can tell "no score" from a score of 0.
        if (s.showScore) seat["score"] = s.score;
        if (s.showLives) seat["lives"] = s.lives;
        seats.push_back(std::move(seat));
    }
    // A phone without a seat gets "you" as null. The replace handler used for the dump swaps
    // invalid UTF-8 in a title or name for a substitute character, where the default would throw.
    const PhoneRoom::Seat* mine = room.SeatOf(connection);
    return nlohmann::json{{"t", "state"}, {"phase", view.phase}, {"game", view.game}, {"seats", std::move(seats)},
                          {"you", mine ? nlohmann::json(mine->id) : nlohmann::json(nullptr)}}
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string PhoneClaimedText(const std::string& seat, const std::string& token) {
    return nlohmann::json{{"t", "claimed"}, {"seat", seat}, {"token", token}}.dump();
}

std::string PhoneRefusedText(ClaimResult why) { return nlohmann::json{{"t", "refused"}, {"why", ClaimResultName(why)}}.dump(); }

// Writes the same form ParsePhoneMessage reads, rounded to three decimals: 0.12345 goes out as
// 0.123. With both axes in -1..1 the longest text is 42 characters, well within the buffer.
std::string PhoneInputText(const PhoneInput& input) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{\"t\":\"in\",\"x\":%.3f,\"y\":%.3f,\"p\":%s}", input.x, input.y, input.pressed ? "true" : "false");
    return buf;
}

}  // namespace org::quorvel::framework::phones
