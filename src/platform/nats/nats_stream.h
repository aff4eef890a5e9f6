// The shared stream over NATS JetStream (the cnats client): one stream on a server or a
// cluster, created when missing, written with message ids so that a message sent again
// after a reconnect is stored once, and read from the start by an ordered consumer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/nats/nats_settings.h"
#include "platform/shared_stream.h"

struct __natsConnection;
struct __jsCtx;
struct __natsSubscription;
struct __natsMsg;

namespace qx0z {

class NatsStream final : public SharedStream {
public:
    // `wake` is called from the stream's threads whenever there is news to take.
    NatsStream(NatsStreamSettings settings, std::function<void()> wake);
    ~NatsStream() override;
    NatsStream(const NatsStream&) = delete;
    NatsStream& operator=(const NatsStream&) = delete;

    void send(StreamMessage message) override;
    std::vector<StreamNews> takeNews() override;

    // The client library's own threads and memory, released once at the end of the
    // process, after every NatsStream is gone.
    static void closeLibrary();

private:
    void run();
    bool connect();
    bool setUpStream();
    bool subscribe();
    // False when the stream did not take a message: it is tried again after a rest.
    bool publishWaiting();
    void checkStream();
    void dropConnection();
    void post(StreamNews news);
    void postLink(int servers, StreamProblem problem, std::uint64_t lastSequence = 0);
    // Waits on the worker until `ms` pass, a message is queued, or the end.
    void pause(int ms);
    // Waits `ms` or until the end, whatever is queued.
    void rest(int ms);

    static void onMessage(__natsConnection*, __natsSubscription*, __natsMsg* msg, void* closure);
    static void onDisconnected(__natsConnection*, void* closure);
    static void onReconnected(__natsConnection*, void* closure);
    static void onClosed(__natsConnection*, void* closure);

    const NatsStreamSettings settings_;
    const std::function<void()> wake_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<StreamMessage> toSend_;
    std::vector<StreamNews> news_;
    bool stopping_ = false;
    bool closed_ = false;  // the library has called back its last for the connection

    // The worker's own.
    __natsConnection* connection_ = nullptr;
    __jsCtx* jetStream_ = nullptr;
    __natsSubscription* subscription_ = nullptr;
    int lastServers_ = -1;
    StreamProblem lastProblem_ = StreamProblem::none;
    std::uint64_t checkedSequence_ = 0;
    int stalledChecks_ = 0;
    int failedChecks_ = 0;  // stream checks failed in a row while connected

    std::atomic<bool> connected_{false};
    // The last stream sequence delivered; the subscription resumes behind it.
    std::atomic<std::uint64_t> lastSequence_{0};
    std::thread worker_;
};

}  // namespace qx0z
