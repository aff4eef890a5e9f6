// Sorting and printing a full log: the sort with its Esc check after every comparison,
// through keyboards as cheap as a terminal's, and the document sent to a printer.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "bench_support.h"
#include "log/record_sort.h"
#include "platform/options.h"
#include "print/print_document.h"
#include "print/print_log.h"
#include "ui/system.h"

namespace qx0z {
namespace {

constexpr int fullLog = 9997;  // about what the default text storage holds

// A keyboard that only looks at its own buffer: the floor of what a read costs.
class BufferKeyboard : public Keyboard {
public:
    std::string readKey() override { return buffered.empty() ? std::string() : std::exchange(buffered, {}); }
    void waitForInput(int) override {}
    std::string buffered;
};

// A keyboard that asks the kernel on every read whether input is waiting, as a
// terminal does that polls its input descriptor each time.
class PollingKeyboard : public Keyboard {
public:
    PollingKeyboard() {
        if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
    }
    ~PollingKeyboard() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    std::string readKey() override {
        pollfd ready{fds_[0], POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0) return {};
        char c = 0;
        return ::read(fds_[0], &c, 1) == 1 ? std::string(1, c) : std::string();
    }
    void waitForInput(int) override {}

private:
    int fds_[2];
};

// The polling keyboard asking the kernel at most once a millisecond, on a clock read
// that costs no system call: what a terminal's readKey can do to stay cheap.
class ThrottledPollingKeyboard : public PollingKeyboard {
public:
    std::string readKey() override {
        auto now = std::chrono::steady_clock::now();
        if (now - lastPoll_ < std::chrono::milliseconds(1)) return {};
        lastPoll_ = now;
        return PollingKeyboard::readKey();
    }

private:
    std::chrono::steady_clock::time_point lastPoll_;
};

class NoDisplay : public Display {
public:
    void present(const TextScreen&, const StatusRow&, const Panel&) override {}
};
class RealClock : public Clock {
public:
    double secondsSinceMidnight() override { return 0; }
    void sleep(int) override {}
    void setTimeOfDay(std::string_view) override {}
};
class Silent : public Speaker {
public:
    void play(std::string_view) override {}
};
// Counts the bytes it is sent.
class CountingPrinter : public Printer {
public:
    void beginDocument() override {}
    void write(std::string_view cp437) override { bytes += cp437.size(); }
    void endDocument() override {}
    std::size_t bytes = 0;
};

// Random calls of the shapes the call check lets through: a one- or two-letter
// prefix, a digit, one to three letters.
QsoLog randomLog(int n) {
    std::mt19937 random(1994);
    auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
    constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", digits = "0123456789", first = "AKNW";
    QsoLog log;
    log.logText = makeEmptyLogText();
    for (int i = 0; i < n; ++i) {
        std::string call(1, pick(first));
        if (random() % 2) call += pick(letters);
        call += pick(digits);
        for (int k = 0, suffix = 1 + static_cast<int>(random() % 3); k < suffix; ++k) call += pick(letters);
        log.currentBandMode = static_cast<char>('A' + random() % 16);
        appendQsoRecord(log, call, "14:07:00", UINT32_MAX);
        countQso(log);
    }
    return log;
}

template <class KeyboardType>
struct Bench {
    NoDisplay display;
    KeyboardType keyboard;
    RealClock clock;
    Silent speaker;
    bench::NoFiles files;
    CountingPrinter printer;
    Platform platform{display, keyboard, clock, speaker, files, printer, defaultTextStorage};
    System sys{platform};
    Bench() { sys.log = randomLog(fullLog); }
};

template <class KeyboardType>
void sortFullLog(benchmark::State& state) {
    Bench<KeyboardType> b;
    long comparisons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.sys.printCopy = b.sys.log.logText;
        bool needsSort = true;
        state.ResumeTiming();
        if (sortPrintCopy(b.sys, needsSort) != SortOutcome::completed) state.SkipWithError("the sort stopped");
        benchmark::DoNotOptimize(b.sys.printCopy.data());
    }
    // The number of comparisons, each followed by one key read.
    LogText copy = b.sys.log.logText;
    SortHooks hooks;
    hooks.afterComparison = [&] {
        ++comparisons;
        return false;
    };
    sortRecords(copy, hooks);
    state.counters["comparisons"] = static_cast<double>(comparisons);
}

void BM_SortFullLog_BufferKeyboard(benchmark::State& state) { sortFullLog<BufferKeyboard>(state); }
void BM_SortFullLog_PollingKeyboard(benchmark::State& state) { sortFullLog<PollingKeyboard>(state); }
BENCHMARK(BM_SortFullLog_BufferKeyboard)->Unit(benchmark::kMillisecond);
void BM_SortFullLog_ThrottledPollingKeyboard(benchmark::State& state) { sortFullLog<ThrottledPollingKeyboard>(state); }
BENCHMARK(BM_SortFullLog_PollingKeyboard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortFullLog_ThrottledPollingKeyboard)->Unit(benchmark::kMillisecond);

void BM_PrintFullLog(benchmark::State& state) {
    Bench<BufferKeyboard> b;
    b.sys.printCopy = b.sys.log.logText;
    sortRecords(b.sys.printCopy);
    for (auto _ : state) {
        b.printer.bytes = 0;
        if (printLogDocument(b.sys) != PrintOutcome::completed) state.SkipWithError("the print stopped");
    }
    state.counters["bytes"] = static_cast<double>(b.printer.bytes);
}
BENCHMARK(BM_PrintFullLog)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx0z
