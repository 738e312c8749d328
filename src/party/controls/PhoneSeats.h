#pragma once
// Seats played from phones: owns the phone server while it is on, polls it at every frame's
// start (so a message read this frame drives its seat this frame) and, at the frame's end, tells
// the phones what the game shows (the phase, the seats in their colours, each seat's control,
// score and lives). SeatInput adds a phone's push to its seat like a key cluster's or a pad's.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/math/Vector2.h"
#include "framework/phones/PhoneServer.h"

class PhoneSeats : public engine::EngineServer {
public:
    // Kept in the preferences by the settings switch.
    static constexpr std::string_view ENABLED_KEY = "PhonesEnabled";
    // Where the server listens unless told otherwise; a taken port falls back to any free one.
    static constexpr int DEFAULT_PORT = 8490;
    // The command line's choice of address and port: "" for the machine's private network
    // address, a port of -1 for the usual one (or any free one when it is taken), 0 for any.
    static void Choose(std::string bindAddress, int port);
    // Starts the phones on the chosen address (or the machine's private network address); false
    // with the reason in error. Already on: true.
    static bool TurnOn(std::string& error);
    static void TurnOff();

    // Starts the server and hooks it into the frame loop; false with the reason in error.
    static bool Start(const org::quorvel::framework::phones::PhoneServerConfig& config, std::string& error);
    static void Stop();
    // The running phones, or nullptr while they are off.
    static PhoneSeats* Instance();

    // A connected phone's push on the seat; false when no phone plays it.
    static bool Input(std::string_view seat, engine::Vector2& direction, bool& pressed);

    org::quorvel::framework::phones::PhoneServer& Server() { return _server; }
    // What the phones would be shown now.
    static org::quorvel::framework::phones::PhoneView CurrentView();

    void OnFrameStart() override;
    void OnFrameEnd() override;
    int order() const override { return -1000; }  // after a script's input, before everything else

private:
    void WatchMoves();

    org::quorvel::framework::phones::PhoneServer _server;
    // Where each phone-played body stood at its phone's first push this match, to log once that
    // it moved (the log line players' reports and the browser check look for).
    struct Watch {
        bool pushed = false, moved = false;
        float x = 0.0f, z = 0.0f;
    };
    Watch _watches[4];
    const void* _watchedGame = nullptr;
};
