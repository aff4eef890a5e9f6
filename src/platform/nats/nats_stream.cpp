// The NATS JetStream face of the shared stream. One worker thread connects, makes sure the
// stream is there, subscribes and sends; the client library's own thread hands over what
// arrives. Nothing here ever shows a server's error text: it may carry the URL, and the
// URL may carry a secret.
#include "platform/nats/nats_stream.h"

#include <nats/nats.h>

#include <chrono>
#include <utility>

namespace qx0z {

namespace {

constexpr int reconnectWaitMs = 250;
constexpr int connectTimeoutMs = 1000;
constexpr int pingIntervalMs = 1000;
constexpr int publishWaitMs = 2000;
constexpr int retryMs = 500;
constexpr int checkEveryMs = 1000;
// Checks in a row with messages on the stream and none arriving before the reading is
// started again from where it stopped.
constexpr int stalledChecksBeforeResubscribe = 3;
// Failed checks in a row, the connection up all along, before the reading is started again
// and then before the connection itself is dropped for another server: after a server of a
// cluster dies, the one the client moved to can stay unable to answer for the stream.
constexpr int failedChecksBeforeResubscribe = 5;
constexpr int failedChecksBeforeReconnect = 10;
constexpr int maxReplicas = 3;
constexpr int closeWaitMs = 2000;

StreamProblem problemOf(natsStatus s) {
    switch (s) {
    case NATS_CONNECTION_AUTH_FAILED: return StreamProblem::notAuthorized;
    case NATS_SSL_ERROR: return StreamProblem::tlsFailed;
    default: return StreamProblem::noServer;
    }
}

}  // namespace

NatsStream::NatsStream(NatsStreamSettings settings, std::function<void()> wake)
    : settings_(std::move(settings)), wake_(std::move(wake)) {
    worker_ = std::thread([this] { run(); });
}

NatsStream::~NatsStream() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void NatsStream::closeLibrary() { nats_CloseAndWait(2000); }

void NatsStream::send(StreamMessage message) {
    {
        std::lock_guard lock(mutex_);
        toSend_.push_back(std::move(message));
    }
    changed_.notify_all();
}

std::vector<StreamNews> NatsStream::takeNews() {
    std::lock_guard lock(mutex_);
    return std::exchange(news_, {});
}

void NatsStream::post(StreamNews news) {
    {
        std::lock_guard lock(mutex_);
        news_.push_back(std::move(news));
    }
    wake_();
}

void NatsStream::postLink(int servers, StreamProblem problem, std::uint64_t lastSequence) {
    if (servers == lastServers_ && problem == lastProblem_) return;
    lastServers_ = servers;
    lastProblem_ = problem;
    StreamNews news;
    news.kind = StreamNews::Kind::link;
    news.servers = servers;
    news.problem = problem;
    news.lastSequence = lastSequence;
    post(std::move(news));
}

void NatsStream::pause(int ms) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(ms),
                      [this] { return stopping_ || (!toSend_.empty() && connected_.load()); });
}

void NatsStream::rest(int ms) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void NatsStream::run() {
    auto nextCheck = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        // A connection the library gave up (refused again on a reconnect) starts afresh.
        if (connection_ != nullptr && natsConnection_IsClosed(connection_)) {
            dropConnection();
            postLink(0, StreamProblem::noServer);
        }
        if (connection_ == nullptr && !connect()) {
            pause(retryMs);
            continue;
        }
        if (subscription_ == nullptr && !(setUpStream() && subscribe())) {
            pause(retryMs);
            continue;
        }
        if (!publishWaiting()) {
            rest(retryMs);
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        if (now >= nextCheck) {
            checkStream();
            nextCheck = now + std::chrono::milliseconds(checkEveryMs);
        }
        pause(connected_ ? checkEveryMs : reconnectWaitMs);
    }
    dropConnection();
}

bool NatsStream::connect() {
    natsOptions* options = nullptr;
    if (natsOptions_Create(&options) != NATS_OK) return false;
    if (StreamProblem problem = setConnectionOptions(options, settings_); problem != StreamProblem::none) {
        natsOptions_Destroy(options);
        postLink(0, problem);
        return false;
    }
    natsOptions_SetTimeout(options, connectTimeoutMs);
    natsOptions_SetPingInterval(options, pingIntervalMs);
    natsOptions_SetMaxPingsOut(options, 2);
    natsOptions_SetMaxReconnect(options, -1);
    natsOptions_SetReconnectWait(options, reconnectWaitMs);
    natsOptions_SetDisconnectedCB(options, onDisconnected, this);
    natsOptions_SetReconnectedCB(options, onReconnected, this);
    natsOptions_SetClosedCB(options, onClosed, this);
    {
        std::lock_guard lock(mutex_);
        closed_ = false;
    }
    natsStatus s = natsConnection_Connect(&connection_, options);
    natsOptions_Destroy(options);
    if (s != NATS_OK) {
        connection_ = nullptr;
        postLink(0, problemOf(s));
        return false;
    }
    connected_ = true;
    if (natsConnection_JetStream(&jetStream_, connection_, nullptr) != NATS_OK) {
        dropConnection();
        postLink(0, StreamProblem::streamUnavailable);
        return false;
    }
    return true;
}

// The stream, made with as many replicas as the cluster has room for, up to three. Only
// a refusal for want of servers steps the count down: a cluster that is still electing
// its leader is asked again later, so that it never gets a stream with fewer copies.
bool NatsStream::setUpStream() {
    jsStreamInfo* info = nullptr;
    jsErrCode error = static_cast<jsErrCode>(0);
    natsStatus s = js_GetStreamInfo(&info, jetStream_, settings_.streamName.c_str(), nullptr, &error);
    if (s == NATS_OK) {
        tightenStream(jetStream_, *info);
        jsStreamInfo_Destroy(info);
        return true;
    }
    if ((s != NATS_NOT_FOUND && error != JSStreamNotFoundErr) || !settings_.createsStream) {
        postLink(0, StreamProblem::streamUnavailable);
        return false;
    }
    for (int replicas = maxReplicas; replicas >= 1; --replicas) {
        jsStreamConfig config;
        const char* subject = nullptr;
        clubStreamConfig(config, settings_, subject, replicas);
        error = static_cast<jsErrCode>(0);
        s = js_AddStream(&info, jetStream_, &config, nullptr, &error);
        if (s == NATS_OK || error == JSStreamNameExistErr) {
            if (s == NATS_OK) jsStreamInfo_Destroy(info);
            return true;
        }
        if (error != JSInsufficientResourcesErr && error != JSStreamReplicasNotSupportedErr) break;
    }
    postLink(0, StreamProblem::streamUnavailable);
    return false;
}

bool NatsStream::subscribe() {
    jsSubOptions options;
    jsSubOptions_Init(&options);
    options.Stream = settings_.streamName.c_str();
    options.Ordered = true;
    std::uint64_t resumeAt = lastSequence_.load() + 1;
    if (resumeAt > 1) {
        options.Config.DeliverPolicy = js_DeliverByStartSequence;
        options.Config.OptStartSeq = resumeAt;
    }
    jsErrCode error = static_cast<jsErrCode>(0);
    natsStatus s = js_Subscribe(&subscription_, jetStream_, settings_.subjects.c_str(), onMessage, this, nullptr,
                                &options, &error);
    if (s != NATS_OK) {
        subscription_ = nullptr;
        postLink(0, StreamProblem::streamUnavailable);
        return false;
    }
    natsSubscription_SetPendingLimits(subscription_, 1 << 20, 1 << 29);
    stalledChecks_ = 0;
    checkStream();
    return true;
}

bool NatsStream::publishWaiting() {
    for (;;) {
        if (!connected_) return true;  // the connection's own buffer would keep it; it waits here instead
        StreamMessage message;
        {
            std::lock_guard lock(mutex_);
            if (toSend_.empty() || stopping_) return true;
            message = toSend_.front();
        }
        jsPubOptions options;
        jsPubOptions_Init(&options);
        options.MsgId = message.id.c_str();
        options.MaxWait = publishWaitMs;
        jsPubAck* ack = nullptr;
        natsStatus s = js_Publish(&ack, jetStream_, message.subject.c_str(), message.payload.data(),
                                  static_cast<int>(message.payload.size()), &options, nullptr);
        if (s != NATS_OK) return false;  // sent again, with the same id, on the next round
        jsPubAck_Destroy(ack);
        {
            std::lock_guard lock(mutex_);
            if (!toSend_.empty() && toSend_.front().id == message.id) toSend_.pop_front();
        }
        StreamNews news;
        news.kind = StreamNews::Kind::acknowledged;
        news.id = message.id;
        post(std::move(news));
    }
}

// How many of the stream's servers are current, and whether the reading has stalled
// (the server that fed it gone): then it starts again behind the last message it gave.
void NatsStream::checkStream() {
    jsStreamInfo* info = nullptr;
    jsOptions options;
    jsOptions_Init(&options);
    options.Wait = connectTimeoutMs;
    if (!connected_ || js_GetStreamInfo(&info, jetStream_, settings_.streamName.c_str(), &options, nullptr) != NATS_OK) {
        postLink(0, connected_ ? StreamProblem::streamUnavailable : StreamProblem::noServer);
        if (!connected_) return;
        ++failedChecks_;
        if (failedChecks_ >= failedChecksBeforeReconnect) {
            failedChecks_ = 0;
            dropConnection();
        } else if (failedChecks_ == failedChecksBeforeResubscribe && subscription_ != nullptr) {
            natsSubscription_Unsubscribe(subscription_);
            natsSubscription_Destroy(subscription_);
            subscription_ = nullptr;
        }
        return;
    }
    failedChecks_ = 0;
    int servers = 1;
    if (info->Cluster != nullptr)
        for (int i = 0; i < info->Cluster->ReplicasLen; ++i)
            if (info->Cluster->Replicas[i]->Current && !info->Cluster->Replicas[i]->Offline) ++servers;
    std::uint64_t streamLast = info->State.LastSeq;
    jsStreamInfo_Destroy(info);
    postLink(servers, StreamProblem::none, streamLast);

    std::uint64_t seen = lastSequence_.load();
    if (seen >= streamLast || seen != checkedSequence_) {
        stalledChecks_ = 0;
    } else if (++stalledChecks_ >= stalledChecksBeforeResubscribe && subscription_ != nullptr) {
        natsSubscription_Unsubscribe(subscription_);
        natsSubscription_Destroy(subscription_);
        subscription_ = nullptr;
        stalledChecks_ = 0;
    }
    checkedSequence_ = seen;
}

void NatsStream::dropConnection() {
    if (subscription_ != nullptr) {
        natsSubscription_Unsubscribe(subscription_);
        natsSubscription_Destroy(subscription_);
        subscription_ = nullptr;
    }
    if (jetStream_ != nullptr) jsCtx_Destroy(jetStream_);
    jetStream_ = nullptr;
    if (connection_ != nullptr) {
        natsConnection_Close(connection_);
        // The library calls back on a thread of its own, the closing last of all: until
        // then a callback may still come for this object.
        {
            std::unique_lock lock(mutex_);
            changed_.wait_for(lock, std::chrono::milliseconds(closeWaitMs), [this] { return closed_; });
        }
        natsConnection_Destroy(connection_);
    }
    connection_ = nullptr;
    connected_ = false;
}

void NatsStream::onMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    auto* self = static_cast<NatsStream*>(closure);
    jsMsgMetaData* meta = nullptr;
    if (natsMsg_GetMetaData(&meta, msg) == NATS_OK) {
        StreamNews news;
        news.kind = StreamNews::Kind::message;
        news.sequence = meta->Sequence.Stream;
        news.pending = meta->NumPending;
        news.subject = natsMsg_GetSubject(msg);
        news.payload.assign(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
        news.storedAt = meta->Timestamp;
        jsMsgMetaData_Destroy(meta);
        if (news.sequence > self->lastSequence_.load()) {
            self->lastSequence_ = news.sequence;
            self->post(std::move(news));
        }
    }
    natsMsg_Destroy(msg);
}

void NatsStream::onDisconnected(natsConnection*, void* closure) {
    auto* self = static_cast<NatsStream*>(closure);
    self->connected_ = false;
    self->changed_.notify_all();
}

void NatsStream::onClosed(natsConnection*, void* closure) {
    auto* self = static_cast<NatsStream*>(closure);
    {
        std::lock_guard lock(self->mutex_);
        self->closed_ = true;
    }
    self->changed_.notify_all();
}

void NatsStream::onReconnected(natsConnection*, void* closure) {
    auto* self = static_cast<NatsStream*>(closure);
    self->connected_ = true;
    self->changed_.notify_all();
}

}  // namespace qx0z
