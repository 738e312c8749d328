#pragma once
// The phones' server: the controller page over HTTP and one WebSocket per phone, on one local
// address. Runs on the caller's thread: Poll does a bounded slice of network work per frame, so
// the game never waits on a phone and a message read this frame is a seat's input this frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/phones/PhoneProtocol.h"
#include "framework/phones/PhoneRoom.h"

namespace org::quorvel::framework::phones {

struct PhoneServerConfig {
    std::string bindAddress;  // checked by AllowedBindAddress before it gets here
    std::uint16_t port = 0;  // 0: any free port
    std::string pairingCode;  // empty: a fresh random one
    std::string pageFolder;  // holds the page's fixed files
    double graceSeconds = 20.0;
    int maxConnections = 16;  // open sockets of any kind; more are closed at once
    int maxPhones = 8;  // WebSocket connections (four seats and a few watching)
    double messagesPerSecond = 200.0;  // a phone sends at most ~120 a second while dragging
    double messageBurst = 60.0;
    double httpTimeoutSeconds = 10.0;
    double idleTimeoutSeconds = 6.0;  // a silent phone is pinged, then dropped
};

struct PhoneServerStats {
    int pagesServed = 0;
    int notFound = 0;
    int phonesConnected = 0;  // WebSocket handshakes accepted, ever
    int refusedCode = 0;
    int refusedBusy = 0;
    int malformed = 0;
    int rateLimited = 0;  // messages dropped
    int closedForFlood = 0;
    int inputs = 0;
};

class PhoneServer {
public:
    PhoneServer();
    ~PhoneServer();
    PhoneServer(const PhoneServer&) = delete;
    PhoneServer& operator=(const PhoneServer&) = delete;

    // False with the reason in error when the page files are missing or the address is taken.
    bool Start(const PhoneServerConfig& config, std::string& error);
    void Stop();
    bool Running() const;

    std::uint16_t Port() const;
    const std::string& PairingCode() const;
    // The controller page's address with its pairing code, e.g. "http://192.168.1.20:8490/?code=K7F3QXPM".
    std::string Address() const;

    // Runs up to maxHandlers ready pieces of network work and frees seats past their grace
    // period; never blocks. Returns how many ran.
    int Poll(int maxHandlers = 256);
    // What the phones show; sent to every phone when it changes.
    void Publish(const PhoneView& view);

    const PhoneRoom& Room() const;
    const PhoneServerStats& Stats() const;
    // Seconds on the server's steady clock (grace periods run on it).
    double Now() const;

    // Called after a phone's input is applied to its seat.
    std::function<void(const std::string& seat, const PhoneInput& input)> OnInput;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace org::quorvel::framework::phones
