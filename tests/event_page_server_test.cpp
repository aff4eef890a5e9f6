// The read-only web server on a loopback port: its files with their policy, refusals of
// every other method and path, and event streams that hand each listener the newest
// state, a stalled listener included, without the publisher ever waiting for one.
#include "platform/web/event_page_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace qx0z {
namespace {

constexpr std::string_view page = "<!doctype html><p>board</p>";
constexpr std::string_view style = "p { color: red; }";
constexpr const char* policy = "default-src 'none'; script-src 'self'";

EventPageSettings settings(int maxListeners = 8) {
    return EventPageSettings{
        "127.0.0.1", 0,      {{"/", "text/html; charset=utf-8", page}, {"/board.css", "text/css", style}},
        "/events",   policy, maxListeners};
}

// An event stream read through a bare socket, so that a test can also leave it unread.
class Listener {
public:
    explicit Listener(int port, int receiveBuffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        std::string request = "GET /events HTTP/1.1\r\nHost: board\r\n\r\n";
        EXPECT_EQ(::write(fd_, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    }
    ~Listener() { ::close(fd_); }

    // Reads until `text` has come (true) or nothing more comes for `quiet`.
    bool readUntil(std::string_view text, std::chrono::milliseconds quiet = std::chrono::milliseconds(5000)) {
        while (received_.find(text) == std::string::npos) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(quiet.count())) <= 0) return false;
            char buffer[1 << 16];
            ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return false;
            received_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    const std::string& received() const { return received_; }

    // The states "S<number>" that arrived, in order.
    std::vector<int> states() const {
        std::vector<int> numbers;
        for (std::size_t at = received_.find("data: S"); at != std::string::npos;
             at = received_.find("data: S", at + 1))
            numbers.push_back(std::stoi(received_.substr(at + 7, 8)));
        return numbers;
    }

private:
    int fd_ = -1;
    std::string received_;
};

std::string state(int number, std::size_t size = 16) {
    std::string text = "S" + std::to_string(number) + " ";
    text.resize(size, '.');
    return text;
}

TEST(EventPageServer, ServesItsFilesAndRefusesEverythingElse) {
    EventPageServer server(settings());
    httplib::Client client("127.0.0.1", server.port());
    auto home = client.Get("/");
    ASSERT_TRUE(home);
    EXPECT_EQ(home->status, 200);
    EXPECT_EQ(home->body, page);
    EXPECT_EQ(home->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(home->get_header_value("Content-Security-Policy"), policy);
    EXPECT_EQ(home->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(client.Get("/board.css")->body, style);

    // A path's dot is a dot, and nothing but the files given is there.
    for (const char* path : {"/boardXcss", "/board.css/", "/index.html", "/../board.css", "/events/more"}) {
        SCOPED_TRACE(path);
        auto missing = client.Get(path);
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->status, 404);
        EXPECT_EQ(missing->get_header_value("Content-Security-Policy"), policy);
    }
    std::vector<httplib::Result> changes;
    changes.push_back(client.Post("/", "x=1", "application/x-www-form-urlencoded"));
    changes.push_back(client.Put("/board.css", "p {}", "text/css"));
    changes.push_back(client.Delete("/events"));
    changes.push_back(client.Patch("/", "{}", "application/json"));
    changes.push_back(client.Options("/"));
    for (const auto& refused : changes) {
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 405);
        EXPECT_EQ(refused->get_header_value("Allow"), "GET, HEAD");
    }
}

TEST(EventPageServer, EveryListenerGetsTheNewestStateAndTheLimitHolds) {
    EventPageServer server(settings(2));
    server.publish(state(1));
    Listener first(server.port()), second(server.port());
    EXPECT_TRUE(first.readUntil("data: S1 "));
    EXPECT_TRUE(second.readUntil("data: S1 "));
    EXPECT_NE(first.received().find("Content-Type: text/event-stream"), std::string::npos);
    server.publish(state(2));
    EXPECT_TRUE(first.readUntil("data: S2 "));
    EXPECT_TRUE(second.readUntil("data: S2 "));
    EXPECT_EQ(server.listeners(), 2);

    Listener third(server.port());  // one more than the limit: told to come back
    EXPECT_TRUE(third.readUntil("\r\n\r\n"));
    EXPECT_EQ(third.received().rfind("HTTP/1.1 503", 0), 0u) << third.received();
}

// A listener that reads nothing: the publisher goes on, and once the listener reads again
// it is sent the newest state next, not every state it missed.
TEST(EventPageServer, AStalledListenerHoldsNothingUpAndGetsNoBacklog) {
    constexpr int states = 100;
    constexpr std::size_t large = 1 << 20;
    EventPageServer server(settings());
    server.publish(state(0, large));
    Listener stalled(server.port(), 4096);
    ASSERT_TRUE(stalled.readUntil("\r\n\r\n"));  // the stream has begun; from now on it is not read

    auto publishing = std::async(std::launch::async, [&] {
        for (int i = 1; i < states; ++i) server.publish(state(i, large));
    });
    // Not a speed target: a publisher that waited for the stalled listener would never end.
    ASSERT_EQ(publishing.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    Listener fresh(server.port());
    EXPECT_TRUE(fresh.readUntil("data: S99 "));

    ASSERT_TRUE(stalled.readUntil("data: S99 ", std::chrono::milliseconds(10000)));
    std::vector<int> got = stalled.states();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), states - 1);
    EXPECT_LT(got.size(), 10u) << "a backlog of " << got.size() << " states";
    for (std::size_t i = 1; i < got.size(); ++i) EXPECT_LT(got[i - 1], got[i]);
}

TEST(EventPageServer, AnAddressInUseIsRefusedWithItsReason) {
    EventPageServer first(settings());
    EventPageSettings same = settings();
    same.port = first.port();
    try {
        EventPageServer second(same);
        ADD_FAILURE() << "a second server listens on port " << same.port;
    } catch (const WebListenError& failure) {
        EXPECT_NE(std::string(failure.what()).find("in use"), std::string::npos) << failure.what();
    }
}

}  // namespace
}  // namespace qx0z
