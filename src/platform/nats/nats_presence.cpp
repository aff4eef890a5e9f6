// The presence bucket on JetStream. One worker connects, finds or makes the bucket, reads
// it from the newest entry of each key on and puts the own key; whatever fails is tried again after a rest that grows. Nothing here shows a
// server's error text: it may carry the URL, and the URL may carry a secret.
#include "platform/nats/nats_presence.h"

#include <nats/nats.h>

#include <algorithm>

#include "log/club_presence.h"
#include "platform/signal_free_thread.h"

namespace qx0z {

namespace {

using std::chrono::milliseconds;

constexpr int connectTimeoutMs = 1000;
constexpr int pingIntervalMs = 10000;
constexpr int requestWaitMs = 1500;
// The servers' sign of life on the reading of the bucket, by which the library finds a
// reading that has stopped.
constexpr std::int64_t watchHeartbeatNs = 20LL * 1000 * 1000 * 1000;
constexpr auto firstRest = milliseconds(250);
constexpr auto restCap = milliseconds(4000);
constexpr auto putRetry = milliseconds(2000);
constexpr int maxReplicas = 3;
constexpr int maxValueBytes = 1024;

// The stream that holds the bucket, by the servers' naming of key-value buckets.
std::string bucketStream() { return "KV_" + std::string(clubPresenceBucket); }

PresenceNews caughtUpNews() {
    PresenceNews news;
    news.kind = PresenceNews::Kind::caughtUp;
    return news;
}

bool connect(natsConnection*& connection, const NatsStreamSettings& settings) {
    natsOptions* options = nullptr;
    if (natsOptions_Create(&options) != NATS_OK) return false;
    bool ok = setConnectionOptions(options, settings) == StreamProblem::none;
    if (ok) {
        natsOptions_SetTimeout(options, connectTimeoutMs);
        natsOptions_SetPingInterval(options, pingIntervalMs);
        natsOptions_SetMaxReconnect(options, -1);
        ok = natsConnection_Connect(&connection, options) == NATS_OK;
    }
    natsOptions_Destroy(options);
    return ok;
}

// The bucket, made when it is missing and the user may make it: on file, so that a server
// restarted keeps it (and the organiser need not make it again), with as many copies as
// the servers give.
bool openBucket(kvStore*& bucket, jsCtx* jetStream, bool mayCreate) {
    const std::string name(clubPresenceBucket);
    if (js_KeyValue(&bucket, jetStream, name.c_str()) == NATS_OK) return true;
    if (!mayCreate) return false;
    for (int replicas = maxReplicas; replicas >= 1; --replicas) {
        kvConfig config;
        kvConfig_Init(&config);
        config.Bucket = name.c_str();
        config.History = 1;
        config.TTL = presenceLifetimeNs;
        config.MaxValueSize = maxValueBytes;
        config.StorageType = js_FileStorage;
        config.Replicas = replicas;
        if (js_CreateKeyValue(&bucket, jetStream, &config) == NATS_OK) return true;
        // Made meanwhile by another station.
        if (js_KeyValue(&bucket, jetStream, name.c_str()) == NATS_OK) return true;
    }
    return false;
}

}  // namespace

NatsPresence::NatsPresence(NatsStreamSettings settings, std::string key, std::function<void()> wake)
    : settings_(std::move(settings)), key_(std::move(key)), wake_(std::move(wake)) {
    worker_ = signalFreeThread([this] { run(); });
}

NatsPresence::~NatsPresence() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void NatsPresence::put(std::string value) {
    {
        std::lock_guard lock(mutex_);
        toPut_ = std::move(value);
    }
    changed_.notify_all();
}

std::vector<PresenceNews> NatsPresence::takeNews() {
    std::lock_guard lock(mutex_);
    return std::exchange(news_, {});
}

bool NatsPresence::waitUntilCaughtUp(Clock::time_point until) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, until, [this] { return caughtUp_; });
}

void NatsPresence::post(PresenceNews news) {
    {
        std::lock_guard lock(mutex_);
        if (news.kind == PresenceNews::Kind::caughtUp) caughtUp_ = true;
        news_.push_back(std::move(news));
    }
    changed_.notify_all();
    wake_();
}

bool NatsPresence::setUp() {
    if (!connect(connection_, settings_)) return false;
    jsOptions options;
    jsOptions_Init(&options);
    options.Wait = requestWaitMs;
    if (natsConnection_JetStream(&jetStream_, connection_, &options) != NATS_OK) return false;
    if (!openBucket(bucket_, jetStream_, settings_.createsStream)) return false;
    // The bucket's stream read directly, named, the newest entry of each key first: the
    // library's own watch would ask the servers for the names of all their streams, which
    // a station of the club's server may not.
    const std::string stream = bucketStream();
    jsStreamInfo* info = nullptr;
    jsErrCode error = static_cast<jsErrCode>(0);
    if (js_GetStreamInfo(&info, jetStream_, stream.c_str(), nullptr, &error) != NATS_OK) return false;
    const bool empty = info->State.Msgs == 0;
    {
        // What the bucket held before this reading comes with it, or had expired already.
        std::lock_guard lock(mutex_);
        seenSequence_ = std::max(seenSequence_, info->State.LastSeq);
    }
    jsStreamInfo_Destroy(info);
    jsSubOptions subOptions;
    jsSubOptions_Init(&subOptions);
    subOptions.Stream = stream.c_str();
    subOptions.Ordered = true;
    subOptions.Config.DeliverPolicy = js_DeliverLastPerSubject;
    subOptions.Config.Heartbeat = watchHeartbeatNs;
    const std::string subjects = "$KV." + std::string(clubPresenceBucket) + ".>";
    if (js_Subscribe(&subscription_, jetStream_, subjects.c_str(), onEntry, this, nullptr, &subOptions, &error) !=
        NATS_OK) {
        subscription_ = nullptr;
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        deliveryDone_ = false;
    }
    if (natsSubscription_SetOnCompleteCB(subscription_, onComplete, this) != NATS_OK) {
        // Closed already: its handler may still run, so it is left to the library.
        subscription_ = nullptr;
        return false;
    }
    if (empty) post(caughtUpNews());
    return true;
}

void NatsPresence::onComplete(void* closure) {
    auto* self = static_cast<NatsPresence*>(closure);
    {
        std::lock_guard lock(self->mutex_);
        self->deliveryDone_ = true;
    }
    self->changed_.notify_all();
}

void NatsPresence::onEntry(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    auto* self = static_cast<NatsPresence*>(closure);
    jsMsgMetaData* meta = nullptr;
    const std::string prefix = "$KV." + std::string(clubPresenceBucket) + ".";
    std::string_view subject = natsMsg_GetSubject(msg);
    if (natsMsg_GetMetaData(&meta, msg) == NATS_OK && subject.substr(0, prefix.size()) == prefix) {
        PresenceNews news;
        news.key = std::string(subject.substr(prefix.size()));
        const char* operation = nullptr;
        news.removed = natsMsgHeader_Get(msg, "KV-Operation", &operation) == NATS_OK && operation != nullptr;
        if (!news.removed)
            news.value.assign(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
        news.createdNs = meta->Timestamp;
        const bool last = meta->NumPending == 0;
        const std::uint64_t sequence = meta->Sequence.Stream;
        jsMsgMetaData_Destroy(meta);
        bool first = false;
        {
            std::lock_guard lock(self->mutex_);
            first = !self->caughtUp_;
            self->seenSequence_ = std::max(self->seenSequence_, sequence);
        }
        self->post(std::move(news));
        if (last && first) self->post(caughtUpNews());
    } else if (meta != nullptr) {
        jsMsgMetaData_Destroy(meta);
    }
    natsMsg_Destroy(msg);
}

// The reading can stall for good: the library resets it when its server goes, and one it
// fails to make again (the servers without quorum) it may not try again; meanwhile every
// other station looks gone. False when the bucket holds entries the reading has not given,
// and it gave none since the last check.
bool NatsPresence::readingFlows() {
    const std::string stream = bucketStream();
    jsStreamInfo* info = nullptr;
    jsErrCode error = static_cast<jsErrCode>(0);
    // A server that cannot tell says nothing of the reading.
    if (js_GetStreamInfo(&info, jetStream_, stream.c_str(), nullptr, &error) != NATS_OK) return true;
    const std::uint64_t last = info->State.LastSeq;
    jsStreamInfo_Destroy(info);
    std::uint64_t seen = 0;
    {
        std::lock_guard lock(mutex_);
        seen = seenSequence_;
    }
    const bool flows = seen >= last || seen != checkedSequence_;
    checkedSequence_ = seen;
    return flows;
}

bool NatsPresence::ownEntryCameBack(std::uint64_t revision) {
    std::lock_guard lock(mutex_);
    return seenSequence_ >= revision;
}

void NatsPresence::tearDown() {
    if (subscription_ != nullptr) {
        // Its memory, and this object, go only once its handler has returned for the last time.
        natsSubscription_Unsubscribe(subscription_);
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return deliveryDone_; });
        }
        natsSubscription_Destroy(subscription_);
    }
    subscription_ = nullptr;
    if (bucket_ != nullptr) kvStore_Destroy(bucket_);
    bucket_ = nullptr;
    if (jetStream_ != nullptr) jsCtx_Destroy(jetStream_);
    jetStream_ = nullptr;
    if (connection_ != nullptr) {
        natsConnection_Close(connection_);
        natsConnection_Destroy(connection_);
    }
    connection_ = nullptr;
}

void NatsPresence::run() {
    auto rest = firstRest;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        if (!setUp()) {
            tearDown();
            std::unique_lock lock(mutex_);
            if (changed_.wait_for(lock, rest, [this] { return stopping_; })) break;
            rest = std::min(rest * 2, restCap);
            continue;
        }
        rest = firstRest;
        checkedSequence_ = 0;
        auto refreshAt = Clock::now() + std::chrono::nanoseconds(presenceRefreshNs);
        bool retrying = false;
        Clock::time_point retryAt{};
        // The own entry put last, which the reading gives back unless it has stalled.
        std::uint64_t echoRevision = 0;
        for (;;) {
            std::optional<std::string> value;
            bool refresh = false;
            {
                std::unique_lock lock(mutex_);
                auto until = retrying ? std::min(refreshAt, retryAt) : refreshAt;
                changed_.wait_until(lock, until, [&] {
                    return stopping_ || (toPut_ && !key_.empty() && !retrying) || Clock::now() >= until;
                });
                if (stopping_) break;
                if (!key_.empty() && toPut_ && (!retrying || Clock::now() >= retryAt)) {
                    value = std::move(toPut_);
                    toPut_.reset();
                }
                refresh = Clock::now() >= refreshAt;
            }
            if (refresh) {
                refreshAt = Clock::now() + std::chrono::nanoseconds(presenceRefreshNs);
                PresenceNews news;
                news.kind = PresenceNews::Kind::refresh;
                post(std::move(news));
                // Checked when the worker wakes anyway: a station's own entry put 15 s ago
                // has come back unless the reading stalled; a reader asks the bucket.
                if (key_.empty() ? !readingFlows() : !ownEntryCameBack(echoRevision)) {
                    std::lock_guard lock(mutex_);
                    if (value && !toPut_) toPut_ = std::move(value);
                    break;
                }
                echoRevision = 0;
            }
            if (!value) continue;
            std::uint64_t revision = 0;
            if (kvStore_Put(&revision, bucket_, key_.c_str(), value->data(), static_cast<int>(value->size())) ==
                NATS_OK) {
                retrying = false;
                refreshAt = Clock::now() + std::chrono::nanoseconds(presenceRefreshNs);
                echoRevision = revision;
            } else {
                // Tried again in a while, unless a newer one comes meanwhile.
                retrying = true;
                retryAt = Clock::now() + putRetry;
                std::lock_guard lock(mutex_);
                if (!toPut_) toPut_ = std::move(value);
            }
        }
        tearDown();
    }
    tearDown();
}

}  // namespace qx0z
