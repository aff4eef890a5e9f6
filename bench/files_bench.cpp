// Saving and loading a log at the full default capacity through the real file system:
// header build, file bytes and the replacing write (with its fsync); the read, the
// line, the header parse and the new log.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "log/log_file.h"
#include "log/log_header.h"
#include "platform/options.h"
#include "platform/posix/posix_file_system.h"

namespace {

using namespace qx0z;

// As full as the default text storage lets the LOG screen make it.
QsoLog fullLog() {
    QsoLog log;
    log.logText = makeEmptyLogText();
    const char* calls[] = {"K9XYZ", "W1AW", "N0CALL/7", "VE3ABC"};
    for (int i = 0;; ++i) {
        log.currentBandMode = static_cast<char>('A' + i % bandModeCount);
        std::uint32_t free = defaultTextStorage - static_cast<std::uint32_t>(log.logText.size());
        if (!appendQsoRecord(log, calls[i % 4], "14:07:00", free)) break;
        countQso(log);
    }
    return log;
}

struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qx0z-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string(".");
    }
    ~Folder() {
        std::error_code ignored;
        if (path != ".") std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void saveFullLog(benchmark::State& state) {
    Folder folder;
    auto files = makePosixFileSystem({.root = folder.path, .drives = {}, .write = nullptr});
    QsoLog log = fullLog();
    StationParameters params;
    params.ownCall = "N0CALL";
    for (auto _ : state) {
        buildLogHeader(log.logText, params, log.bandModeCounts);
        files->writeFile("DAY1.FDD", logFileBytes(log.logText));
    }
    state.counters["qsos"] = static_cast<double>(log.qsoTotal);
    state.counters["bytes"] = static_cast<double>(log.logText.size() + 3);
}
BENCHMARK(saveFullLog)->Unit(benchmark::kMillisecond);

void loadFullLog(benchmark::State& state) {
    Folder folder;
    auto files = makePosixFileSystem({.root = folder.path, .drives = {}, .write = nullptr});
    QsoLog full = fullLog();
    buildLogHeader(full.logText, StationParameters{}, full.bandModeCounts);
    files->writeFile("DAY1.FDD", logFileBytes(full.logText));
    for (auto _ : state) {
        std::string bytes = files->readFile("DAY1.FDD", defaultTextStorage + 1);
        std::optional<std::string_view> line = logFileLine(bytes);
        std::optional<LogHeaderValues> header = parseLogHeader(*line, 5);
        if (!holdsWholeRecords(*line)) state.SkipWithError("the records are not whole");
        QsoLog log = logFromLoadedLine(LogText(*line), header->bandModeCounts);
        benchmark::DoNotOptimize(log);
        if (log.qsoTotal != full.qsoTotal) state.SkipWithError("the log did not come back");
    }
    state.counters["qsos"] = static_cast<double>(full.qsoTotal);
}
BENCHMARK(loadFullLog)->Unit(benchmark::kMillisecond);

}  // namespace
