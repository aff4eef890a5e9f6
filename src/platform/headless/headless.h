// The headless face of the platform, for tests: a scripted keyboard, a clock the test
// moves, a speaker and a printer that record, and no display. The program runs on a
// thread of its own and the test steps it one key at a time.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/journal.h"
#include "platform/platform.h"
#include "platform/radio.h"

namespace qx0z {

// Thrown inside the program's thread when the test is over, to unwind it.
struct ScriptEnd {};

class FakeClock : public Clock {
public:
    double secondsSinceMidnight() override;
    void sleep(int ms) override;
    void setTimeOfDay(std::string_view hhmmss) override;
    // What setTimeOfDay moved the clock by, over the test's own setting of it.
    std::int64_t offsetMs() const override { return offsetMs_; }
    void setOffsetMs(std::int64_t offset) override;
    std::int64_t daysSinceEpoch() override;

    void set(double seconds);
    void advance(double seconds);
    // The day of the time of day, as days since 1970-01-01.
    void setDay(std::int64_t days);
    // Saturday, 28 June 2025: the day every test's clock starts on.
    static constexpr std::int64_t fieldDay = 20267;
    // Runs on the program's thread as each pause's sleep begins.
    std::function<void()> onSleep;
    // Once set, every later call in the program's thread unwinds it.
    void stop();

private:
    friend class HeadlessKeyboard;
    void advanceLocked(double seconds);
    std::mutex* lock_ = nullptr;  // the keyboard's, shared so that time and keys agree
    // Whole microseconds, so that many small steps add up exactly.
    long long nowMicros_ = 12LL * 3600 * 1000000;
    // The day the time of day belongs to: passing midnight moves it on.
    std::int64_t day_ = fieldDay;
    bool stopped_ = false;
    std::int64_t offsetMs_ = 0;
};

class HeadlessKeyboard : public Keyboard {
public:
    explicit HeadlessKeyboard(FakeClock& clock);

    // Test side. Keys are typed "in the future": each arrives when the program next
    // waits for input, so a screen's flushKeys cannot drop it.
    void type(std::string key);
    // The next key arrives only after this much time has passed on the clock.
    void delay(double seconds);
    // A key already in the buffer before the program looks (typed ahead).
    void typeAhead(std::string key);
    // A key that lands in the buffer once the program has called readKey `reads` more
    // times, for loops that read keys without ever waiting (the sort's Esc check).
    void typeAfterReads(std::string key, long reads);
    // readKey calls so far.
    long reads() const;
    // Blocks the test until the program waits with nothing left to do (no key and no
    // wake), or has ended.
    // Returns false when that did not happen within `wallSeconds` of real time.
    bool settle(double wallSeconds = 20.0);
    // Ends the program's thread at its next wait.
    void stop();
    void programEnded();
    bool ended() const;

    // Program side.
    std::string readKey() override;
    void waitForInput(int ms) override;
    void wake() override;

private:
    using Item = std::variant<std::string, double>;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    FakeClock& clock_;
    std::deque<Item> script_;
    std::deque<std::string> buffer_;
    std::deque<std::pair<long, std::string>> afterReads_;  // (read count, key), in order
    long reads_ = 0;
    bool waiting_ = false;
    bool stopping_ = false;
    bool ended_ = false;
    bool woken_ = false;
};

// A radio the test tunes: each reading set is handed over as the real radio's thread
// hands its readings over, and wakes the program's wait.
class HeadlessRadio : public Radio {
public:
    explicit HeadlessRadio(Keyboard& keyboard) : mailbox_([&keyboard] { keyboard.wake(); }) {}
    void tune(std::int64_t hertz, std::string mode) {
        mailbox_.put({RadioReading::State::tuned, hertz, std::move(mode)});
    }
    void lose() { mailbox_.put({RadioReading::State::lost, 0, ""}); }
    std::optional<RadioReading> takeReading() override { return mailbox_.take(); }

private:
    ReadingMailbox mailbox_;
};

class NullDisplay : public Display {
public:
    void present(const TextScreen&, const StatusRow&, const Panel&) override { ++presents; }
    long presents = 0;
};

// Keeps the screen it was last shown: what a terminal would show at that moment.
class RecordingDisplay : public Display {
public:
    void present(const TextScreen& screen, const StatusRow& status, const Panel& panel) override {
        shown = screen;
        shownStatus = status;
        shownPanel = panel;
        if (onPresent) onPresent();
    }
    TextScreen shown;
    StatusRow shownStatus{};
    Panel shownPanel;
    // Runs on the program's thread after each screen it is shown.
    std::function<void()> onPresent;
};

class RecordingSpeaker : public Speaker {
public:
    void play(std::string_view musicString) override {
        if (onPlay) onPlay(musicString);
        std::lock_guard lock(mutex);
        played.emplace_back(musicString);
    }
    // Runs on the program's thread as each string is played, before it is recorded.
    std::function<void(std::string_view)> onPlay;
    std::mutex mutex;
    std::vector<std::string> played;
};

// Collects the printed bytes; a test may make it fail with a code at the next write.
class RecordingPrinter : public Printer {
public:
    void beginDocument() override {
        ++documents;
        if (onBeginDocument) onBeginDocument();
    }
    void write(std::string_view cp437) override {
        if (failWith != 0) throw PlatformError(failWith);
        bytes.append(cp437);
    }
    void endDocument() override { ++endedDocuments; }
    PrintDestination destination() const override { return shownDestination; }
    // Runs at the start of each document, on the program's thread: a test looks at the
    // screen that printing shows.
    std::function<void()> onBeginDocument;
    // Where the printer says its documents go.
    PrintDestination shownDestination;
    std::string bytes;
    int documents = 0;
    int endedDocuments = 0;
    int failWith = 0;
};

// A journal in memory. `failing` makes every write fail, as a full or removed disk would;
// a failing append leaves `partialBytes` of what it was given, as a write cut short does.
class MemoryJournal : public Journal {
public:
    std::string read() override { return bytes; }
    bool append(std::string_view more) override {
        if (failing) {
            bytes.append(more.substr(0, std::min(partialBytes, more.size())));
            return false;
        }
        bytes.append(more);
        ++syncs;
        return true;
    }
    bool appendLater(std::string_view more) override {
        if (failing) return false;
        bytes.append(more);
        return true;
    }
    bool replace(std::string_view whole) override {
        if (failing) return false;
        bytes.assign(whole);
        ++syncs;
        return true;
    }
    std::string setAside() override {
        setAsideBytes.push_back(bytes);
        bytes.clear();
        return ".qx0z-journal.damaged-" + std::to_string(setAsideBytes.size());
    }
    void end() override {
        ended = true;
        bytes.clear();
    }
    std::string readState() override { return state; }
    bool writeState(std::string_view s) override {
        if (failing) return false;
        state.assign(s);
        return true;
    }

    std::string bytes;
    std::string state;
    std::vector<std::string> setAsideBytes;
    bool failing = false;
    std::size_t partialBytes = 0;
    bool ended = false;
    int syncs = 0;
};

}  // namespace qx0z
