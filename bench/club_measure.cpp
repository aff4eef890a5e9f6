// Measures the club's stream on a running nats-server (scripts/measure-club.sh starts
// one): how long a QSO sent by one station takes to reach another station's worked index
// (each QSO sent after the previous one arrived), and how long a station starting with
// the stream already full takes to have every QSO in its index.
// Usage: qx0z_club_measure URL LATENCY_QSOS CATCH_UP_QSOS
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "log/club_index.h"
#include "log/club_message.h"
#include "platform/nats/nats_stream.h"
#include "random_call.h"

namespace qx0z {
namespace {

using Clock = std::chrono::steady_clock;

// A station's end of the stream, with its index fed as the program's thread feeds it.
struct Station {
    explicit Station(const std::string& url, const std::string& name)
        : index(name),
          stream(NatsStreamSettings{{url}, "measure " + name, std::string(clubStreamName), std::string(clubSubjects)},
                 [this] {
                     std::lock_guard lock(mutex);
                     woken = true;
                     wake.notify_all();
                 }) {}

    // Takes the news until `done` holds or `seconds` pass; false on the timeout.
    template <class Done>
    bool takeUntil(Done done, double seconds) {
        auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            for (StreamNews& news : stream.takeNews()) {
                if (news.kind == StreamNews::Kind::acknowledged) ++acknowledged;
                if (news.kind != StreamNews::Kind::message) continue;
                if (auto m = decodeClubMessage(news.subject, news.payload)) index.apply(*m);
            }
            if (done()) return true;
            std::unique_lock lock(mutex);
            if (!wake.wait_until(lock, deadline, [this] { return woken; })) return done();
            woken = false;
        }
    }

    ClubIndex index;
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
    int acknowledged = 0;
    NatsStream stream;
};

StreamMessage qso(const std::string& station, std::uint64_t serial, const std::string& call) {
    ClubMessage m;
    m.station = station;
    m.serial = serial;
    m.code = 'E';
    m.call = call;
    m.hhmm = "1407";
    EncodedClubMessage e = encodeClubMessage(m);
    return {e.subject, e.id, e.payload};
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size())))];
}

int run(const std::string& url, int latencyQsos, int catchUpQsos) {
    const auto serialBase = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
    std::vector<double> ms;
    {
        Station a(url, "LATA"), b(url, "LATB");
        if (!b.takeUntil([] { return false; }, 1.0)) {}  // both connected and reading
        for (int i = 0; i < latencyQsos; ++i) {
            int before = b.index.qsoCount();
            auto start = Clock::now();
            a.stream.send(qso("LATA", serialBase + static_cast<std::uint64_t>(i), distinctCall(i)));
            if (!b.takeUntil([&] { return b.index.qsoCount() > before; }, 5.0)) {
                std::fprintf(stderr, "club-measure: QSO %d did not arrive within 5 s\n", i);
                return 1;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::printf("latency over %d QSOs: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", latencyQsos, percentile(ms, 50),
                percentile(ms, 99), percentile(ms, 100));

    {
        Station filler(url, "FILL");
        auto start = Clock::now();
        for (int i = 0; i < catchUpQsos; ++i)
            filler.stream.send(qso("FILL", serialBase + static_cast<std::uint64_t>(i), distinctCall(latencyQsos + i)));
        if (!filler.takeUntil([&] { return filler.acknowledged >= catchUpQsos; }, 120.0)) {
            std::fprintf(stderr, "club-measure: the stream did not take the %d QSOs\n", catchUpQsos);
            return 1;
        }
        std::printf("filled the stream with %d QSOs in %.0f ms\n", catchUpQsos,
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    {
        auto start = Clock::now();
        Station late(url, "LATE");
        int expected = catchUpQsos + latencyQsos;
        if (!late.takeUntil([&] { return late.index.qsoCount() >= expected; }, 30.0)) {
            std::fprintf(stderr, "club-measure: caught up %d of %d\n", late.index.qsoCount(), expected);
            return 1;
        }
        std::printf("a station starting on %d QSOs had them all in its index in %.0f ms\n", expected,
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return 0;
}

}  // namespace
}  // namespace qx0z

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: qx0z_club_measure URL LATENCY_QSOS CATCH_UP_QSOS\n");
        return 2;
    }
    int status = qx0z::run(argv[1], std::atoi(argv[2]), std::atoi(argv[3]));
    qx0z::NatsStream::closeLibrary();
    return status;
}
