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
    // `status` is drawn on row 25 in place of the screen's own row 25, which the screens
    // leave blank.
    virtual void present(const TextScreen& screen, const StatusRow& status) = 0;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Never blocks: "" when no key is waiting, one character, or "\0" + scan code.
    virtual std::string readKey() = 0;
    // Waits at most `ms` milliseconds for input to arrive; called between empty polls so
    // that a waiting screen does not burn a core.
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
    // Sleeps about `ms` milliseconds; used by busy waits that watch the clock.
    virtual void sleep(int ms) = 0;
    // Sets the program's own time of day from "HH:MM:SS"; never the machine's clock.
    virtual void setTimeOfDay(std::string_view hhmmss) = 0;
    // The program's time of day minus the machine's, in milliseconds: what setTimeOfDay
    // moved, kept across runs so that the set clock goes on after a restart.
    virtual std::int64_t offsetMs() const { return 0; }
    virtual void setOffsetMs(std::int64_t) {}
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
};

// The set of devices, plus the screen grid they share. Built by main() or a test.
class Platform {
public:
    Platform(Display& display, Keyboard& keyboard, Clock& clock, Speaker& speaker, FileSystem& files,
             Printer& printer, std::uint32_t textStorageBudget)
        : display(display), keyboard(keyboard), clock(clock), speaker(speaker), files(files),
          printer(printer), textStorageBudget(textStorageBudget) {}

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

    // Sends the screen to the display when it or the status line changed since the last
    // time.
    void present() {
        if (screen.generation() != presented_ || statusGeneration_ != statusPresented_) {
            presented_ = screen.generation();
            statusPresented_ = statusGeneration_;
            display.present(screen, status_);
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
    // Between empty polls of a loop that waits for the operator.
    void idle() {
        present();
        keyboard.waitForInput(idleWaitMs);
    }
    // "HH:MM:SS" of the program's clock.
    std::string timeOfDay();

    static constexpr int idleWaitMs = 10;

private:
    std::uint64_t presented_ = 0;
    StatusRow status_{};
    std::uint64_t statusGeneration_ = 0;
    std::uint64_t statusPresented_ = 0;
    std::string lookahead_;
};

}  // namespace qx0z
