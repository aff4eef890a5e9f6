// The read-only web server over cpp-httplib. Each event stream holds one of the library's
// pool threads for as long as its page listens; the pool is sized for the most listeners
// allowed and a few more for the files, and a listener over the limit is told to come back.
#include "platform/web/event_page_server.h"

#include <httplib.h>
#include <netdb.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/signal_free_thread.h"

namespace qx0z {

namespace {

// Pool threads beyond the listeners, for the page's files and the refusals.
constexpr int threadsForFiles = 16;
// An idle event stream sends a comment this often: a page that has gone is noticed, and its
// thread freed, at the latest then.
constexpr auto keepAliveEvery = std::chrono::seconds(15);
// How long a page waits before it tries again once its event stream ends.
constexpr std::string_view retryLine = "retry: 1000\n\n";
constexpr std::string_view keepAliveLine = ":\n\n";
constexpr std::size_t requestBodyLimit = 4096;

// The library takes a path as a regular expression: a path's own "." matches only a dot.
std::string regexLiteral(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (std::strchr(R"(\^$.|?*+()[]{})", c) != nullptr) out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

struct EventPageServer::Impl {
    EventPageSettings settings;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> listeners{0};

    std::mutex mutex;
    std::condition_variable changed;
    std::shared_ptr<const std::string> event;  // the newest state as its event
    std::uint64_t version = 0;
    bool stopping = false;

    void serveEvents(httplib::Response& res);
};

void EventPageServer::Impl::serveEvents(httplib::Response& res) {
    if (listeners.fetch_add(1) >= settings.maxListeners) {
        listeners.fetch_sub(1);
        res.status = 503;
        res.set_header("Retry-After", "5");
        return;
    }
    struct Listener {
        std::uint64_t sent = 0;
        bool greeted = false;
    };
    auto listener = std::make_shared<Listener>();
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, listener](std::size_t, httplib::DataSink& sink) {
            if (!listener->greeted) {
                listener->greeted = true;
                if (!sink.write(retryLine.data(), retryLine.size())) return false;
            }
            std::shared_ptr<const std::string> next;
            {
                std::unique_lock lock(mutex);
                changed.wait_for(lock, keepAliveEvery, [&] { return stopping || version > listener->sent; });
                if (stopping) return false;
                if (version > listener->sent) {
                    next = event;
                    listener->sent = version;  // whatever came between is never sent
                }
            }
            if (next) return sink.write(next->data(), next->size());
            return sink.write(keepAliveLine.data(), keepAliveLine.size());
        },
        [this](bool) { listeners.fetch_sub(1); });
}

EventPageServer::EventPageServer(EventPageSettings settings) : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    impl.settings = std::move(settings);
    httplib::Server& server = impl.server;
    const int threads = impl.settings.maxListeners + threadsForFiles;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // The address may be taken again at once after a restart, but never shared with a
    // second server that is still running.
    server.set_socket_options([](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(requestBodyLimit);
    server.set_default_headers({
        {"Content-Security-Policy", impl.settings.contentSecurityPolicy},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        {"X-Frame-Options", "DENY"},
        {"Cache-Control", "no-cache"},
    });
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "GET" || req.method == "HEAD") return httplib::Server::HandlerResponse::Unhandled;
        res.status = 405;
        res.set_header("Allow", "GET, HEAD");
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) res.set_content(std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
    });
    for (const WebFile& file : impl.settings.files) {
        server.Get(regexLiteral(file.path), [&file](const httplib::Request&, httplib::Response& res) {
            res.set_content(file.body.data(), file.body.size(), file.contentType.c_str());
        });
    }
    server.Get(impl.settings.eventsPath,
               [&impl](const httplib::Request&, httplib::Response& res) { impl.serveEvents(res); });

    // The library says only that it failed: a name that does not resolve is told apart here.
    addrinfo hints{}, *found = nullptr;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    if (int error = ::getaddrinfo(impl.settings.address.c_str(), nullptr, &hints, &found); error != 0)
        throw WebListenError(::gai_strerror(error));
    ::freeaddrinfo(found);
    errno = 0;
    if (impl.settings.port == 0) {
        impl.port = server.bind_to_any_port(impl.settings.address);
        if (impl.port <= 0) impl.port = 0;
    } else if (server.bind_to_port(impl.settings.address, impl.settings.port)) {
        impl.port = impl.settings.port;
    }
    if (impl.port == 0) {
        int error = errno;
        throw WebListenError(error != 0 ? std::strerror(error) : "the address cannot be listened on");
    }
    impl.thread = signalFreeThread([&server] { server.listen_after_bind(); });
    // A stop before the listening has begun would be missed by it.
    for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

EventPageServer::~EventPageServer() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

int EventPageServer::port() const { return impl_->port; }

void EventPageServer::publish(std::string state) {
    auto event = std::make_shared<const std::string>("data: " + state + "\n\n");
    {
        std::lock_guard lock(impl_->mutex);
        impl_->event = std::move(event);
        ++impl_->version;
    }
    impl_->changed.notify_all();
}

int EventPageServer::listeners() const { return impl_->listeners.load(); }

}  // namespace qx0z
