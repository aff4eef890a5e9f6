// The dupe lookup and the logging of one QSO on a log at its full default capacity.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench_support.h"
#include "log/log_text.h"
#include "log/qso_details.h"
#include "random_call.h"
#include "logging/log_screen.h"
#include "logging/worked_lookup.h"
#include "platform/headless/headless.h"
#include "platform/options.h"
#include "ui/system.h"

namespace qx0z {
namespace {

// 9,997 QSOs leave just room for one more under the default budget.
constexpr int fullLogQsos = 9997;
constexpr std::string_view presentCall = "W1AW";

// The program's state on a headless platform, with a full log of random calls. W1AW is
// in it four times, on four band/modes.
struct FullLog : bench::HeadlessStation {
    FullLog() {
        sys.soundEnabled = false;
        std::mt19937 rng(7);
        for (int i = 0; i < fullLogQsos; ++i) {
            sys.log.currentBandMode = static_cast<char>('A' + rng() % bandModeCount);
            std::string call = i % 2500 == 1000 ? std::string(presentCall) : randomCall(rng);
            appendQsoRecord(sys.log, call, "12:34:56", freeTextSpace(sys));
            countQso(sys.log);
        }
        sys.log.currentBandMode = 'E';
    }
};

FullLog& fullLog() {
    static FullLog log;
    return log;
}

void BM_DupeLookupOfANewCall(benchmark::State& state) {
    FullLog& f = fullLog();
    for (auto _ : state) {
        WorkedLookup lookup = lookUpWorked(f.sys.log.logText, "KZ0ZZZ", 'E', f.sys.bandModeLabels);
        benchmark::DoNotOptimize(lookup);
    }
    state.counters["qsos"] = f.sys.log.qsoTotal;
}
BENCHMARK(BM_DupeLookupOfANewCall)->Unit(benchmark::kMicrosecond);

void BM_DupeLookupOfAWorkedCall(benchmark::State& state) {
    FullLog& f = fullLog();
    for (auto _ : state) {
        WorkedLookup lookup = lookUpWorked(f.sys.log.logText, presentCall, 'E', f.sys.bandModeLabels);
        benchmark::DoNotOptimize(lookup);
    }
    state.counters["worked"] = lookUpWorked(f.sys.log.logText, presentCall, 'E', f.sys.bandModeLabels).workedCount;
}
BENCHMARK(BM_DupeLookupOfAWorkedCall)->Unit(benchmark::kMicrosecond);

// Takes the QSO out again so that every round logs onto the same full log.
void unlogLast(System& sys) {
    sys.log.logText.resize(sys.log.logText.size() - QSO_RECORD_LENGTH);
    --sys.log.bandModeCounts[bandModeIndex(sys.log.currentBandMode)];
    recomputeQsoTotal(sys.log);
}

void BM_AppendOneQso(benchmark::State& state) {
    System& sys = fullLog().sys;
    for (auto _ : state) {
        bool appended = appendQsoRecord(sys.log, "KZ0ZZZ", sys.platform.timeOfDay(), freeTextSpace(sys));
        countQso(sys.log);
        benchmark::DoNotOptimize(appended);
        unlogLast(sys);
    }
}
BENCHMARK(BM_AppendOneQso)->Unit(benchmark::kMicrosecond);

// Everything a confirmed QSO costs on the LOG screen: the lookup, the append and the
// cells, total, score and the five newest lines.
void BM_LookUpAndLogOneQsoOnTheScreen(benchmark::State& state) {
    System& sys = fullLog().sys;
    drawLogScreen(sys);
    for (auto _ : state) {
        WorkedLookup lookup = lookUpWorked(sys.log.logText, "KZ0ZZZ", sys.log.currentBandMode, sys.bandModeLabels);
        benchmark::DoNotOptimize(lookup);
        appendQsoRecord(sys.log, "KZ0ZZZ", sys.platform.timeOfDay(), freeTextSpace(sys));
        countQso(sys.log);
        showBandModeCounts(sys);
        showQsoTotal(sys);
        showClaimedScore(sys);
        showRecentQsos(sys);
        unlogLast(sys);
    }
}
BENCHMARK(BM_LookUpAndLogOneQsoOnTheScreen)->Unit(benchmark::kMicrosecond);

// The same full log under today's rules: every QSO with its detail record beside it.
struct FullCurrentLog : bench::HeadlessStation {
    FullCurrentLog() : HeadlessStation(currentRules) {
        sys.soundEnabled = false;
        std::mt19937 rng(7);
        const std::string detail = detailRecord({"20250628", "2A", "CT", std::nullopt});
        for (int i = 0; i < fullLogQsos; ++i) {
            sys.log.currentBandMode = currentRules.codeOf(static_cast<int>(rng() % 24));
            std::string call = i % 2500 == 1000 ? std::string(presentCall) : randomCall(rng);
            appendQsoRecord(sys.log, call, "12:34:56", freeTextSpace(sys), detail);
            countQso(sys.log, currentRules);
        }
        sys.log.currentBandMode = currentRules.codeOf(currentRules.startBandMode);
    }
};

// The confirmed QSO under today's rules: the lookup, the exchange read, the record and
// its detail record appended, and the screen's cells.
void BM_LookUpAndLogOneQsoWithItsExchange(benchmark::State& state) {
    static FullCurrentLog f;
    System& sys = f.sys;
    drawLogScreen(sys);
    for (auto _ : state) {
        WorkedLookup lookup =
            lookUpWorked(sys.log.logText, "KZ0ZZZ", sys.log.currentBandMode, sys.bandModeLabels, sys.rules);
        benchmark::DoNotOptimize(lookup);
        Exchange exchange;
        readExchange("2A CT", sys.rules, exchange);
        std::string detail = detailRecord({sys.platform.date(), exchange.qsoClass, exchange.section, std::nullopt});
        appendQsoRecord(sys.log, "KZ0ZZZ", sys.platform.timeOfDay(), freeTextSpace(sys), detail);
        countQso(sys.log, sys.rules);
        showBandModeCounts(sys);
        showQsoTotal(sys);
        showClaimedScore(sys);
        showRecentQsos(sys);
        sys.log.details.resize(sys.log.details.size() - qsoDetailLength);
        sys.log.logText.resize(sys.log.logText.size() - QSO_RECORD_LENGTH);
        --sys.log.bandModeCounts[static_cast<std::size_t>(sys.rules.indexOf(sys.log.currentBandMode))];
        recomputeQsoTotal(sys.log);
    }
    state.counters["qsos"] = sys.log.qsoTotal;
}
BENCHMARK(BM_LookUpAndLogOneQsoWithItsExchange)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx0z
