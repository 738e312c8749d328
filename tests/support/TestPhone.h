#pragma once
// A phone for tests: a blocking WebSocket client on a helper thread while the test's own thread
// polls the server, as the game's frame loop would. Every wait is bounded.
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "framework/phones/PhoneServer.h"

namespace test_phone {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using org::quorvel::framework::phones::PhoneServer;

// Runs work on a helper thread while this one polls the server; returns what work returned.
template <class F>
auto WhilePolling(PhoneServer& server, F work) {
    auto done = std::async(std::launch::async, std::move(work));
    while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        server.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done.get();
}

// Polls until the condition holds, for at most the given seconds; returns the condition.
inline bool PollUntil(PhoneServer& server, const std::function<bool()>& condition, double seconds = 5.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        server.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

class TestPhone {
public:
    explicit TestPhone(PhoneServer& server) : _server(server), _ws(_io) {}
    ~TestPhone() { Drop(); }

    // The WebSocket handshake with the given pairing code: 101 when it is accepted, else -1.
    int Connect(const std::string& code) {
        return WhilePolling(_server, [&] {
            beast::error_code ec;
            beast::get_lowest_layer(_ws).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), _server.Port()), ec);
            if (ec) return 0;
            websocket::stream_base::timeout t{std::chrono::seconds(5), std::chrono::seconds(5), false};
            _ws.set_option(t);
            websocket::response_type response;
            _ws.handshake(response, "127.0.0.1:" + std::to_string(_server.Port()), "/ws?code=" + code, ec);
            return ec ? -1 : static_cast<int>(response.result_int());
        });
    }
    bool Send(const std::string& text) {
        return WhilePolling(_server, [&] { return Write(text); });
    }
    // Without polling: for work already running beside the server's polling.
    bool Write(const std::string& text) {
        beast::error_code ec;
        _ws.write(net::buffer(text), ec);
        return !ec;
    }
    // The next message, or "" once the connection is closed (or stays silent for 5 s).
    std::string Read() {
        return WhilePolling(_server, [&] {
            beast::flat_buffer buffer;
            _ws.read(buffer, _lastError);
            return _lastError ? std::string() : beast::buffers_to_string(buffer.data());
        });
    }
    // Reads until a message of type t arrives (at most 20 messages); null when none came.
    nlohmann::json ReadType(const std::string& t) {
        for (int i = 0; i < 20; ++i) {
            const std::string text = Read();
            if (text.empty()) return nullptr;
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            if (j.is_object() && j.value("t", "") == t) return j;
        }
        return nullptr;
    }
    // True once the server has closed this connection (not merely gone quiet).
    bool Closed() { return ReadType("never").is_null() && _lastError != beast::error::timeout; }
    // Gone without a goodbye, as a phone whose network drops.
    void Drop() {
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }
    std::string Claim(const std::string& seat) {
        Send(R"({"t":"claim","seat":")" + seat + R"("})");
        const nlohmann::json reply = ReadAny({"claimed", "refused"});
        return reply.is_null() ? "" : reply.value("t", "") == "claimed" ? reply.value("token", "") : reply.value("why", "?");
    }
    nlohmann::json ReadAny(std::initializer_list<const char*> types) {
        for (int i = 0; i < 20; ++i) {
            const std::string text = Read();
            if (text.empty()) return nullptr;
            nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
            for (const char* t : types)
                if (j.is_object() && j.value("t", "") == t) return j;
        }
        return nullptr;
    }

private:
    PhoneServer& _server;
    net::io_context _io;
    websocket::stream<beast::tcp_stream> _ws;
    beast::error_code _lastError;
};

}  // namespace test_phone
