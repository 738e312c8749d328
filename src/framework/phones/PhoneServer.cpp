/*
 * Serves the controller page and carries phone messages to the seats, on whichever thread calls
 * Poll. Accept hands each socket to an HttpSession, which answers one request or passes its stream
 * to a PhoneSession. That session feeds parsed messages to the shared PhoneRoom, and changes to
 * seats or view go out through Broadcast. Sessions live only as long as a pending handler holds
 * them, so ending the reads and writes ends the session. Start must succeed before Poll does
 * anything, and Stop replaces the whole Impl.
 */
#include "framework/phones/PhoneServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <map>
#include <optional>

#include "framework/log/Log.h"
#include "framework/services/save/ServiceSaveData.h"

namespace org::quorvel::framework::phones {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// The only files a request can reach: fixed names, read once at start.
struct PageFile {
    const char* target;
    const char* file;
    const char* type;
};
constexpr PageFile PAGE_FILES[] = {
    {"/", "index.html", "text/html; charset=utf-8"},
    {"/phone.css", "phone.css", "text/css; charset=utf-8"},
    {"/phone.js", "phone.js", "text/javascript; charset=utf-8"},
};

// The value of name=... in a query string, or "".
std::string QueryValue(std::string_view target, std::string_view name) {
    // Returns the raw text without percent-decoding, and the first match wins: "/ws?code=AB&x=1"
    // gives "AB" for "code".
    const std::size_t q = target.find('?');
    if (q == std::string_view::npos) return {};
    std::string_view rest = target.substr(q + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        // The size test comes first so that pair[name.size()] exists. Asking for "code" skips
        // "codec=1", whose fifth character is 'c' and not '='.
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return {};
}

// Without a '?' find gives npos, and substr then keeps the whole target.
std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

}  // namespace

class PhoneSession;

// All the state of one run. Sessions and handlers keep plain references to it, so they must be
// gone before its members are.
struct PhoneServer::Impl {
    PhoneServer& owner;
    PhoneServerConfig config;
    PhoneRoom room;
    PhoneView view;
    PhoneServerStats stats;
    std::map<std::string, std::string> pages;  // target -> body
    // Weak, so that being listed does not keep a session alive; its destructor removes the entry.
    std::map<int, std::weak_ptr<PhoneSession>> phones;
    // Raised by HttpSession and lowered once per socket, by the PhoneSession instead if the
    // request was upgraded.
    int openSockets = 0;
    int nextId = 1;
    bool running = false;
    // Tells session destructors to leave the room, map and counters alone while the run is torn
    // down.
    bool stopping = false;
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
    // Last, so they go first: the sessions in pending work die while the rest is still there.
    net::io_context io{1};
    // Declared after io, so it is destroyed before the context it works on.
    tcp::acceptor acceptor{io};

    explicit Impl(PhoneServer& o) : owner(o) {}
    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch).count(); }
    void Accept();
    void Broadcast();
};

// One phone's WebSocket: reads its messages one at a time and writes replies in order, with the
// latest state sent whenever the writer is free (a state never queues behind an older one).
class PhoneSession : public std::enable_shared_from_this<PhoneSession> {
public:
    PhoneSession(PhoneServer::Impl& server, websocket::stream<beast::tcp_stream> ws, int id)
        : _server(server), _ws(std::move(ws)), _id(id), _tokens(server.config.messageBurst), _last(server.Now()) {}
    ~PhoneSession() {
        // The last handler has let go, so the phone is gone: its seat starts the grace period and
        // the others are told.
        if (!_server.stopping) {
            _server.room.Disconnected(_id, _server.Now());
            _server.phones.erase(_id);
            --_server.openSockets;
            _server.Broadcast();
        }
    }

    void Run(http::request<http::empty_body> request) {
        websocket::stream_base::timeout t = websocket::stream_base::timeout::suggested(beast::role_type::server);
        t.handshake_timeout = std::chrono::seconds(5);
        // Whole milliseconds: 6.0 seconds becomes 6000.
        t.idle_timeout = std::chrono::milliseconds(static_cast<int>(_server.config.idleTimeoutSeconds * 1000));
        t.keep_alive_pings = true;
        _ws.set_option(t);
        _ws.read_message_max(MAX_MESSAGE_BYTES);
        _ws.text(true);
        // Capturing self keeps the session alive until the handshake ends; on failure the capture
        // is dropped and the session dies.
        _ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return;
            ++self->_server.stats.phonesConnected;
            // Listed only after the handshake, because Broadcast may write to whatever is in the
            // map.
            self->_server.phones[self->_id] = self;
            self->_stateDirty = true;
            self->Flush();
            self->Read();
        });
    }

    void StateChanged() {
        _stateDirty = true;
        Flush();
    }

    // Closing the socket makes pending operations finish with an error, and their handlers then
    // release the session.
    void Close() {
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

private:
    // One read is pending at a time: OnMessage asks for the next only when it is done with this
    // one, and a path that skips it lets the session end.
    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;  // closed, dropped, too long or not a WebSocket frame: the session ends
            self->OnMessage();
        });
    }

    void OnMessage() {
        const std::string text = beast::buffers_to_string(_buffer.data());
        // The next read appends to the buffer, so leftovers would be glued to the front of the
        // following message.
        _buffer.consume(_buffer.size());
        if (!_ws.got_text()) return Refuse("text messages only");
        // Checked before parsing, so a dropped message costs little. Unless the session is
        // closing, reading goes on.
        if (!Allowed()) {
            if (_closing) return;
            return Read();
        }
        PhoneMessage m;
        std::string error;
        if (!ParsePhoneMessage(text, m, error)) return Refuse(error);
        PhoneRoom& room = _server.room;
        switch (m.type) {
            case PhoneMessage::Type::INPUT:
                // False for a phone that only watches; its input is ignored without closing it.
                if (room.SetInput(_id, m.input)) {
                    ++_server.stats.inputs;
                    // SeatOf cannot be null here, since SetInput has just found the same seat.
                    if (_server.owner.OnInput) _server.owner.OnInput(room.SeatOf(_id)->id, m.input);
                }
                break;
            case PhoneMessage::Type::CLAIM: {
                std::string token;
                const ClaimResult r = room.Claim(_id, m.seat, token);
                // Queued before the Broadcast below, and Flush sends replies ahead of states, so
                // the phone learns its token before it sees the new seating.
                Send(r == ClaimResult::OK ? PhoneClaimedText(m.seat, token) : PhoneRefusedText(r));
                if (r == ClaimResult::OK) {
                    Log::D("PhoneServer", "phone " + std::to_string(_id) + " plays " + m.seat);
                    _server.Broadcast();
                }
                break;
            }
            case PhoneMessage::Type::RECLAIM: {
                std::string seat;
                const ClaimResult r = room.Reclaim(_id, m.token, seat);
                Send(r == ClaimResult::OK ? PhoneClaimedText(seat, m.token) : PhoneRefusedText(r));
                if (r == ClaimResult::OK) {
                    Log::D("PhoneServer", "phone " + std::to_string(_id) + " plays " + seat + " again");
                    _server.Broadcast();
                }
                break;
            }
            case PhoneMessage::Type::RELEASE:
                // Releasing without a seat changes nothing, so nobody is sent a new state.
                if (room.SeatOf(_id)) {
                    room.Release(_id);
                    _server.Broadcast();
                }
                break;
        }
        Read();
    }

    // A token bucket: bursts of a drag pass, a steady flood is dropped, and a phone that keeps
    // sending twice the limit is closed.
    bool Allowed() {
        const double now = _server.Now();
        const PhoneServerConfig& c = _server.config;
        // The bucket refills with time and is capped at the burst. At 200 a second and a burst of
        // 60, an empty bucket holds 20 after 0.1 s and is full after 0.3 s.
        _tokens = std::min(c.messageBurst, _tokens + (now - _last) * c.messagesPerSecond);
        _last = now;
        if (_tokens >= 1.0) {
            _tokens -= 1.0;
            return true;
        }
        ++_server.stats.rateLimited;
        // Drops are counted over windows of at least a second, so occasional ones never add up to
        // a close.
        if (now - _dropWindow >= 1.0) {
            _dropWindow = now;
            _dropped = 0;
        }
        // At a limit of 200, the 201st drop in a window closes the phone; with about 200 let
        // through as well, that is roughly twice the limit.
        if (++_dropped > c.messagesPerSecond) {
            ++_server.stats.closedForFlood;
            Log::E("PhoneServer", "phone " + std::to_string(_id) + " sends too fast, closing it");
            CloseWith(websocket::close_code::policy_error, "too many messages");
        }
        return false;
    }

    // The exact cause goes to the log only; the phone gets a general reason.
    void Refuse(const std::string& why) {
        ++_server.stats.malformed;
        Log::E("PhoneServer", "phone " + std::to_string(_id) + ": " + why + ", closing it");
        CloseWith(websocket::close_code::policy_error, "malformed message");
    }

    void CloseWith(websocket::close_code code, const char* reason) {
        if (_closing) return;
        _closing = true;
        // The seat is let go now and not when the socket finally closes, so held input stops at
        // once. The destructor's later call finds no seat on this id and does not restart the
        // grace period.
        _server.room.Disconnected(_id, _server.Now());
        _server.Broadcast();
        if (_writing) return;  // the writer closes once it is done
        // A close is a write too, and the stream allows one at a time. The flag is not reset, so
        // no later Flush can start another.
        _writing = true;
        _ws.async_close(websocket::close_reason(code, reason), [self = shared_from_this()](beast::error_code) { self->Close(); });
    }

    void Send(std::string text) {
        // Replies pile up only while a write is stuck. The one being written has left the queue,
        // so a ninth waiting reply closes the phone.
        if (_queue.size() >= 8) return CloseWith(websocket::close_code::policy_error, "not reading");
        _queue.push_back(std::move(text));
        Flush();
    }

    void Flush() {
        if (_writing) return;
        // Reached from the write handler when CloseWith was called during a write and had to leave
        // the closing to it.
        if (_closing) {
            _writing = true;
            _ws.async_close(websocket::close_reason(websocket::close_code::policy_error),
                            [self = shared_from_this()](beast::error_code) { self->Close(); });
            return;
        }
        if (_queue.empty() && !_stateDirty) return;
        if (!_queue.empty()) {
            _out = std::move(_queue.front());
            _queue.pop_front();
        } else {
            // Built at the moment of sending: three changes during one write lead to a single
            // message with the newest state.
            _out = PhoneStateText(_server.view, _server.room, _id);
            _stateDirty = false;
        }
        _writing = true;
        _ws.async_write(net::buffer(_out), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            // Must be cleared before Flush, which returns at once while a write is marked as
            // running.
            self->_writing = false;
            if (ec) return self->Close();
            self->Flush();
        });
    }

    PhoneServer::Impl& _server;
    websocket::stream<beast::tcp_stream> _ws;
    int _id;
    beast::flat_buffer _buffer;
    std::deque<std::string> _queue;
    // Holds the text being written, because net::buffer only points at it; it must not change
    // until the write ends.
    std::string _out;
    bool _writing = false;
    bool _stateDirty = false;
    bool _closing = false;
    // Starts at the full burst, so a phone's first messages are not dropped.
    double _tokens;
    double _last;
    double _dropWindow = 0.0;
    int _dropped = 0;
};

// One HTTP request: a page file, a refusal, or the upgrade to a phone's WebSocket.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(PhoneServer::Impl& server, tcp::socket socket) : _server(server), _stream(std::move(socket)) {
        ++_server.openSockets;
    }
    ~HttpSession() {
        // After an upgrade the PhoneSession has taken over the count, and lowering it here too
        // would count the socket out twice.
        if (!_server.stopping && !_upgraded) --_server.openSockets;
    }

    void Run() {
        _parser.emplace();
        _parser->header_limit(2048);
        // A request that announces a body fails the read and gets no answer.
        _parser->body_limit(0);
        // One deadline for the whole exchange, since the response is written under it as well.
        _stream.expires_after(std::chrono::milliseconds(static_cast<int>(_server.config.httpTimeoutSeconds * 1000)));
        http::async_read(_stream, _buffer, *_parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;  // timed out, cut short or not HTTP: nothing to answer
            self->OnRequest();
        });
    }

private:
    void OnRequest() {
        http::request<http::empty_body> request = _parser->release();
        const std::string target(request.target());
        // Comes before the page lookup because "/ws" is not a page; without an upgrade it ends as
        // not found.
        if (websocket::is_upgrade(request) && PathOf(target) == "/ws") return Upgrade(std::move(request));
        if (request.method() != http::verb::get && request.method() != http::verb::head)
            return Answer(request, http::status::method_not_allowed, "text/plain", "GET only\n");
        for (const PageFile& f : PAGE_FILES) {
            if (PathOf(target) != f.target) continue;
            ++_server.stats.pagesServed;
            return Answer(request, http::status::ok, f.type, _server.pages[f.target]);
        }
        ++_server.stats.notFound;
        Answer(request, http::status::not_found, "text/plain", "not found\n");
    }

    void Upgrade(http::request<http::empty_body> request) {
        const std::string target(request.target());
        // An exact, case-sensitive comparison with the raw query text.
        if (QueryValue(target, "code") != _server.config.pairingCode) {
            ++_server.stats.refusedCode;
            Log::E("PhoneServer", "a phone with a wrong pairing code was refused");
            return Answer(request, http::status::forbidden, "text/plain", "wrong pairing code\n");
        }
        // A page from elsewhere in the phone's browser must not reach the game through it.
        const auto origin = request.find(http::field::origin);
        const auto host = request.find(http::field::host);
        if (origin != request.end() && (host == request.end() || origin->value() != "http://" + std::string(host->value()))) {
            ++_server.stats.refusedCode;
            return Answer(request, http::status::forbidden, "text/plain", "wrong origin\n");
        }
        if (static_cast<int>(_server.phones.size()) >= _server.config.maxPhones) {
            ++_server.stats.refusedBusy;
            return Answer(request, http::status::service_unavailable, "text/plain", "too many phones\n");
        }
        _upgraded = true;
        // The WebSocket has its own timeouts, and the HTTP deadline left running would cut the
        // phone off mid-game.
        _stream.expires_never();
        // Ids only go up within a run, so a late disconnect cannot touch the seat of a newer
        // phone.
        auto phone = std::make_shared<PhoneSession>(_server, websocket::stream<beast::tcp_stream>(std::move(_stream)), _server.nextId++);
        phone->Run(std::move(request));
    }

    void Answer(const http::request<http::empty_body>& request, http::status status, const char* type, const std::string& body) {
        // Shared with the write handler, because async_write needs the response to outlive this
        // function.
        auto response = std::make_shared<http::response<http::string_body>>(status, request.version());
        response->set(http::field::content_type, type);
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Referrer-Policy", "no-referrer");
        response->set("Content-Security-Policy",
                      "default-src 'self'; connect-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
        if (request.method() != http::verb::head) response->body() = body;
        // Sets the length header from the body, so it has to follow the line that fills it.
        response->prepare_payload();
        response->keep_alive(false);
        http::async_write(_stream, *response, [self = shared_from_this(), response](beast::error_code, std::size_t) {
            beast::error_code ignored;
            // Ends the sending side once the response is out; the socket itself closes when the
            // handler releases the session.
            self->_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        });
    }

    PhoneServer::Impl& _server;
    beast::tcp_stream _stream;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::empty_body>> _parser;
    bool _upgraded = false;
};

void PhoneServer::Impl::Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            // An aborted accept means that the acceptor was closed, and asking again would be
            // pointless. Other errors concern one connection, so listening goes on.
            if (ec != net::error::operation_aborted) Accept();
            return;
        }
        // Over the limit the socket is closed without an HTTP answer, so no session is created for
        // it.
        if (openSockets >= config.maxConnections) {
            ++stats.refusedBusy;
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            std::make_shared<HttpSession>(*this, std::move(socket))->Run();
        }
        Accept();
    });
}

// A session in the middle of a write only marks its state as dirty and sends it afterwards, so one
// slow phone does not delay the rest.
void PhoneServer::Impl::Broadcast() {
    for (auto& [id, weak] : phones)
        if (auto phone = weak.lock()) phone->StateChanged();
}

// An Impl exists even before Start, so the getters need no null check.
PhoneServer::PhoneServer() : _impl(std::make_unique<Impl>(*this)) {}

PhoneServer::~PhoneServer() { Stop(); }

bool PhoneServer::Start(const PhoneServerConfig& config, std::string& error) {
    Stop();
    // Stop does nothing when the server is not running, so this also clears what a failed Start
    // left behind.
    _impl = std::make_unique<Impl>(*this);
    Impl& s = *_impl;
    s.config = config;
    if (s.config.pairingCode.empty()) s.config.pairingCode = RandomCode(8);
    s.room = PhoneRoom(config.graceSeconds);
    // Pages are read before the port is opened, so a missing file fails without ever listening.
    for (const PageFile& f : PAGE_FILES) {
        std::optional<std::string> text = services::ServiceSaveData::ReadFileText(config.pageFolder + "/" + f.file);
        if (!text) {
            error = "cannot read the controller page " + config.pageFolder + "/" + f.file;
            return false;
        }
        s.pages[f.target] = std::move(*text);
    }
    beast::error_code ec;
    const net::ip::address address = net::ip::make_address(config.bindAddress, ec);
    // The wildcard address is refused, because it would listen on every network interface.
    if (ec || address.is_unspecified()) {
        error = "cannot listen on '" + config.bindAddress + "'";
        return false;
    }
    const tcp::endpoint endpoint(address, config.port);
    s.acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if the ones before it worked, so ec keeps the first failure. Address
    // reuse has to be set before bind to have an effect.
    if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(endpoint, ec);
    if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + config.bindAddress + ":" + std::to_string(config.port) + ": " + ec.message();
        beast::error_code ignored;
        s.acceptor.close(ignored);
        return false;
    }
    s.running = true;
    s.Accept();
    return true;
}

void PhoneServer::Stop() {
    if (!_impl || !_impl->running) return;
    Impl& s = *_impl;
    s.running = false;
    // Set before anything is closed, since dying sessions would otherwise broadcast and change the
    // map being walked below.
    s.stopping = true;
    beast::error_code ignored;
    s.acceptor.close(ignored);
    for (auto& [id, weak] : s.phones)
        if (auto phone = weak.lock()) phone->Close();
    s.io.stop();
    // Counters, pairing code, seats and the published view go with the old Impl, so a later Start
    // begins empty.
    _impl = std::make_unique<Impl>(*this);  // the old context drops every pending piece of work
}

bool PhoneServer::Running() const { return _impl->running; }

std::uint16_t PhoneServer::Port() const {
    beast::error_code ec;
    // Asks the socket and not the config, so port 0 gives the port really chosen; a closed
    // acceptor gives 0.
    const auto endpoint = _impl->acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

const std::string& PhoneServer::PairingCode() const { return _impl->config.pairingCode; }

std::string PhoneServer::Address() const {
    return "http://" + _impl->config.bindAddress + ":" + std::to_string(Port()) + "/?code=" + PairingCode();
}

int PhoneServer::Poll(int maxHandlers) {
    Impl& s = *_impl;
    if (!s.running) return 0;
    int ran = 0;
    while (ran < maxHandlers && s.io.poll_one() > 0) ++ran;
    // A context that ran out of work stays stopped, and poll_one would do nothing until it is
    // restarted.
    if (s.io.stopped()) s.io.restart();
    // Runs after the handlers, so a reclaim handled in this call keeps its seat even if the grace
    // period has just ended.
    if (s.room.Tick(s.Now())) s.Broadcast();
    return ran;
}

void PhoneServer::Publish(const PhoneView& view) {
    // Callers may publish every frame; an equal view sends nothing.
    if (view == _impl->view) return;
    _impl->view = view;
    _impl->Broadcast();
}

// The reference dies with the Impl, so it must not be kept across Start or Stop.
const PhoneRoom& PhoneServer::Room() const { return _impl->room; }

const PhoneServerStats& PhoneServer::Stats() const { return _impl->stats; }

double PhoneServer::Now() const { return _impl->Now(); }

}  // namespace org::quorvel::framework::phones
