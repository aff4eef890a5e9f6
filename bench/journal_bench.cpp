// The journal's cost: logging one QSO with its entry written and synced, on an empty log
// and on a full one (the append must not grow with the log), the sync alone on this
// disk, and the replay of a journal of 9,999 QSOs at start-up.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "log/journal_entries.h"
#include "log/remove_record.h"
#include "platform/headless/headless.h"
#include "platform/options.h"
#include "platform/posix/posix_journal.h"
#include "ui/journal_state.h"
#include "ui/state_changes.h"
#include "ui/system.h"

namespace qx0z {
namespace {

constexpr int fullLogQsos = 9997;
constexpr int replayQsos = 9999;

// A folder beside the build, on the disk the program would use (not a RAM disk).
struct JournalFolder {
    JournalFolder() {
        std::string pattern = (std::filesystem::current_path() / "qx0z-bench.XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~JournalFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// The program's state on a headless platform with a real journal under it.
struct Station : bench::HeadlessStation {
    explicit Station(int qsos, bool journaled) {
        sys.soundEnabled = false;
        for (int i = 0; i < qsos; ++i) {
            appendQsoRecord(sys.log, "K" + std::to_string(i), "12:34:56", freeTextSpace(sys));
            countQso(sys.log);
        }
        if (!journaled) return;
        opened = openPosixJournal(folder.path, "");
        platform.journal = opened.journal.get();
        beginJournal(sys);
    }
    // One QSO logged and taken back out, so that the log keeps its size.
    void logOne() {
        recordQso(sys, "W1AW");
        sys.log.logText.resize(sys.log.logText.size() - QSO_RECORD_LENGTH);
        uncountQso(sys.log, sys.log.currentBandMode);
    }
    JournalFolder folder;
    OpenedJournal opened;
};

void BM_LogOneQsoJournaled(benchmark::State& state) {
    Station station(static_cast<int>(state.range(0)), true);
    for (auto _ : state) station.logOne();
    state.counters["qsos"] = station.sys.log.qsoTotal;
    if (!station.sys.journalInSync) state.SkipWithError("the journal could not be written");
}
BENCHMARK(BM_LogOneQsoJournaled)->Arg(0)->Arg(fullLogQsos)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LogOneQsoWithoutJournal(benchmark::State& state) {
    Station station(static_cast<int>(state.range(0)), false);
    for (auto _ : state) station.logOne();
    state.counters["qsos"] = station.sys.log.qsoTotal;
}
BENCHMARK(BM_LogOneQsoWithoutJournal)->Arg(0)->Arg(fullLogQsos)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the disk takes for each entry: 42 bytes appended and fdatasync'd.
void BM_AppendAndSyncOnThisDisk(benchmark::State& state) {
    JournalFolder folder;
    int fd = ::open((folder.path + "/sync").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const std::string entry(42, 'x');
    for (auto _ : state) {
        if (::write(fd, entry.data(), entry.size()) != static_cast<ssize_t>(entry.size()) || ::fdatasync(fd) != 0)
            state.SkipWithError("write or fdatasync failed");
    }
    ::close(fd);
}
BENCHMARK(BM_AppendAndSyncOnThisDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The bytes of a journal of 9,999 QSOs logged one by one since the start.
std::string journalOfQsos(int qsos) {
    QsoLog log;
    log.logText = makeEmptyLogText();
    std::string bytes = journal::header();
    for (int i = 0; i < qsos; ++i) {
        log.currentBandMode = static_cast<char>('A' + i % bandModeCount);
        appendQsoRecord(log, "K" + std::to_string(i), "12:34:56", ~std::uint64_t{0});
        bytes += journal::encodeEntry(journal::qsoLogged,
                                      journal::qsoLoggedPayload(log.logText.substr(log.logText.size() - 20)));
    }
    return bytes;
}

void BM_ReplayJournalOf9999Qsos(benchmark::State& state) {
    const std::string bytes = journalOfQsos(replayQsos);
    journal::JournalState start;
    start.log.logText = makeEmptyLogText();
    for (auto _ : state) {
        journal::Decoded decoded = journal::decode(bytes);
        auto replayed = journal::replay(decoded.entries, start);
        if (!replayed || replayed->log.qsoTotal != replayQsos) state.SkipWithError("the replay lost QSOs");
        benchmark::DoNotOptimize(replayed);
    }
    state.counters["qsos"] = replayQsos;
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReplayJournalOf9999Qsos)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx0z
