// A web server that only serves reads: a few files built into the program, and one stream
// of Server-Sent Events that hands every listening page the newest state. A state replaces
// the one before it, so a page that falls behind (a phone on a weak link) is sent the
// newest state next and never a backlog; publishing never waits for a page. Every
// response carries the given Content-Security-Policy; any method but GET and HEAD is
// refused, and any other path is not found.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qx0z {

struct WebFile {
    std::string path;  // "/", "/board.css", ...
    std::string contentType;
    std::string_view body;  // lives as long as the server
};

struct EventPageSettings {
    std::string address;  // to listen on: "127.0.0.1", "0.0.0.0", "::1"
    int port = 0;         // 0: a free one, told by port()
    std::vector<WebFile> files;
    std::string eventsPath;  // the path of the event stream
    std::string contentSecurityPolicy;
    // Event streams open at once; more are refused until one ends. Each holds a thread.
    int maxListeners = 100;
};

// The address could not be listened on; what() says why, in the system's words.
class WebListenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EventPageServer {
public:
    // Listens at once, on threads of its own that take no signals.
    explicit EventPageServer(EventPageSettings settings);
    ~EventPageServer();  // ends every event stream and stops listening
    EventPageServer(const EventPageServer&) = delete;
    EventPageServer& operator=(const EventPageServer&) = delete;

    int port() const;
    // The newest state, one line of text (no line break): sent next to every listener.
    void publish(std::string state);
    int listeners() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qx0z
