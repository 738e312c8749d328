/*
 * Runs a real PhoneServer on the loopback interface and talks to it with TestPhone clients, plain
 * HTTP requests and raw sockets. The server has to be polled to make progress, so blocking client
 * calls are wrapped in WhilePolling, and effects that arrive later are awaited with PollUntil.
 * Each test also calls ExpectGamePlaysOn, which shows that the trouble one phone causes does not
 * cost another its input.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <httplib.h>

#include "framework/assets/AssetPaths.h"
#include "support/TestPhone.h"

using namespace org::quorvel::framework::phones;
using test_phone::PollUntil;
using test_phone::TestPhone;
using test_phone::WhilePolling;

namespace {

// A server on 127.0.0.1 with a short grace period, and one well-behaved phone on player1 whose
// input must keep arriving whatever the other phones do: the game goes on through all of it.
struct PhoneServerTest : ::testing::Test {
    PhoneServer server;
    std::unique_ptr<TestPhone> good;

    // The 0.4 second grace period lets the expiry tests finish quickly, and the rate of 100
    // messages a second with a burst of 20 sets the numbers the flood test relies on. The port is
    // read from server.Port() once Start has succeeded.
    void SetUp() override {
        PhoneServerConfig config;
        config.bindAddress = "127.0.0.1";
        config.pageFolder = org::quorvel::framework::AssetPath("phones");
        config.pairingCode = "RIGHT234";
        config.graceSeconds = 0.4;
        config.messagesPerSecond = 100;
        config.messageBurst = 20;
        std::string error;
        ASSERT_TRUE(server.Start(config, error)) << error;
        good = std::make_unique<TestPhone>(server);
        ASSERT_EQ(good->Connect("RIGHT234"), 101);
        ASSERT_EQ(good->Claim("player1").size(), 24u);
    }

    // The result of Find is dereferenced unchecked, so the id must be one of the room's seats.
    const PhoneRoom::Seat& Seat(const char* id) { return *server.Room().Find(id); }

    // The good phone still steers its seat.
    void ExpectGamePlaysOn() {
        // The value alternates between 0.75 and 0.25, so input left over from the last call cannot
        // pass for the new one. Both are exact in binary and survive std::to_string, which is why
        // the seat's value can be compared with ==.
        static float x = 0.0f;
        x = x > 0.5f ? 0.25f : 0.75f;
        ASSERT_TRUE(good->Send(R"({"t":"in","x":)" + std::to_string(x) + R"(,"y":0,"p":false})"));
        EXPECT_TRUE(PollUntil(server, [&] { return Seat("player1").input.x == x; })) << "the good phone's input was lost";
    }

    // Gives the status and body, or status 0 when no answer came, so a timeout shows up as a wrong
    // status in the caller's check.
    std::pair<int, std::string> Get(const std::string& path) {
        return WhilePolling(server, [&] {
            httplib::Client client("127.0.0.1", server.Port());
            client.set_connection_timeout(2);
            client.set_read_timeout(2);
            auto r = client.Get(path);
            return r ? std::make_pair(r->status, r->body) : std::make_pair(0, std::string());
        });
    }
};

TEST_F(PhoneServerTest, ServesOnlyThePageFiles) {
    const auto page = Get("/?code=RIGHT234");
    EXPECT_EQ(page.first, 200);
    EXPECT_NE(page.second.find("phone.js"), std::string::npos);
    EXPECT_EQ(Get("/phone.js").first, 200);
    EXPECT_EQ(Get("/phone.css").first, 200);
    // Besides attempts to leave the page folder, the list holds /ws asked for as a plain page,
    // without the upgrade headers.
    for (const char* path : {"/index.htm", "/../CMakeLists.txt", "/%2e%2e/%2e%2e/etc/passwd", "/phones/phone.js", "/ws"})
        EXPECT_EQ(Get(path).first, 404) << path;
    ExpectGamePlaysOn();
}

TEST_F(PhoneServerTest, ClaimsReleasesAndReclaimsByToken) {
    TestPhone phone(server);
    ASSERT_EQ(phone.Connect("RIGHT234"), 101);
    // Claim gives the token when the seat is granted and the reason when it is refused, so a
    // length of 24 stands for success in these tests.
    EXPECT_EQ(phone.Claim("player1"), "taken");
    const std::string token = phone.Claim("player2");
    ASSERT_EQ(token.size(), 24u);
    ASSERT_TRUE(phone.Send(R"({"t":"in","x":0,"y":1,"p":false})"));
    EXPECT_TRUE(PollUntil(server, [&] { return Seat("player2").input.y == 1.0f; }));
    // Its network drops: the seat lets go and waits; the same token brings it back.
    phone.Drop();
    // A negative connection marks a seat whose phone is gone. It is not Free yet, because the
    // grace period is still running, and the new phone has to send its token before those 0.4
    // seconds are over.
    EXPECT_TRUE(PollUntil(server, [&] { return Seat("player2").connection < 0; }));
    EXPECT_EQ(Seat("player2").input.y, 0.0f);
    EXPECT_FALSE(Seat("player2").Free());
    TestPhone back(server);
    ASSERT_EQ(back.Connect("RIGHT234"), 101);
    ASSERT_TRUE(back.Send(R"({"t":"reclaim","token":")" + token + "\"}"));
    EXPECT_EQ(back.ReadType("claimed").value("seat", ""), "player2");
    EXPECT_TRUE(server.Room().Playing("player2"));
    // Released: free for the next phone at once.
    ASSERT_TRUE(back.Send(R"({"t":"release"})"));
    EXPECT_TRUE(PollUntil(server, [&] { return Seat("player2").Free(); }));
    ExpectGamePlaysOn();
}

TEST_F(PhoneServerTest, ASeatLeftPastTheGracePeriodIsFreeAndItsTokenDead) {
    std::string token;
    {
        // No release is sent: the phone just goes out of scope, so only the end of the grace
        // period can free the seat.
        TestPhone phone(server);
        ASSERT_EQ(phone.Connect("RIGHT234"), 101);
        token = phone.Claim("player3");
        ASSERT_EQ(token.size(), 24u);
    }
    EXPECT_TRUE(PollUntil(server, [&] { return Seat("player3").Free(); }, 3.0));
    TestPhone late(server);
    ASSERT_EQ(late.Connect("RIGHT234"), 101);
    ASSERT_TRUE(late.Send(R"({"t":"reclaim","token":")" + token + "\"}"));
    // Waiting for either answer makes a reclaim that wrongly succeeds fail here, since a claimed
    // message gives an empty reason.
    EXPECT_EQ(late.ReadAny({"claimed", "refused"}).value("why", ""), "bad-token");
    ExpectGamePlaysOn();
}

TEST_F(PhoneServerTest, AFifthPhoneIsRefused) {
    std::vector<std::unique_ptr<TestPhone>> phones;
    for (const char* seat : {"player2", "player3", "player4"}) {
        phones.push_back(std::make_unique<TestPhone>(server));
        ASSERT_EQ(phones.back()->Connect("RIGHT234"), 101);
        ASSERT_EQ(phones.back()->Claim(seat).size(), 24u) << seat;
    }
    TestPhone fifth(server);
    ASSERT_EQ(fifth.Connect("RIGHT234"), 101);  // it may watch
    // Together with the good phone on player1 the room is full, and that is the answer for
    // whichever seat is asked for.
    for (const char* seat : {"player1", "player2", "player3", "player4"}) EXPECT_EQ(fifth.Claim(seat), "full");
    ExpectGamePlaysOn();
}

TEST_F(PhoneServerTest, AWrongPairingCodeIsRefused) {
    for (const char* code : {"WRONG234", "", "RIGHT2345", "right234"}) {
        TestPhone phone(server);
        EXPECT_EQ(phone.Connect(code), -1) << code;
        // TestPhone reports a refused connection only as -1, so the same handshake is sent again
        // as an ordinary HTTP request to see the status code.
        const auto answer = WhilePolling(server, [&] {
            httplib::Client client("127.0.0.1", server.Port());
            client.set_read_timeout(2);
            auto r = client.Get(std::string("/ws?code=") + code, {{"Upgrade", "websocket"}, {"Connection", "Upgrade"},
                                                                   {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                                                                   {"Sec-WebSocket-Version", "13"}});
            return r ? r->status : 0;
        });
        EXPECT_EQ(answer, 403) << code;
    }
    // Four codes, each tried twice, make 8 refusals, and the good phone remains the only one
    // counted as connected.
    EXPECT_EQ(server.Stats().refusedCode, 8);
    EXPECT_EQ(server.Stats().phonesConnected, 1);
    ExpectGamePlaysOn();
}

TEST_F(PhoneServerTest, AMalformedOrOversizedMessageClosesThatPhoneOnly) {
    const std::string cases[] = {
        "{not json",
        R"({"t":"in","x":9,"y":0,"p":false})",
        R"({"t":"claim","seat":"../../etc/passwd"})",
        R"({"t":"release","pad":")" + std::string(4000, 'x') + "\"}",
    };
    for (const std::string& text : cases) {
        TestPhone bad(server);
        ASSERT_EQ(bad.Connect("RIGHT234"), 101);
        // The same seat is claimed in each round, which works only because the round before waited
        // for it to become free. Otherwise the answer would be "taken" and the length check would
        // fail.
        ASSERT_EQ(bad.Claim("player2").size(), 24u);
        ASSERT_TRUE(bad.Send(text));
        EXPECT_TRUE(bad.Closed()) << text.substr(0, 40);
        EXPECT_TRUE(PollUntil(server, [&] { return !server.Room().Playing("player2"); })) << text.substr(0, 40);
        ExpectGamePlaysOn();
        // Its seat waits out the grace period like any dropped phone's.
        EXPECT_TRUE(PollUntil(server, [&] { return Seat("player2").Free(); }, 3.0));
    }
}

TEST_F(PhoneServerTest, AFloodIsRateLimitedAndThenClosed) {
    TestPhone flood(server);
    ASSERT_EQ(flood.Connect("RIGHT234"), 101);
    ASSERT_EQ(flood.Claim("player2").size(), 24u);
    const int sent = WhilePolling(server, [&] {
        int n = 0;
        // Written without waiting: far more than 100 a second.
        for (; n < 3000; ++n)
            if (!flood.Write(R"({"t":"in","x":1,"y":1,"p":true})")) break;
        // The server may close the connection before all 3000 are written, so the count is only
        // known to be above zero.
        return n;
    });
    EXPECT_GT(sent, 0);
    EXPECT_TRUE(flood.Closed());
    EXPECT_EQ(server.Stats().closedForFlood, 1);
    EXPECT_GT(server.Stats().rateLimited, 0);
    // A burst of 20 plus 100 a second allows 200 inputs after 1.8 seconds, so the flood has to be
    // cut off before then.
    EXPECT_LT(server.Stats().inputs, 200);
    ExpectGamePlaysOn();
}

TEST_F(PhoneServerTest, APhoneCutOffMidMessageFreesNothingElse) {
    WhilePolling(server, [&] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(server.Port());
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
            const std::string upgrade =
                "GET /ws?code=RIGHT234 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
            ::send(fd, upgrade.data(), upgrade.size(), MSG_NOSIGNAL);
            // Waiting for the answer to the upgrade means the partial frame goes out on an open
            // websocket, not as part of the handshake.
            char answer[512];
            ::recv(fd, answer, sizeof answer, 0);
            // A masked text frame announcing 40 bytes, of which 5 arrive.
            const unsigned char part[] = {0x81, 0x80 | 40, 1, 2, 3, 4, 'a', 'b', 'c', 'd', 'e'};
            ::send(fd, part, sizeof part, MSG_NOSIGNAL);
        }
        ::close(fd);
        return 0;
    });
    // Half an HTTP request, too.
    WhilePolling(server, [&] {
        // The 16 bytes end inside the protocol name of the request line, so the server is left
        // with a request that will not be completed.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(server.Port());
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) ::send(fd, "GET /phone.js HT", 16, MSG_NOSIGNAL);
        ::close(fd);
        return 0;
    });
    // The two are the good phone and the raw socket whose upgrade went through; the half request
    // must not count as a phone.
    EXPECT_TRUE(PollUntil(server, [&] { return server.Stats().phonesConnected == 2; }));
    ExpectGamePlaysOn();
    EXPECT_TRUE(server.Room().Playing("player1"));
}

}  // namespace
