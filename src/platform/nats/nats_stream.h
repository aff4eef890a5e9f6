// The shared stream over NATS JetStream (the cnats client): one stream on a server or a
// cluster, created when missing, written with message ids so that a message sent again
// after a reconnect is stored once, and read from the start by an ordered consumer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/nats/nats_settings.h"
#include "platform/nats/ordered_hand_over.h"
#include "platform/shared_stream.h"

struct __natsConnection;
struct __natsOptions;
struct __jsCtx;
struct __natsSubscription;
struct __natsMsg;
struct jsPubAck;
struct jsPubAckErr;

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
    bool waitForNews(std::chrono::steady_clock::time_point until) override;
    SubjectReading readSubject(const std::string& subject, std::chrono::milliseconds limit,
                               const std::function<void()>& slow = {}) override;

    // The client library's own threads and memory, released once at the end of the
    // process, after every NatsStream is gone.
    static void closeLibrary();

private:
    using Clock = std::chrono::steady_clock;
    // What the worker is doing; each phase's step says which comes next.
    enum class Phase { connecting, settingUp, reading, cutOff, closed };
    // What the stream itself holds, as a check of it found.
    struct StreamState {
        int servers = 0;
        std::uint64_t lastSequence = 0;
    };
    // A delivery's closure: the library calls back with it until the subscription's end.
    struct Delivery {
        NatsStream* stream;
        std::uint64_t generation;
    };

    void run();
    Phase connect();
    Phase setUp();
    Phase read();
    Phase cutOff();
    bool subscribe();
    void dropSubscription();
    void dropConnection();
    // Hands the messages waiting to the library, up to the bound on what is in flight.
    bool publishWaiting();
    // Hands `message` to the library; false when it would not take it. Under publishing_.
    bool publish(const StreamMessage& message);
    bool checkStream(StreamState& state);
    // Asks for the stream's state, making the stream when it is missing and, `settingUp`,
    // tightening one an earlier version made; false, and why, when it cannot be had now.
    bool streamInfo(StreamState& state, StreamProblem& problem, bool settingUp = false);
    void post(StreamNews news);
    // Tells the link when it changed.
    void postLink(StreamProblem problem);
    // Waits until `until`, or sooner for the end or whatever `wanted` says; false at the end.
    template <class Wanted>
    bool waitUntil(Clock::time_point until, Wanted wanted);
    bool stopping();
    // The next wait after a failure: doubled each time up to `cap`, a random part of it
    // left out so that many stations do not knock at once.
    std::chrono::milliseconds backOff(std::chrono::milliseconds cap);

    static void onMessage(__natsConnection*, __natsSubscription*, __natsMsg* msg, void* closure);
    static void onDeliveryComplete(void* closure);
    static void onPublished(__jsCtx*, __natsMsg* msg, jsPubAck* ack, jsPubAckErr* failure, void* closure);
    static void onDisconnected(__natsConnection*, void* closure);
    static void onReconnected(__natsConnection*, void* closure);
    static void onClosed(__natsConnection*, void* closure);

    const NatsStreamSettings settings_;
    const std::function<void()> wake_;

    // Held by whoever hands a message to the library (the owner's thread in send(), the
    // worker), and by the worker while it makes or drops the connection: never taken by a
    // callback, since a publish may wait for the library's threads.
    std::mutex publishing_;
    // The connection and the stream are set up; changed under both locks, so read under
    // either.
    bool canPublish_ = false;

    // Shared with the library's threads and the owner, under the lock.
    bool streamMissing_ = false;  // the servers said there is none, and this user may not make it
    std::mutex mutex_;
    std::condition_variable changed_;      // for the worker
    std::condition_variable newsArrived_;  // for waitForNews
    std::vector<StreamNews> news_;
    StreamNews link_;  // the last link told
    // Every message given to send() and not yet acknowledged, oldest first; the first
    // `inFlight_` of them are with the library on this connection.
    std::deque<StreamMessage> outstanding_;
    std::size_t inFlight_ = 0;
    bool publishFailed_ = false;          // an acknowledgement failed: publish again from the oldest
    bool acked_ = false;                  // an acknowledgement came since the last failure
    // The newest of the station's own messages the stream stored, and since when one of
    // them waits for the reading to bring it.
    std::uint64_t storedOwn_ = 0;
    std::optional<Clock::time_point> storedOwnSince_;
    Clock::time_point waitingSince_;      // since the oldest in flight waits, or the last ack came
    bool stopping_ = false;
    bool connected_ = false;
    bool reconnected_ = false;            // the library found a server again: read afresh
    bool closed_ = true;                  // the library has called back its last for the connection
    bool deliveryDone_ = true;            // the subscription's message handler will not run again
    OrderedHandOver handOver_;

    // The worker's own.
    __natsConnection* connection_ = nullptr;
    __jsCtx* jetStream_ = nullptr;
    __natsSubscription* subscription_ = nullptr;
    std::unique_ptr<Delivery> delivery_;
    StreamProblem problem_ = StreamProblem::none;
    StreamState stream_;
    bool storing_ = true;
    int failures_ = 0;  // failures in a row, for the back-off
    int failedChecks_ = 0;
    int stalledChecks_ = 0;
    int troubledChecks_ = 0;  // checks in a row that found something wrong
    Clock::time_point watchUntil_{};  // the checks at the closer pace until then
    std::uint64_t checkedSequence_ = 0;
    StreamNews lastLink_;
    bool linkTold_ = false;
    std::minstd_rand jitter_{std::random_device{}()};

    std::thread worker_;
};

}  // namespace qx0z
