/*
 * Keeps the table of seats and decides which connection may drive each one. A seat's token decides
 * whether it is held, its connection says who is on it now, and droppedAt marks a seat waiting for
 * its phone. Claim and Reclaim attach a connection, Disconnected starts the wait, and Tick ends it
 * by the caller's clock.
 */
#include "framework/phones/PhoneRoom.h"

#include <random>

namespace org::quorvel::framework::phones {

const char* ClaimResultName(ClaimResult r) {
    switch (r) {
        case ClaimResult::OK: return "ok";
        case ClaimResult::TAKEN: return "taken";
        case ClaimResult::FULL: return "full";
        case ClaimResult::UNKNOWN_SEAT: return "unknown-seat";
        case ClaimResult::BAD_TOKEN: return "bad-token";
    }
    return "unknown";
}

std::string RandomCode(int length) {
    // No 0/O, 1/I/L: the address may be typed from the screen.
    static constexpr char ALPHABET[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
    std::random_device device;
    // sizeof counts the closing NUL, so the 31 letters give 32 and the highest index picked is 30.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof ALPHABET) - 2);
    std::string code;
    for (int i = 0; i < length; ++i) code += ALPHABET[pick(device)];
    return code;
}

PhoneRoom::PhoneRoom(double graceSeconds) : _grace(graceSeconds) {
    for (int i = 0; i < MAX_SEATS; ++i) _seats[i].id = "player" + std::to_string(i + 1);
}

PhoneRoom::Seat* PhoneRoom::Mutable(const std::string& seat) {
    for (Seat& s : _seats)
        if (s.id == seat) return &s;
    return nullptr;
}

PhoneRoom::Seat* PhoneRoom::MutableOf(int connection) {
    // Seats without a phone store -1, so a negative number would otherwise match one of them.
    if (connection < 0) return nullptr;
    for (Seat& s : _seats)
        if (s.connection == connection) return &s;
    return nullptr;
}

const PhoneRoom::Seat* PhoneRoom::Find(const std::string& seat) const { return const_cast<PhoneRoom*>(this)->Mutable(seat); }

const PhoneRoom::Seat* PhoneRoom::SeatOf(int connection) const { return const_cast<PhoneRoom*>(this)->MutableOf(connection); }

bool PhoneRoom::Playing(const std::string& seat) const {
    const Seat* s = Find(seat);
    return s && !s->Free() && s->connection >= 0;
}

// The id stays, since it names the seat for good; clearing the token is what makes the seat
// claimable.
void PhoneRoom::Free(Seat& s) {
    s.connection = -1;
    s.token.clear();
    s.droppedAt = -1.0;
    s.input = {};
}

ClaimResult PhoneRoom::Claim(int connection, const std::string& seat, std::string& token) {
    Seat* wanted = Mutable(seat);
    if (!wanted) return ClaimResult::UNKNOWN_SEAT;
    // Claiming one's own seat again returns the same token, so a repeated request does no harm.
    if (wanted->connection == connection && connection >= 0) {
        token = wanted->token;
        return ClaimResult::OK;
    }
    // A seat in its grace period still has a token and counts as held. TAKEN tells the phone that
    // another seat is open, FULL that none is.
    if (!wanted->Free()) {
        bool anyFree = false;
        for (const Seat& s : _seats) anyFree = anyFree || s.Free();
        return anyFree ? ClaimResult::TAKEN : ClaimResult::FULL;
    }
    // Done only once the wanted seat is known to be free, so a refused claim leaves the phone on
    // its old seat.
    Release(connection);
    wanted->connection = connection;
    wanted->token = RandomCode(24);
    wanted->droppedAt = -1.0;
    wanted->input = {};
    token = wanted->token;
    return ClaimResult::OK;
}

ClaimResult PhoneRoom::Reclaim(int connection, const std::string& token, std::string& seat) {
    // Free seats have empty tokens, so an empty one would match the first of them.
    if (token.empty()) return ClaimResult::BAD_TOKEN;
    for (Seat& s : _seats) {
        if (s.token != token) continue;
        if (s.connection != connection) {
            // Gives up a different seat this connection may hold, keeping one seat per connection.
            Release(connection);
            s.connection = connection;  // the newest page wins; an old tab still open loses it
        }
        s.droppedAt = -1.0;
        s.input = {};
        seat = s.id;
        return ClaimResult::OK;
    }
    return ClaimResult::BAD_TOKEN;
}

void PhoneRoom::Release(int connection) {
    if (Seat* s = MutableOf(connection)) Free(*s);
}

void PhoneRoom::Disconnected(int connection, double now) {
    Seat* s = MutableOf(connection);
    if (!s) return;
    // The token stays, so the seat is still held and Reclaim can find it.
    s->connection = -1;
    s->droppedAt = now;
    s->input = {};
}

bool PhoneRoom::Tick(double now) {
    bool freed = false;
    for (Seat& s : _seats) {
        // With a grace of 20, a seat dropped at 100 is kept at 119.9 and freed at 120.
        if (s.Free() || s.droppedAt < 0.0 || now - s.droppedAt < _grace) continue;
        Free(s);
        freed = true;
    }
    return freed;
}

bool PhoneRoom::SetInput(int connection, const PhoneInput& input) {
    Seat* s = MutableOf(connection);
    if (!s) return false;
    s->input = input;
    return true;
}

}  // namespace org::quorvel::framework::phones
