// The dupe check over the club: a lookup with 30,000 other stations' QSOs in the club's
// worked index, beside an empty and a full own log, and the index built from the stream's
// 30,000 messages (decoding included), which is the work of catching up at start.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "log/club_index.h"
#include "log/club_message.h"
#include "log/log_text.h"
#include "random_call.h"
#include "logging/worked_lookup.h"

namespace qx0z {
namespace {

constexpr int clubQsos = 30000;
constexpr int fullOwnLog = 9997;
constexpr std::string_view presentCall = "W1AW";

// The stream's messages of twenty stations, each QSO with another call but W1AW, which is
// among them on four band/modes.
std::vector<EncodedClubMessage> clubMessages() {
    std::mt19937 rng(15);
    std::vector<EncodedClubMessage> out;
    for (int i = 0; i < clubQsos; ++i) {
        ClubMessage m;
        m.station = "S" + std::to_string(i % 20);
        m.serial = static_cast<std::uint64_t>(i);
        m.code = static_cast<char>('A' + rng() % 16);
        m.call = i % 7500 == 0 ? std::string(presentCall) : distinctCall(i);
        m.hhmm = "1407";
        out.push_back(encodeClubMessage(m));
    }
    return out;
}

ClubIndex buildIndex(const std::vector<EncodedClubMessage>& messages) {
    ClubIndex index("OWN");
    for (const EncodedClubMessage& e : messages)
        if (auto m = decodeClubMessage(e.subject, e.payload)) index.apply(*m);
    return index;
}

LogText ownLog(int qsos) {
    std::mt19937 rng(14);
    QsoLog log;
    log.logText = makeEmptyLogText();
    for (int i = 0; i < qsos; ++i) {
        log.currentBandMode = static_cast<char>('A' + rng() % 16);
        appendQsoRecord(log, randomCall(rng), "14:07:00", ~std::uint64_t{0});
    }
    return log.logText;
}

void BM_ClubDupeCheck(benchmark::State& state) {
    static const ClubIndex index = buildIndex(clubMessages());
    const LogText text = ownLog(static_cast<int>(state.range(0)));
    BandModeLabels labels;
    int worked = 0;
    for (auto _ : state) {
        WorkedLookup lookup = lookUpWorkedInClub(text, presentCall, 'E', labels, index.worked(presentCall), 900);
        worked = lookup.workedCount;
        benchmark::DoNotOptimize(lookup);
    }
    state.counters["qsos"] = clubQsos + static_cast<double>(state.range(0));
    state.counters["worked"] = worked;
}
BENCHMARK(BM_ClubDupeCheck)->Arg(0)->Arg(fullOwnLog)->Unit(benchmark::kMicrosecond);

void BM_ClubIndexFromStream(benchmark::State& state) {
    const std::vector<EncodedClubMessage> messages = clubMessages();
    for (auto _ : state) {
        ClubIndex index = buildIndex(messages);
        benchmark::DoNotOptimize(index.qsoCount());
    }
    state.counters["qsos"] = clubQsos;
}
BENCHMARK(BM_ClubIndexFromStream)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx0z
