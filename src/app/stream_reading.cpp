// Reading a shared stream to its end.
#include "app/stream_reading.h"

#include <algorithm>

namespace qx0z {

namespace {

// Problems that waiting does not mend: the reading ends at once with them.
bool refuses(StreamProblem problem) {
    return problem == StreamProblem::noServer || problem == StreamProblem::notAuthorized ||
           problem == StreamProblem::tlsFailed || problem == StreamProblem::noJetStream;
}

struct StreamReason {
    StreamProblem problem;
    std::string_view text;
};
constexpr StreamReason streamReasons[] = {
    {StreamProblem::notAuthorized, "the servers refused the credentials (NOT AUTHORIZED)"},
    {StreamProblem::tlsFailed, "TLS failed (TLS FAILED)"},
    {StreamProblem::noJetStream, "the server runs without JetStream (NO JETSTREAM); start it with nats-server -js"},
    {StreamProblem::streamUnavailable,
     "the servers answer, but hold no stream that these credentials may read or make (NO STREAM)"},
};

}  // namespace

std::string_view whyNotRead(const StreamReading& reading) {
    for (const StreamReason& reason : streamReasons)
        if (reason.problem == reading.problem) return reason.text;
    return reading.connected ? "the stream could not be read to its end" : "no server answered";
}

StreamReading readStreamToEnd(SharedStream& stream, std::chrono::milliseconds limit,
                              const std::function<void(StreamNews&)>& take, const std::function<void()>& slow,
                              std::chrono::milliseconds slowAfter) {
    StreamReading reading;
    const auto start = std::chrono::steady_clock::now(), deadline = start + limit;
    bool toldSlow = false;
    bool reached = false;
    std::uint64_t last = 0, seen = 0;
    for (;;) {
        for (StreamNews& news : stream.takeNews()) {
            if (news.kind == StreamNews::Kind::link) {
                reading.connected = news.connected;
                reading.servers = news.servers;
                reading.problem = news.problem;
                if (news.connected && news.problem == StreamProblem::none && !reached) {
                    reached = true;
                    last = news.lastSequence;
                }
            } else if (news.kind == StreamNews::Kind::message) {
                seen = std::max(seen, news.sequence);
                ++reading.messages;
            }
            take(news);
        }
        if (reached && seen >= last) {
            reading.complete = true;
            return reading;
        }
        if (!reached && refuses(reading.problem)) return reading;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return reading;
        auto until = deadline;
        if (slow && !toldSlow) {
            if (now - start >= slowAfter) {
                toldSlow = true;
                slow();
            } else {
                until = std::min(deadline, start + slowAfter);
            }
        }
        stream.waitForNews(until);
    }
}

}  // namespace qx0z
