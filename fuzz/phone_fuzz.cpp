// A phone's messages: read or refused, never a fault; whatever is read plays out on the seats and
// the state every phone is sent stays well-formed.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/phones/PhoneProtocol.h"

using namespace org::quorvel::framework::phones;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static PhoneRoom room(1.0);
    static double now = 0.0;
    if (size == 0) return 0;
    // The first byte picks which of a few phones sends it, the rest is the message.
    const int connection = data[0] % 6;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    PhoneMessage m;
    std::string error;
    if (ParsePhoneMessage(text, m, error)) {
        std::string token, seat;
        switch (m.type) {
            case PhoneMessage::Type::CLAIM: room.Claim(connection, m.seat, token); break;
            case PhoneMessage::Type::RECLAIM: room.Reclaim(connection, m.token, seat); break;
            case PhoneMessage::Type::RELEASE: room.Release(connection); break;
            case PhoneMessage::Type::INPUT:
                if (m.input.x < -1.0f || m.input.x > 1.0f || m.input.y < -1.0f || m.input.y > 1.0f) __builtin_trap();
                room.SetInput(connection, m.input);
                break;
        }
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    if (data[0] & 0x80) room.Disconnected(connection, now);
    now += 0.3;
    room.Tick(now);
    PhoneView view;
    view.phase = "match";
    for (const auto& s : room.Seats()) view.seats.push_back({s.id, "#ffffff", true, "JOYSTICK", 1, 2, true, true});
    if (nlohmann::json::parse(PhoneStateText(view, room, connection), nullptr, false).is_discarded()) __builtin_trap();
    return 0;
}
