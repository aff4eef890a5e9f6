// The presence bucket over a JetStream key-value bucket (the cnats client), on its own
// connection to the club's servers: made when missing by a user who may, watched from its
// first entry on, the own key put when asked and a refresh asked for well before expiry.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/nats/nats_settings.h"
#include "platform/presence_bucket.h"

struct __natsConnection;
struct __jsCtx;
struct __kvStore;
struct __natsSubscription;
struct __natsMsg;

namespace qx0z {

class NatsPresence final : public PresenceBucket {
public:
    // `key` is the own key (empty: a reader that never puts); `wake` is called from the
    // bucket's threads whenever there is news to take.
    NatsPresence(NatsStreamSettings settings, std::string key, std::function<void()> wake);
    ~NatsPresence() override;
    NatsPresence(const NatsPresence&) = delete;
    NatsPresence& operator=(const NatsPresence&) = delete;

    void put(std::string value) override;
    std::vector<PresenceNews> takeNews() override;
    bool waitUntilCaughtUp(std::chrono::steady_clock::time_point until) override;

private:
    using Clock = std::chrono::steady_clock;
    void run();
    bool setUp();
    static void onComplete(void* closure);
    static void onEntry(__natsConnection*, __natsSubscription*, __natsMsg* msg, void* closure);
    bool readingFlows();
    bool ownEntryCameBack(std::uint64_t revision);
    void tearDown();
    void post(PresenceNews news);

    const NatsStreamSettings settings_;
    const std::string key_;
    const std::function<void()> wake_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PresenceNews> news_;
    std::optional<std::string> toPut_;
    bool caughtUp_ = false;
    bool deliveryDone_ = true;  // the reading's handler will not run again
    bool stopping_ = false;
    std::uint64_t seenSequence_ = 0;  // the newest entry the reading gave

    // The worker's own.
    __natsConnection* connection_ = nullptr;
    __jsCtx* jetStream_ = nullptr;
    __kvStore* bucket_ = nullptr;
    __natsSubscription* subscription_ = nullptr;
    std::uint64_t checkedSequence_ = 0;  // seenSequence_ at the last check
    std::thread worker_;
};

}  // namespace qx0z
