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

}  // namespace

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
                reading.problem = news.problem;
                if (news.connected && news.problem == StreamProblem::none && !reached) {
                    reached = true;
                    last = news.lastSequence;
                }
            } else if (news.kind == StreamNews::Kind::message) {
                seen = std::max(seen, news.sequence);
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
