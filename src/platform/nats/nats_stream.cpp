// The NATS JetStream face of the shared stream. One worker thread, a state machine,
// connects, makes sure the stream is there, subscribes and publishes; the client library's
// threads hand over what arrives and what was acknowledged. Every failure is followed by a
// rest that grows, so that a server that cannot serve the stream is not pressed. Nothing
// here ever shows a server's error text: it may carry the URL, and the URL may carry a
// secret.
#include "platform/nats/nats_stream.h"

#include <nats/nats.h>

#include <algorithm>
#include <utility>

#include "platform/signal_free_thread.h"

namespace qx0z {

namespace {

using std::chrono::milliseconds;

constexpr int connectTimeoutMs = 1000;
// A link that died without a word (a cable, a Wi-Fi gone) is noticed within two pings;
// a QSO logged meanwhile says NOT STORED long before that, from its acknowledgement.
// Each ping wakes three of the library's threads, so they are few.
constexpr int pingIntervalMs = 10000;
constexpr int maxPingsOut = 2;
// The server's sign of life on the reading, by which the library finds a reading that
// has stopped; each wakes two of its threads.
constexpr std::int64_t readingHeartbeatNs = 20LL * 1000 * 1000 * 1000;
// JetStream's API answers within milliseconds when it can answer at all.
constexpr int requestWaitMs = 1500;
constexpr int publishWaitMs = 2000;
// At most this many messages with the library at a time, waiting for their
// acknowledgement; the rest wait here.
constexpr std::size_t maxInFlight = 256;
// Messages unacknowledged this long while a server takes them: the stream does not store.
constexpr auto notStoredAfter = milliseconds(3000);
// The stream is looked at this often while all is well (the count of its servers, and
// whether the reading keeps up), and more often while it is not: at first every second,
// then less often the longer the trouble lasts.
constexpr auto checkQuietly = milliseconds(30000);
constexpr auto checkInTrouble = milliseconds(1000);
constexpr int troubleDoublings = 3;
// Checks in a row with messages on the stream and none arriving before the reading is
// started again from where it stopped.
constexpr int stalledChecksBeforeResubscribe = 3;
// After a sign of trouble (a reconnection, a failed check, a server of the stream lost) the
// checks go on at the closer pace this long, although the reading has caught up meanwhile:
// the library's reading may have stalled in the trouble, and only the next messages show it.
constexpr auto watchAfterTrouble = milliseconds(30000);
// A message of the station's own that the stream stored this long ago and the reading has
// not brought yet: the reading has stopped (the server that fed it gone), and starts again.
constexpr auto ownMessageLateAfter = milliseconds(2000);
// Failed checks in a row, the connection up all along, before they count as the stream's
// problem, before the reading is started again, and before the connection itself is
// dropped for another server: after a server of a cluster dies, the one the client moved
// to can stay unable to answer for the stream.
constexpr int failedChecksBeforeProblem = 3;
constexpr int failedChecksBeforeResubscribe = 5;
constexpr int failedChecksBeforeReconnect = 10;
// The rests after failures: from the first, doubled up to the cap. A server without
// JetStream is asked again seldom; it takes a restart with -js to change.
constexpr auto firstRest = milliseconds(250);
constexpr auto restCap = milliseconds(4000);
constexpr auto noJetStreamRestCap = milliseconds(30000);
constexpr int maxReplicas = 3;
constexpr const char* messageIdHeader = "Nats-Msg-Id";

StreamProblem problemOf(natsStatus s) {
    switch (s) {
    case NATS_CONNECTION_AUTH_FAILED: return StreamProblem::notAuthorized;
    case NATS_SSL_ERROR: return StreamProblem::tlsFailed;
    default: return StreamProblem::noServer;
    }
}

// The rest `attempts` full rounds over the servers in: as the worker's own back-off.
std::int64_t reconnectDelay(natsConnection*, int attempts, void*) {
    thread_local std::minstd_rand jitter{std::random_device{}()};
    std::int64_t rest = std::min<std::int64_t>(restCap.count(), firstRest.count() << std::clamp(attempts - 1, 0, 16));
    std::uniform_int_distribution<std::int64_t> half(0, rest / 2);
    return rest - half(jitter);
}

// The connection's options: who the program is to the servers (nats_settings.h), the
// timeouts, and the callbacks, with `closure`. Null, and why, when they cannot be made.
natsOptions* connectionOptions(const NatsStreamSettings& settings, natsConnectionHandler disconnected,
                               natsConnectionHandler reconnected, natsConnectionHandler closed, void* closure,
                               StreamProblem& problem) {
    natsOptions* options = nullptr;
    problem = StreamProblem::noServer;
    if (natsOptions_Create(&options) != NATS_OK) return nullptr;
    if ((problem = setConnectionOptions(options, settings)) != StreamProblem::none) {
        natsOptions_Destroy(options);
        return nullptr;
    }
    // What is published goes out on the caller's thread, not the library's flusher's: one
    // wake-up less on the way of every QSO, and on every ping.
    natsOptions_SetSendAsap(options, true);
    natsOptions_SetTimeout(options, connectTimeoutMs);
    natsOptions_SetPingInterval(options, pingIntervalMs);
    natsOptions_SetMaxPingsOut(options, maxPingsOut);
    natsOptions_SetMaxReconnect(options, -1);
    natsOptions_SetCustomReconnectDelay(options, reconnectDelay, nullptr);
    natsOptions_SetDisconnectedCB(options, disconnected, closure);
    natsOptions_SetReconnectedCB(options, reconnected, closure);
    natsOptions_SetClosedCB(options, closed, closure);
    return options;
}

}  // namespace

NatsStream::NatsStream(NatsStreamSettings settings, std::function<void()> wake)
    : settings_(std::move(settings)), wake_(std::move(wake)) {
    // The library's own threads start from this one and take its signal mask.
    worker_ = signalFreeThread([this] { run(); });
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

// A message with nothing before it to publish goes to the library at once, on the
// owner's thread: the worker's turn would cost a wake-up on the way of every QSO.
void NatsStream::send(StreamMessage message) {
    std::lock_guard publishing(publishing_);
    bool now = false;
    {
        std::lock_guard lock(mutex_);
        if (outstanding_.empty()) waitingSince_ = Clock::now();
        outstanding_.push_back(message);
        now = canPublish_ && connected_ && !publishFailed_ && inFlight_ + 1 == outstanding_.size() &&
              inFlight_ < maxInFlight;
        if (now) ++inFlight_;
    }
    if (now && !publish(message)) {
        std::lock_guard lock(mutex_);
        publishFailed_ = true;
    }
    changed_.notify_all();
}

bool NatsStream::publish(const StreamMessage& message) {
    jsPubOptions options;
    jsPubOptions_Init(&options);
    options.MsgId = message.id.c_str();
    options.MaxWait = publishWaitMs;
    return js_PublishAsync(jetStream_, message.subject.c_str(), message.payload.data(),
                           static_cast<int>(message.payload.size()), &options) == NATS_OK;
}

std::vector<StreamNews> NatsStream::takeNews() {
    std::lock_guard lock(mutex_);
    return std::exchange(news_, {});
}

bool NatsStream::waitForNews(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    return newsArrived_.wait_until(lock, until, [this] { return !news_.empty(); });
}

void NatsStream::post(StreamNews news) {
    {
        std::lock_guard lock(mutex_);
        if (news.kind == StreamNews::Kind::link) link_ = news;
        news_.push_back(std::move(news));
    }
    newsArrived_.notify_all();
    wake_();
}

void NatsStream::postLink(StreamProblem problem) {
    problem_ = problem;
    StreamNews news;
    news.kind = StreamNews::Kind::link;
    {
        std::lock_guard lock(mutex_);
        news.connected = connected_;
        storing_ = outstanding_.empty() || Clock::now() - waitingSince_ < notStoredAfter;
    }
    news.problem = problem_;
    news.storing = storing_ && news.connected && problem_ == StreamProblem::none;
    news.servers = news.storing ? stream_.servers : 0;
    news.lastSequence = stream_.lastSequence;
    if (linkTold_ && news.connected == lastLink_.connected && news.storing == lastLink_.storing &&
        news.servers == lastLink_.servers && news.problem == lastLink_.problem)
        return;
    linkTold_ = true;
    lastLink_ = news;
    post(std::move(news));
}

namespace {

// Problems that waiting does not mend.
bool refuses(StreamProblem problem) {
    return problem == StreamProblem::noServer || problem == StreamProblem::notAuthorized ||
           problem == StreamProblem::tlsFailed || problem == StreamProblem::noJetStream;
}

std::int64_t millisecondsTo(std::chrono::steady_clock::time_point until) {
    auto left = std::chrono::duration_cast<milliseconds>(until - std::chrono::steady_clock::now()).count();
    return std::max<std::int64_t>(1, left);
}

}  // namespace

// A consumer of the subject alone, on the owner's thread, once the worker has the stream
// set up: the stream's count of the subject's messages says where their end is.
SubjectReading NatsStream::readSubject(const std::string& subject, milliseconds limit,
                                       const std::function<void()>& slow) {
    SubjectReading reading;
    const auto start = Clock::now(), deadline = start + limit;
    {
        std::unique_lock lock(mutex_);
        for (bool toldSlow = !slow;;) {
            auto ready = [this] { return canPublish_ || (linkTold_ && !link_.connected && refuses(link_.problem)) ||
                                         link_.problem == StreamProblem::noJetStream || streamMissing_; };
            auto until = toldSlow ? deadline : std::min(deadline, start + milliseconds(1000));
            if (newsArrived_.wait_until(lock, until, ready) || Clock::now() >= deadline) break;
            toldSlow = true;
            lock.unlock();
            slow();
            lock.lock();
        }
        reading.connected = link_.connected;
        reading.problem = link_.problem;
    }
    std::lock_guard publishing(publishing_);
    if (!canPublish_) return reading;
    // How many the subject holds, from the stream's state: nothing of it is ever deleted.
    jsOptions options;
    jsOptions_Init(&options);
    options.Wait = requestWaitMs;
    options.Stream.Info.SubjectsFilter = subject.c_str();
    jsStreamInfo* info = nullptr;
    if (js_GetStreamInfo(&info, jetStream_, settings_.streamName.c_str(), &options, nullptr) != NATS_OK)
        return reading;
    std::uint64_t held = 0;
    if (info->State.Subjects != nullptr)
        for (int i = 0; i < info->State.Subjects->Count; ++i)
            if (subject == info->State.Subjects->List[i].Subject) held = info->State.Subjects->List[i].Msgs;
    jsStreamInfo_Destroy(info);
    reading.complete = held == 0;
    if (held == 0) return reading;
    jsSubOptions subOptions;
    jsSubOptions_Init(&subOptions);
    subOptions.Stream = settings_.streamName.c_str();
    subOptions.Ordered = true;
    jsOptions_Init(&options);
    options.Wait = requestWaitMs;
    natsSubscription* subscription = nullptr;
    if (js_SubscribeSync(&subscription, jetStream_, subject.c_str(), &options, &subOptions, nullptr) != NATS_OK)
        return reading;
    while (reading.messages.size() < held && Clock::now() < deadline) {
        natsMsg* msg = nullptr;
        if (natsSubscription_NextMsg(&msg, subscription, millisecondsTo(deadline)) != NATS_OK) break;
        jsMsgMetaData* meta = nullptr;
        if (natsMsg_GetMetaData(&meta, msg) == NATS_OK) {
            StreamNews news;
            news.sequence = meta->Sequence.Stream;
            news.subject = natsMsg_GetSubject(msg);
            news.payload.assign(natsMsg_GetData(msg), static_cast<std::size_t>(natsMsg_GetDataLength(msg)));
            news.storedAt = meta->Timestamp;
            jsMsgMetaData_Destroy(meta);
            reading.messages.push_back(std::move(news));
        }
        natsMsg_Destroy(msg);
    }
    reading.complete = reading.messages.size() >= held;
    natsSubscription_Unsubscribe(subscription);
    natsSubscription_Destroy(subscription);
    return reading;
}

template <class Wanted>
bool NatsStream::waitUntil(Clock::time_point until, Wanted wanted) {
    std::unique_lock lock(mutex_);
    changed_.wait_until(lock, until, [&] { return stopping_ || wanted(); });
    return !stopping_;
}

bool NatsStream::stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

std::chrono::milliseconds NatsStream::backOff(std::chrono::milliseconds cap) {
    int doublings = std::min(failures_++, 16);
    milliseconds rest = std::min<milliseconds>(cap, milliseconds(firstRest.count() << doublings));
    std::uniform_int_distribution<long long> half(0, rest.count() / 2);
    return milliseconds(rest.count() - half(jitter_));
}

void NatsStream::run() {
    Phase phase = Phase::connecting;
    while (phase != Phase::closed && !stopping()) {
        switch (phase) {
        case Phase::connecting: phase = connect(); break;
        case Phase::settingUp: phase = setUp(); break;
        case Phase::reading: phase = read(); break;
        case Phase::cutOff: phase = cutOff(); break;
        case Phase::closed: break;
        }
    }
    dropConnection();
}

NatsStream::Phase NatsStream::connect() {
    StreamProblem problem = StreamProblem::none;
    natsOptions* options = connectionOptions(settings_, onDisconnected, onReconnected, onClosed, this, problem);
    natsStatus s = NATS_ERR;
    if (options != nullptr) {
        {
            std::lock_guard lock(mutex_);
            closed_ = false;
        }
        s = natsConnection_Connect(&connection_, options);
        natsOptions_Destroy(options);
        problem = problemOf(s);
    }
    if (s == NATS_OK) {
        jsOptions js;
        jsOptions_Init(&js);
        js.Wait = requestWaitMs;
        js.PublishAsync.AckHandler = onPublished;
        js.PublishAsync.AckHandlerClosure = this;
        js.PublishAsync.MaxPending = static_cast<int64_t>(2 * maxInFlight);
        s = natsConnection_JetStream(&jetStream_, connection_, &js);
    }
    if (s != NATS_OK) {
        dropConnection();
        postLink(problem);
        return waitUntil(Clock::now() + backOff(restCap), [] { return false; }) ? Phase::connecting : Phase::closed;
    }
    {
        std::lock_guard lock(mutex_);
        connected_ = true;
        reconnected_ = false;
    }
    return Phase::settingUp;
}

// The stream, made with as many replicas as the cluster has room for, up to three. Only
// a refusal for want of servers steps the count down: a cluster that is still electing
// its leader is asked again later, so that it never gets a stream with fewer copies.
bool NatsStream::streamInfo(StreamState& state, StreamProblem& problem, bool settingUp) {
    jsOptions options;
    jsOptions_Init(&options);
    options.Wait = requestWaitMs;
    jsStreamInfo* info = nullptr;
    jsErrCode error = static_cast<jsErrCode>(0);
    natsStatus s = js_GetStreamInfo(&info, jetStream_, settings_.streamName.c_str(), &options, &error);
    if (s == NATS_OK) {
        state.servers = 1;
        if (info->Cluster != nullptr)
            for (int i = 0; i < info->Cluster->ReplicasLen; ++i)
                if (info->Cluster->Replicas[i]->Current && !info->Cluster->Replicas[i]->Offline) ++state.servers;
        state.lastSequence = info->State.LastSeq;
        if (settingUp) tightenStream(jetStream_, *info);
        jsStreamInfo_Destroy(info);
        std::lock_guard lock(mutex_);
        streamMissing_ = false;
        return true;
    }
    // Nobody answers the JetStream API at all: the server runs without it.
    if (s == NATS_NO_RESPONDERS) {
        problem = StreamProblem::noJetStream;
        return false;
    }
    problem = StreamProblem::streamUnavailable;
    const bool missing = s == NATS_NOT_FOUND || error == JSStreamNotFoundErr;
    // A user whom the servers do not let create it waits for one who may (NO STREAM); a
    // reading of the stream need not wait for what is not there.
    if (missing && !settings_.createsStream) {
        {
            std::lock_guard lock(mutex_);
            streamMissing_ = true;
        }
        newsArrived_.notify_all();
    }
    if (!missing || !settings_.createsStream) return false;
    for (int replicas = maxReplicas; replicas >= 1; --replicas) {
        jsStreamConfig config;
        const char* subject = nullptr;
        clubStreamConfig(config, settings_, subject, replicas);
        error = static_cast<jsErrCode>(0);
        s = js_AddStream(&info, jetStream_, &config, &options, &error);
        if (s == NATS_OK || error == JSStreamNameExistErr) {
            if (s == NATS_OK) jsStreamInfo_Destroy(info);
            return streamInfo(state, problem, settingUp);
        }
        if (error != JSInsufficientResourcesErr && error != JSStreamReplicasNotSupportedErr) break;
    }
    return false;
}

NatsStream::Phase NatsStream::setUp() {
    StreamState state;
    StreamProblem problem = StreamProblem::none;
    bool ready = streamInfo(state, problem, true);
    if (ready) {
        stream_ = state;
        ready = subscribe();
        if (!ready) problem = StreamProblem::streamUnavailable;
    }
    if (!ready) {
        postLink(problem);
        auto cap = problem == StreamProblem::noJetStream ? noJetStreamRestCap : restCap;
        bool going = waitUntil(Clock::now() + backOff(cap), [this] { return closed_; });
        if (!going) return Phase::closed;
        std::lock_guard lock(mutex_);
        return closed_ ? Phase::connecting : Phase::settingUp;
    }
    failures_ = 0;
    {
        std::lock_guard publishing(publishing_);
        std::lock_guard lock(mutex_);
        waitingSince_ = Clock::now();
        inFlight_ = 0;
        canPublish_ = true;
    }
    postLink(StreamProblem::none);
    return Phase::reading;
}

bool NatsStream::subscribe() {
    std::uint64_t generation = 0, resumeAt = 1;
    {
        std::lock_guard lock(mutex_);
        generation = handOver_.beginDelivery();
        resumeAt = handOver_.resumeAt();
        deliveryDone_ = false;
    }
    delivery_ = std::make_unique<Delivery>(Delivery{this, generation});
    jsSubOptions options;
    jsSubOptions_Init(&options);
    options.Stream = settings_.streamName.c_str();
    options.Ordered = true;
    options.Config.Heartbeat = readingHeartbeatNs;
    if (resumeAt > 1) {
        options.Config.DeliverPolicy = js_DeliverByStartSequence;
        options.Config.OptStartSeq = resumeAt;
    }
    jsErrCode error = static_cast<jsErrCode>(0);
    natsStatus s = js_Subscribe(&subscription_, jetStream_, settings_.subjects.c_str(), onMessage, delivery_.get(),
                                nullptr, &options, &error);
    if (s == NATS_OK && natsSubscription_SetOnCompleteCB(subscription_, onDeliveryComplete, delivery_.get()) != NATS_OK) {
        // Closed already, before it could say when it is done: its handler may still run.
        natsSubscription_Destroy(subscription_);
        subscription_ = nullptr;
        delivery_.release();  // whatever the library still calls back with stays valid
        s = NATS_ERR;
    } else if (s != NATS_OK) {
        subscription_ = nullptr;
        delivery_.reset();
    }
    if (s != NATS_OK) {
        std::lock_guard lock(mutex_);
        deliveryDone_ = true;
        return false;
    }
    natsSubscription_SetPendingLimits(subscription_, 1 << 20, 1 << 29);
    return true;
}

// The subscription's memory goes only once its handler has returned for the last time.
void NatsStream::dropSubscription() {
    if (subscription_ == nullptr) return;
    natsSubscription_Unsubscribe(subscription_);
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return deliveryDone_; });
    }
    natsSubscription_Destroy(subscription_);
    subscription_ = nullptr;
    delivery_.reset();
}

// The connection's memory goes only once the library has called back its closing, its
// last callback for it.
void NatsStream::dropConnection() {
    {
        std::lock_guard publishing(publishing_);
        std::lock_guard lock(mutex_);
        canPublish_ = false;
    }
    dropSubscription();
    if (jetStream_ != nullptr) jsCtx_Destroy(jetStream_);
    jetStream_ = nullptr;
    if (connection_ != nullptr) {
        natsConnection_Close(connection_);
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return closed_; });
        }
        natsConnection_Destroy(connection_);
        connection_ = nullptr;
    }
    std::lock_guard lock(mutex_);
    connected_ = false;
    closed_ = true;
    inFlight_ = 0;
}

bool NatsStream::publishWaiting() {
    std::lock_guard publishing(publishing_);
    for (;;) {
        StreamMessage message;
        {
            std::lock_guard lock(mutex_);
            if (!connected_ || publishFailed_ || inFlight_ >= outstanding_.size() || inFlight_ >= maxInFlight)
                return true;
            message = outstanding_[inFlight_++];
        }
        if (!publish(message)) {
            std::lock_guard lock(mutex_);
            publishFailed_ = true;
            return false;
        }
    }
}

// How many of the stream's servers are current, and whether the reading has stalled
// (the server that fed it gone): then it starts again behind the last message it gave.
// False when the connection is to be dropped for another server.
bool NatsStream::checkStream(StreamState& state) {
    StreamProblem problem = StreamProblem::none;
    if (!streamInfo(state, problem)) {
        ++failedChecks_;
        watchUntil_ = Clock::now() + watchAfterTrouble;
        if (failedChecks_ >= failedChecksBeforeProblem) problem_ = problem;
        if (failedChecks_ >= failedChecksBeforeReconnect) {
            failedChecks_ = 0;
            return false;
        }
        if (failedChecks_ == failedChecksBeforeResubscribe) {
            dropSubscription();
            subscribe();
        }
        return true;
    }
    failedChecks_ = 0;
    problem_ = StreamProblem::none;
    // A server of the stream lost: the reading may have lost its feed too, and is watched
    // closely for a while.
    if (state.servers < stream_.servers) {
        stalledChecks_ = std::max(stalledChecks_, 1);
        watchUntil_ = Clock::now() + watchAfterTrouble;
    }
    stream_ = state;
    std::uint64_t seen = 0;
    {
        std::lock_guard lock(mutex_);
        seen = handOver_.lastHandedOn();
    }
    if (seen >= state.lastSequence || (seen != checkedSequence_ && stalledChecks_ == 0)) {
        stalledChecks_ = 0;
    } else if (seen != checkedSequence_) {
        stalledChecks_ = 1;
    } else if (++stalledChecks_ >= stalledChecksBeforeResubscribe) {
        dropSubscription();
        subscribe();
        stalledChecks_ = 0;
    }
    checkedSequence_ = seen;
    return true;
}

NatsStream::Phase NatsStream::read() {
    auto nextCheck = Clock::now() + checkQuietly;
    auto republishAt = Clock::now();
    for (;;) {
        bool fresh = false;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return Phase::closed;
            if (closed_) break;
            if (!connected_) return Phase::cutOff;
            fresh = std::exchange(reconnected_, false);
            if (std::exchange(publishFailed_, false)) {
                // What the stream did not take goes again, from the oldest, after a rest
                // that grows while nothing is taken.
                inFlight_ = 0;
                if (std::exchange(acked_, false)) failures_ = 0;
                republishAt = Clock::now() + backOff(restCap);
            }
        }
        if (subscription_ == nullptr) {
            // Said at once, then the reading starts behind the last message handed on
            // (which may take the API's time to answer).
            postLink(problem_);
            if (!subscribe()) return Phase::settingUp;
            nextCheck = Clock::now();
        } else if (fresh) {
            // Back on a server: the library takes its ordered reading up again behind the
            // last message by itself, on a thread of its own, and dropping the reading now
            // would race that thread inside the library (seen as a use after free). The
            // checks watch closely instead, and start the reading afresh if it stays behind.
            postLink(problem_);
            stalledChecks_ = std::max(stalledChecks_, 1);
            watchUntil_ = Clock::now() + watchAfterTrouble;
            nextCheck = Clock::now() + checkInTrouble;
        }
        if (Clock::now() >= republishAt) publishWaiting();
        postLink(problem_);
        std::optional<Clock::time_point> ownLate;
        {
            std::lock_guard lock(mutex_);
            if (handOver_.lastHandedOn() >= storedOwn_) storedOwnSince_.reset();
            if (storedOwnSince_) ownLate = *storedOwnSince_ + ownMessageLateAfter;
        }
        if (ownLate && Clock::now() >= *ownLate) {
            dropSubscription();
            if (!subscribe()) return Phase::settingUp;
            std::lock_guard lock(mutex_);
            storedOwnSince_.reset();
            ownLate.reset();
        }
        if (Clock::now() >= nextCheck) {
            StreamState state;
            if (!checkStream(state)) break;
            postLink(problem_);
            bool quiet = problem_ == StreamProblem::none && storing_ && failedChecks_ == 0 && stalledChecks_ == 0 &&
                         Clock::now() >= watchUntil_;
            troubledChecks_ = quiet ? 0 : troubledChecks_ + 1;
            auto inTrouble = checkInTrouble * (1 << std::clamp(troubledChecks_ - 1, 0, troubleDoublings));
            nextCheck = Clock::now() + (quiet ? checkQuietly : inTrouble);
        }
        // A reading the checks dropped and could not make again: made again at once, or
        // the set-up's rests begin.
        if (subscription_ == nullptr) continue;
        // Awake again for the next check, the end of a rest, the moment the oldest message
        // would count as not stored, or whatever the library or the owner tells.
        auto until = nextCheck;
        if (republishAt > Clock::now()) until = std::min(until, republishAt);
        if (ownLate) until = std::min(until, *ownLate);
        {
            std::lock_guard lock(mutex_);
            if (!outstanding_.empty() && storing_) until = std::min(until, waitingSince_ + notStoredAfter);
        }
        const bool wasStoring = storing_;
        bool going = waitUntil(until, [&] {
            auto now = Clock::now();
            bool storesAgain = outstanding_.empty() || now - waitingSince_ < notStoredAfter;
            bool room = now >= republishAt && inFlight_ < outstanding_.size() && inFlight_ < maxInFlight;
            bool ownStored = !ownLate && storedOwnSince_.has_value();
            return closed_ || !connected_ || reconnected_ || publishFailed_ || room || (!wasStoring && storesAgain) ||
                   ownStored;
        });
        if (!going) return Phase::closed;
    }
    dropConnection();
    postLink(StreamProblem::noServer);
    return Phase::connecting;
}

NatsStream::Phase NatsStream::cutOff() {
    postLink(StreamProblem::noServer);
    if (!waitUntil(Clock::time_point::max(), [this] { return connected_ || closed_; })) return Phase::closed;
    // Found again, or given up by the library (refused again on a reconnect): the reading
    // starts afresh on the one, the connection on the other.
    std::lock_guard lock(mutex_);
    waitingSince_ = Clock::now();
    return Phase::reading;
}

void NatsStream::onMessage(natsConnection*, natsSubscription*, natsMsg* msg, void* closure) {
    auto* delivery = static_cast<Delivery*>(closure);
    NatsStream* self = delivery->stream;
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
        bool taken = false;
        {
            std::lock_guard lock(self->mutex_);
            taken = self->handOver_.accept(delivery->generation, news.sequence);
            if (taken) self->news_.push_back(std::move(news));
        }
        if (taken) {
            self->newsArrived_.notify_all();
            self->wake_();
        }
    }
    natsMsg_Destroy(msg);
}

void NatsStream::onDeliveryComplete(void* closure) {
    auto* delivery = static_cast<Delivery*>(closure);
    NatsStream* self = delivery->stream;
    {
        std::lock_guard lock(self->mutex_);
        if (self->delivery_.get() == delivery) self->deliveryDone_ = true;
    }
    self->changed_.notify_all();
}

void NatsStream::onPublished(jsCtx*, natsMsg* msg, jsPubAck* ack, jsPubAckErr* failure, void* closure) {
    auto* self = static_cast<NatsStream*>(closure);
    const char* header = nullptr;
    std::string id;
    if (natsMsgHeader_Get(msg, messageIdHeader, &header) == NATS_OK && header != nullptr) id = header;
    natsMsg_Destroy(msg);
    bool stored = false;
    bool duplicate = false;
    std::uint64_t sequence = 0;
    {
        std::lock_guard lock(self->mutex_);
        auto it = std::find_if(self->outstanding_.begin(), self->outstanding_.end(),
                               [&](const StreamMessage& m) { return m.id == id; });
        if (it != self->outstanding_.end()) {
            auto index = static_cast<std::size_t>(it - self->outstanding_.begin());
            if (ack != nullptr) {
                if (ack->Sequence > self->storedOwn_) {
                    self->storedOwn_ = ack->Sequence;
                    if (!self->storedOwnSince_) self->storedOwnSince_ = Clock::now();
                }
                self->outstanding_.erase(it);
                if (index < self->inFlight_) --self->inFlight_;
                self->waitingSince_ = Clock::now();
                self->acked_ = true;
                stored = true;
                duplicate = ack->Duplicate;
                sequence = ack->Sequence;
            } else if (failure != nullptr && index < self->inFlight_) {
                self->publishFailed_ = true;
            }
        }
    }
    self->changed_.notify_all();
    if (stored) {
        StreamNews news;
        news.kind = StreamNews::Kind::acknowledged;
        news.id = std::move(id);
        news.duplicate = duplicate;
        news.sequence = sequence;
        self->post(std::move(news));
    }
}

void NatsStream::onDisconnected(natsConnection*, void* closure) {
    auto* self = static_cast<NatsStream*>(closure);
    {
        std::lock_guard lock(self->mutex_);
        self->connected_ = false;
        self->inFlight_ = 0;  // whatever the server did not acknowledge goes again
    }
    self->changed_.notify_all();
}

void NatsStream::onReconnected(natsConnection*, void* closure) {
    auto* self = static_cast<NatsStream*>(closure);
    {
        std::lock_guard lock(self->mutex_);
        self->connected_ = true;
        self->reconnected_ = true;
    }
    self->changed_.notify_all();
}

void NatsStream::onClosed(natsConnection*, void* closure) {
    auto* self = static_cast<NatsStream*>(closure);
    {
        std::lock_guard lock(self->mutex_);
        self->closed_ = true;
        self->connected_ = false;
    }
    self->changed_.notify_all();
}

}  // namespace qx0z
