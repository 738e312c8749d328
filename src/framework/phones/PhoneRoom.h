#pragma once
// Who holds which seat from a phone. Four seats at most; a seat is held by one connection and
// its token. A phone that drops off keeps its seat for a grace period, in which the same token
// takes it back; after it, or on release, the seat is free for anyone. Times are seconds of
// one steady clock, handed in so the rules run without a network or a real clock.
#include <array>
#include <string>

namespace org::quorvel::framework::phones {

struct PhoneInput {
    float x = 0.0f, y = 0.0f;  // -1..1, screen orientation (up is +y)
    bool pressed = false;
};

enum class ClaimResult { OK, TAKEN, FULL, UNKNOWN_SEAT, BAD_TOKEN };
const char* ClaimResultName(ClaimResult r);

class PhoneRoom {
public:
    static constexpr int MAX_SEATS = 4;

    struct Seat {
        std::string id;  // "player1".."player4"
        int connection = -1;  // -1: nobody connected on it
        std::string token;  // empty: free
        double droppedAt = -1.0;  // >= 0: in its grace period since then
        PhoneInput input;
        bool Free() const { return token.empty(); }
    };

    explicit PhoneRoom(double graceSeconds = 20.0);

    // A free seat for this connection (giving up any other it holds); token gets the new token.
    ClaimResult Claim(int connection, const std::string& seat, std::string& token);
    // The seat a token held, while it is still held (connected elsewhere or in its grace period).
    ClaimResult Reclaim(int connection, const std::string& token, std::string& seat);
    void Release(int connection);
    // The connection went away: its seat waits for the grace period with its input let go.
    void Disconnected(int connection, double now);
    // Frees the seats whose grace period is over; true when one was freed.
    bool Tick(double now);
    // False when the connection holds no seat.
    bool SetInput(int connection, const PhoneInput& input);

    // The seat this connection plays, or nullptr.
    const Seat* SeatOf(int connection) const;
    const Seat* Find(const std::string& seat) const;
    // Held by a connected phone: only then does its input count.
    bool Playing(const std::string& seat) const;
    const std::array<Seat, MAX_SEATS>& Seats() const { return _seats; }
    double GraceSeconds() const { return _grace; }

private:
    Seat* Mutable(const std::string& seat);
    Seat* MutableOf(int connection);
    static void Free(Seat& s);

    std::array<Seat, MAX_SEATS> _seats;
    double _grace;
};

// A fresh random text of the given length from an alphabet without look-alike letters.
std::string RandomCode(int length);

}  // namespace org::quorvel::framework::phones
