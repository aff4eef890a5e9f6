// The platform: every device the program touches, as interfaces that a terminal face
// (operators) and a headless face (tests) implement. Nothing here knows the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/journal.h"
#include "platform/platform_error.h"
#include "platform/text_screen.h"

namespace qx0z {

// Shows the text screen somewhere (a terminal, or nowhere in tests).
class Display {
public:
    virtual ~Display() = default;
    // `status` is drawn on row 25 over the screen's own row 25, as statusLineCell says;
    // where `panel` is shown and the terminal is wide enough, the panel stands to the
    // right of the screen and row 25 is the screen's own.
    virtual void present(const TextScreen& screen, const StatusRow& status, const Panel& panel) = 0;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Never blocks: "" when no key is waiting, one character, or "\0" + scan code.
    virtual std::string readKey() = 0;
    // Waits for input to arrive, at most `ms` milliseconds (no limit when `ms` is
    // negative); called between empty polls, so that a waiting screen sleeps.
    virtual void waitForInput(int ms) = 0;
    // Makes the current or the next waitForInput return at once. Safe from any thread:
    // the devices that run threads of their own (club, radio) call it when they have news
    // for the program's thread.
    virtual void wake() {}
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() = 0;
    // Sleeps about `ms` milliseconds; used by the pauses, which watch the clock.
    virtual void sleep(int ms) = 0;
    // Sets the program's own time of day from "HH:MM:SS"; never the machine's clock.
    virtual void setTimeOfDay(std::string_view hhmmss) = 0;
    // The program's time of day minus the machine's, in milliseconds: what setTimeOfDay
    // moved, kept across runs so that the set clock goes on after a restart.
    virtual std::int64_t offsetMs() const { return 0; }
    virtual void setOffsetMs(std::int64_t) {}
    // The day that the time of day belongs to, as days since 1970-01-01: the machine's
    // date moved by the same offset.
    virtual std::int64_t daysSinceEpoch() { return 0; }
    // From now on the time of day (and its day) is UTC rather than the machine's local
    // time; setting it sets a UTC time of day.
    virtual void keepUtc() {}
};

// Plays music strings ("MB O4 E40"); a silent speaker accepts everything.
class Speaker {
public:
    virtual ~Speaker() = default;
    virtual void play(std::string_view musicString) = 0;
};

// Log files on the current drive, with DOS-style names. Failures throw PlatformError.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Opens the file for reading and closes it again (existence test, drive probe).
    virtual void probe(std::string_view dosName) = 0;
    // The first `maxBytes` bytes of the file, or all of them when it is shorter. What
    // the bytes mean (a line, its end) is the reader's business.
    virtual std::string readFile(std::string_view dosName, std::size_t maxBytes) = 0;
    // Replaces the file by `bytes` so that a failure leaves any old file as it was.
    virtual void writeFile(std::string_view dosName, std::string_view bytes) = 0;
    // Makes a new file of `bytes`, never replacing one: an existing file gives error 58.
    // The plain form tests first; a real file system makes it one step.
    virtual void createFile(std::string_view dosName, std::string_view bytes) {
        try {
            probe(dosName);
        } catch (const PlatformError& failure) {
            if (failure.code() != fileNotFound) throw;
            writeFile(dosName, bytes);
            return;
        }
        throw PlatformError(fileAlreadyExists);
    }
    struct Listing {
        std::string directory;           // the current directory, DOS style
        std::vector<std::string> names;  // "NAME    .EXT"
        std::uint64_t freeBytes = 0;
    };
    // Files matching a pattern such as "*.FDD"; none found throws error 53.
    virtual Listing list(std::string_view pattern) = 0;
};

// Where a printer put its last document, for telling the operator.
struct PrintDestination {
    enum class Kind { unknown, queue, device, file };
    Kind kind = Kind::unknown;
    // The queue's name ("" for the spooler's default one), or the path of the device or
    // the file as it was given.
    std::string name;
    friend bool operator==(const PrintDestination&, const PrintDestination&) = default;
};

// The line printer: CP437 bytes of one document. Failures throw PlatformError; a
// printer that fails has given up the document itself, and a document left open is
// dropped by the next beginDocument.
class Printer {
public:
    virtual ~Printer() = default;
    virtual void beginDocument() = 0;
    virtual void write(std::string_view cp437) = 0;
    // Ends the document, whether it was printed to its end or aborted: what was written
    // is what the paper gets.
    virtual void endDocument() = 0;
    // Where the last document went; unknown before the first one.
    virtual PrintDestination destination() const { return {}; }
};

class Platform;

// The devices as the program sees them through the platform: each call that can hold
// the program for a noticeable time (a pause, a foreground tune, a file or the printer)
// first sends the screen to the display, so that what was written before it is seen
// while it lasts, as on a machine whose every write reached the screen at once. Each
// forwards every virtual of its device, those with a body of their own too (createFile,
// the clock's offset): one left out would run the plain body instead of the device's.
template <class Device>
class Presenting : public Device {
protected:
    Presenting(Platform& platform, Device& device) : device_(device), platform_(platform) {}
    // The device, once the screen has been sent.
    Device& presented();
    Device& device_;

private:
    Platform& platform_;
};

class PresentingClock : public Presenting<Clock> {
public:
    PresentingClock(Platform& platform, Clock& clock) : Presenting(platform, clock) {}
    double secondsSinceMidnight() override { return device_.secondsSinceMidnight(); }
    void sleep(int ms) override { presented().sleep(ms); }
    void setTimeOfDay(std::string_view hhmmss) override { device_.setTimeOfDay(hhmmss); }
    std::int64_t offsetMs() const override { return device_.offsetMs(); }
    void setOffsetMs(std::int64_t ms) override { device_.setOffsetMs(ms); }
    std::int64_t daysSinceEpoch() override { return device_.daysSinceEpoch(); }
    void keepUtc() override { device_.keepUtc(); }
};

class PresentingSpeaker : public Presenting<Speaker> {
public:
    PresentingSpeaker(Platform& platform, Speaker& speaker) : Presenting(platform, speaker) {}
    // Only a foreground string holds the caller; a background one is sent as it is, so
    // that a key's tune in the middle of a screen's writes costs no extra drawing.
    void play(std::string_view musicString) override;
};

class PresentingFileSystem : public Presenting<FileSystem> {
public:
    PresentingFileSystem(Platform& platform, FileSystem& files) : Presenting(platform, files) {}
    void probe(std::string_view dosName) override { presented().probe(dosName); }
    std::string readFile(std::string_view dosName, std::size_t maxBytes) override {
        return presented().readFile(dosName, maxBytes);
    }
    void writeFile(std::string_view dosName, std::string_view bytes) override {
        presented().writeFile(dosName, bytes);
    }
    void createFile(std::string_view dosName, std::string_view bytes) override {
        presented().createFile(dosName, bytes);
    }
    Listing list(std::string_view pattern) override { return presented().list(pattern); }
};

class PresentingPrinter : public Presenting<Printer> {
public:
    PresentingPrinter(Platform& platform, Printer& printer) : Presenting(platform, printer) {}
    void beginDocument() override { presented().beginDocument(); }
    void write(std::string_view cp437) override { presented().write(cp437); }
    void endDocument() override { presented().endDocument(); }
    PrintDestination destination() const override { return device_.destination(); }
};

// The set of devices, plus the screen grid they share. Built by main() or a test.
class Platform {
    // Ahead of the references below, which are bound to them.
    PresentingClock presentingClock_;
    PresentingSpeaker presentingSpeaker_;
    PresentingFileSystem presentingFiles_;
    PresentingPrinter presentingPrinter_;

public:
    Platform(Display& display, Keyboard& keyboard, Clock& clock, Speaker& speaker, FileSystem& files,
             Printer& printer, std::uint32_t textStorageBudget)
        : presentingClock_(*this, clock), presentingSpeaker_(*this, speaker), presentingFiles_(*this, files),
          presentingPrinter_(*this, printer), display(display), keyboard(keyboard), clock(presentingClock_),
          speaker(presentingSpeaker_), files(presentingFiles_), printer(presentingPrinter_),
          textStorageBudget(textStorageBudget) {}
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    TextScreen screen;
    Display& display;
    Keyboard& keyboard;
    Clock& clock;
    Speaker& speaker;
    FileSystem& files;
    Printer& printer;
    // Bytes of text storage in all; the program's texts are subtracted from it.
    std::uint32_t textStorageBudget;
    // Where every change of the state goes before it is confirmed; none in most tests.
    Journal* journal = nullptr;

    // The status line on row 25; set through setStatusRow so that it is presented.
    const StatusRow& statusRow() const { return status_; }
    void setStatusRow(const StatusRow& row) {
        if (row == status_) return;
        status_ = row;
        ++statusGeneration_;
    }

    // The panel beside the screen; set through setPanel so that it is presented.
    const Panel& panel() const { return panel_; }
    void setPanel(const Panel& panel) {
        if (panel == panel_) return;
        panel_ = panel;
        ++statusGeneration_;
    }

    // Sends the screen to the display when it, the status line or the panel changed
    // since the last time.
    void present() {
        if (screen.generation() != presented_ || statusGeneration_ != statusPresented_) {
            presented_ = screen.generation();
            statusPresented_ = statusGeneration_;
            display.present(screen, status_, panel_);
        }
    }
    // The polling read of every key loop: cheap and never blocking.
    std::string readKey() {
        present();
        if (!lookahead_.empty()) return std::exchange(lookahead_, std::string());
        return keyboard.readKey();
    }
    // True when a key is waiting; the key stays for the next readKey (the pause that a
    // key ends leaves it to whoever reads next).
    bool keyPending() {
        if (lookahead_.empty()) lookahead_ = readKey();
        return !lookahead_.empty();
    }
    // Between empty polls of a loop that waits for the operator: sleeps until a key
    // arrives, a device wakes the program, or `seconds` have passed on the clock (the
    // moment the loop's screen must next change; none when negative).
    void idle(double seconds = -1);
    // "HH:MM:SS" of the program's clock.
    std::string timeOfDay();
    // "YYYYMMDD" of the day of the program's clock.
    std::string date();

private:
    std::uint64_t presented_ = 0;
    StatusRow status_{};
    Panel panel_;
    std::uint64_t statusGeneration_ = 0;
    std::uint64_t statusPresented_ = 0;
    std::string lookahead_;
};

template <class Device>
Device& Presenting<Device>::presented() {
    platform_.present();
    return device_;
}

}  // namespace qx0z
