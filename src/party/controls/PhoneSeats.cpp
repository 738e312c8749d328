/*
 * Keeps at most one phone server alive and links it to the running match. TurnOn takes the address
 * and port left by Choose and passes them to Start, which registers the new instance with the
 * engine; from then on the frame callbacks poll the server and publish a fresh view. Input reads a
 * seat's latest state from the server's room, and WatchMoves logs the first real movement after a
 * push. Choose has to come before TurnOn, because a server that is already running doesn't pick up
 * a later choice.
 */
#include "party/controls/PhoneSeats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Transform.h"
#include "framework/assets/AssetPaths.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/log/Log.h"
#include "framework/phones/LocalAddress.h"
#include "party/BaseMiniGame.h"
#include "party/EndGameChecker.h"
#include "party/GameplayPlayerData.h"
#include "party/Player.h"
#include "party/controls/ControlKinds.h"
#include "party/controls/SeatInput.h"
#include "party/controls/UserControl.h"
#include "party/data/SeatColors.h"

using namespace org::quorvel::framework::phones;

namespace {

std::unique_ptr<PhoneSeats>& Current() {
    static std::unique_ptr<PhoneSeats> current;
    return current;
}

std::string Hex(const engine::Color& c) {
    // Clamping first keeps each channel to two digits, so the text fits its 8 bytes: the hash
    // sign, six digits and the terminator. A channel of 0.5 becomes 127.5, rounds to 128 and is
    // written as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// Turns "player1" into 0, "player2" into 1 and so on. An id that matches no seat gives -1, which
// callers must check before using it as an array index.
int SeatIndex(std::string_view seat) {
    for (int i = 0; i < SEAT_COUNT; ++i)
        if (seat == "player" + std::to_string(i + 1)) return i;
    return -1;
}

struct Choice {
    std::string bind;
    int port = -1;
};
Choice& Chosen() {
    static Choice choice;
    return choice;
}

}  // namespace

void PhoneSeats::Choose(std::string bindAddress, int port) { Chosen() = {std::move(bindAddress), port}; }

bool PhoneSeats::TurnOn(std::string& error) {
    if (Instance()) return true;
    PhoneServerConfig config;
    config.bindAddress = Chosen().bind.empty() ? DefaultPhoneAddress() : Chosen().bind;
    if (config.bindAddress.empty()) {
        error = "this machine has no private network address for phones to reach (choose one with --phones-bind)";
        Log::E("PhoneSeats.TurnOn", error);
        return false;
    }
    // An address chosen by hand goes through the same check as the default one, before a server is
    // started on it.
    if (!AllowedBindAddress(config.bindAddress, InterfaceAddresses(), error)) {
        Log::E("PhoneSeats.TurnOn", error);
        return false;
    }
    config.pageFolder = org::quorvel::framework::AssetPath("phones");
    // No port chosen: the usual one, so a phone's bookmark keeps working, else any free one.
    const int port = Chosen().port;
    config.port = static_cast<std::uint16_t>(port < 0 ? DEFAULT_PORT : port);
    if (Start(config, error)) return true;
    // Only the default port gets a second try, with 0 for any free one. A port that was chosen
    // explicitly fails instead, so the phones don't end up on a different port from the one asked
    // for.
    if (port < 0) {
        config.port = 0;
        if (Start(config, error)) return true;
    }
    Log::E("PhoneSeats.TurnOn", error);
    return false;
}

void PhoneSeats::TurnOff() { Stop(); }

bool PhoneSeats::Start(const PhoneServerConfig& config, std::string& error) {
    // The old server goes first, so two never run side by side. If the new one then fails to
    // start, the phones are left off.
    Stop();
    auto phones = std::make_unique<PhoneSeats>();
    if (!phones->_server.Start(config, error)) return false;
    // Registered only once the server has started, so a failed start leaves nothing behind in the
    // engine's list.
    engine::Engine::Get().AddServer(phones.get());
    Current() = std::move(phones);
    Log::S("PhoneSeats", "phones join at " + Current()->_server.Address());
    return true;
}

void PhoneSeats::Stop() {
    if (!Current()) return;
    // The engine was given a raw pointer, so it has to be taken out before reset destroys the
    // object; the other way round the engine would be left with a dangling pointer.
    engine::Engine::Get().RemoveServer(Current().get());
    Current().reset();
}

PhoneSeats* PhoneSeats::Instance() { return Current().get(); }

bool PhoneSeats::Input(std::string_view seat, engine::Vector2& direction, bool& pressed) {
    PhoneSeats* phones = Instance();
    if (!phones) return false;
    const PhoneRoom& room = phones->_server.Room();
    const std::string id(seat);
    // On a false return direction and pressed keep whatever the caller put in them. Playing is
    // asked before Find, whose result is dereferenced without a check of its own.
    if (!room.Playing(id)) return false;
    const PhoneInput& in = room.Find(id)->input;
    direction = {in.x, in.y};
    pressed = in.pressed;
    return true;
}

PhoneView PhoneSeats::CurrentView() {
    PhoneView view;
    const BaseMiniGame* game = BaseMiniGame::Instance();
    const MiniGameData* data = game ? game->GetMiniGameData() : nullptr;
    // Outside a match the phones still get the full list of seats with ids and colours; the phase,
    // scores and controls keep their defaults.
    if (!game || !data) {
        for (int i = 0; i < SEAT_COUNT; ++i) {
            PhoneSeatView seat;
            seat.id = "player" + std::to_string(i + 1);
            seat.color = Hex(SEAT_COLORS[i]);
            view.seats.push_back(std::move(seat));
        }
        return view;
    }
    const bool ended = game->GetEndGameChecker() && game->GetEndGameChecker()->IsEndGame();
    // The end is tested before the start, so a finished match shows its results even if IsStart
    // still returns true.
    view.phase = ended ? "results" : game->IsStart() ? "match" : "countdown";
    // The title in the player's language, as the mini-game list shows it.
    view.game = data->Title.empty() ? data->Name
                                    : org::quorvel::framework::services::ServiceLocalization::Instance().GetStrById(data->Title);
    for (int i = 0; i < SEAT_COUNT; ++i) {
        PhoneSeatView seat;
        seat.id = "player" + std::to_string(i + 1);
        seat.color = Hex(SEAT_COLORS[i]);
        // Stays false unless an enabled, paired block with this seat's id is found below.
        seat.inGame = false;
        for (const UserControl* control : SeatInput::PairedControls()) {
            if (control->PlayerId() != seat.id) continue;
            seat.inGame = true;
            const ControlKind* kind = FindControlKind(control->ControlType());
            // After the end the control's name is left at its default, while score and lives are
            // still filled in for the results.
            if (!ended && kind) seat.control = kind->name;
            if (const GameplayPlayerData* record = control->GetGameplayPlayerData()) {
                seat.showScore = data->ContainsUiElement(GameEndChecker::SCORE);
                seat.showLives = data->ContainsUiElement(GameEndChecker::LIVES);
                seat.score = record->Score;
                seat.lives = record->Lives;
            }
        }
        view.seats.push_back(std::move(seat));
    }
    return view;
}

void PhoneSeats::OnFrameStart() { _server.Poll(); }

void PhoneSeats::OnFrameEnd() {
    _server.Publish(CurrentView());
    WatchMoves();
}

void PhoneSeats::WatchMoves() {
    const BaseMiniGame* game = BaseMiniGame::Instance();
    // A new match starts with clean watches, so each match can log its own moves. The old pointer
    // is compared but never dereferenced.
    if (game != _watchedGame) {
        _watchedGame = game;
        for (Watch& w : _watches) w = {};
    }
    if (!game || !game->IsStart()) return;
    for (const PhoneRoom::Seat& seat : _server.Room().Seats()) {
        const int i = SeatIndex(seat.id);
        const Player* player = game->GetPlayer(seat.id);
        if (i < 0 || !player || !_server.Room().Playing(seat.id)) continue;
        Watch& w = _watches[i];
        const engine::Vector3 at = player->transform()->position();
        // Works in two stages: the first push records where the body stands, and later frames
        // measure from that spot. Height is ignored, so falling or jumping doesn't count as
        // moving. From (0, 0), reaching (0.3, 0.3) is a distance of 0.42 and stays silent; (0.4,
        // 0.4) is 0.57 and gets logged, once.
        if (!w.pushed) {
            if (seat.input.x == 0.0f && seat.input.y == 0.0f && !seat.input.pressed) continue;
            w = {true, false, at.x, at.z};
        } else if (!w.moved && std::hypot(at.x - w.x, at.z - w.z) > 0.5f) {
            w.moved = true;
            Log::S("PhoneSeats", seat.id + " moved from its phone");
        }
    }
}
