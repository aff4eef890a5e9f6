// Reading a shared stream to its end.
#include "platform/stream_reading.h"

#include <thread>

namespace qx0z {

namespace {
// The stream's threads hand news over as it comes; a short poll costs nothing here, where
// nothing else is going on.
constexpr std::chrono::milliseconds pollEvery{5};
}  // namespace

StreamReading readStreamToEnd(SharedStream& stream, std::chrono::milliseconds limit,
                              const std::function<void()>& slow, std::chrono::milliseconds slowAfter) {
    StreamReading reading;
    const auto start = std::chrono::steady_clock::now(), deadline = start + limit;
    bool toldSlow = false;
    bool reached = false;
    // Sequence numbers: the end to reach, fixed at first contact, and the highest message heard so
    // far.
    std::uint64_t last = 0, seen = 0;
    for (;;) {
        for (StreamNews& news : stream.takeNews()) {
            if (news.kind == StreamNews::Kind::link) {
                reading.servers = news.servers;
                reading.problem = news.problem;
                // Only the first link with servers sets the end, so messages stored later cannot
                // keep moving it away.
                if (news.servers > 0 && !reached) {
                    reached = true;
                    last = news.lastSequence;
                }
            } else if (news.kind == StreamNews::Kind::message) {
                seen = std::max(seen, news.sequence);
            }
            // Moved last, since the branches above still read its fields.
            reading.news.push_back(std::move(news));
        }
        // Tested after the whole batch, so messages taken ahead of the link news count too. An
        // empty stream has last 0 and is complete at once.
        if (reached && seen >= last) {
            reading.complete = true;
            return reading;
        }
        // Before first contact, a missing server, refused login or TLS failure ends the wait
        // early; streamUnavailable is waited out until the deadline.
        bool refused = !reached && reading.servers == 0 && reading.problem != StreamProblem::none &&
                       reading.problem != StreamProblem::streamUnavailable;
        auto now = std::chrono::steady_clock::now();
        if (refused || now >= deadline) return reading;
        if (slow && !toldSlow && now - start >= slowAfter) {
            toldSlow = true;
            slow();
        }
        std::this_thread::sleep_for(pollEvery);
    }
}

}  // namespace qx0z
