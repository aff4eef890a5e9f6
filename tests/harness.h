// Drives the real screens through the headless platform: the program runs on its own
// thread; each press() types one key and returns once the program waits again.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/app.h"
#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/options.h"
#include "ui/keys.h"
#include "ui/system.h"
#include "ui/tunes.h"

namespace qx0z::test {

// A file system with no disk in it, for tests that never touch files.
class NoDisk : public FileSystem {
public:
    void probe(std::string_view) override { throw PlatformError(diskNotReady); }
    std::string readFile(std::string_view, std::size_t) override { throw PlatformError(diskNotReady); }
    void writeFile(std::string_view, std::string_view) override { throw PlatformError(diskNotReady); }
    Listing list(std::string_view) override { throw PlatformError(diskNotReady); }
};

class Harness {
public:
    explicit Harness(std::uint32_t textStorage = defaultTextStorage);
    // With this file system instead of the one without a disk (see TempFolder, onDisk).
    explicit Harness(std::unique_ptr<FileSystem> fileSystem, std::uint32_t textStorage = defaultTextStorage);
    // Under `rules`, with the file system given (none: the one without a disk) and the
    // rule set's default text storage.
    explicit Harness(const RuleSet& rules, std::unique_ptr<FileSystem> fileSystem = nullptr);
    ~Harness();

    // Runs the program from `first` until it waits for a key. With `startUp`, the whole
    // start-up with the about screen comes first.
    void start(Next first = Next::mainMenu, bool withStartUp = false);
    // Runs `body` on the program's thread instead, until it waits for a key.
    void startWith(std::function<void(System&)> body);
    void press(const std::string& key);
    // Each character of `text` as a key.
    void type(std::string_view text);
    // Lets `seconds` pass on the program's clock while it waits.
    void wait(double seconds);
    bool ended() const { return keyboard.ended(); }

    // Row `row` from `col`, `len` cells, as UTF-8 (CP437 glyphs).
    std::string textAt(int row, int col, int len) const;
    std::string row(int r) const { return textAt(r, 1, screenColumns); }
    const Cell& cellAt(int row, int col) const { return platform.screen.cell(row, col); }
    // As textAt, of what the display was last shown rather than of the grid.
    std::string shownAt(int row, int col, int len) const;
    // The cell that the display last shown draws on row 25: the status line over the
    // screen's own row.
    Cell shownRow25(int col) const { return statusLineCell(display.shown, display.shownStatus, col); }
    // Names of the tunes played since the last clearTunes(); other strings as they are.
    std::vector<std::string> tunes();
    void clearTunes();
    // Sets the clock to "HH:MM:SS".
    void setTime(std::string_view hhmmss) { clock.setTimeOfDay(hhmmss); }

    FakeClock clock;
    HeadlessKeyboard keyboard{clock};
    RecordingDisplay display;
    RecordingSpeaker speaker;
    std::unique_ptr<FileSystem> files;
    RecordingPrinter printer;
    Platform platform;
    System sys;

private:
    void settle();
    std::thread program_;
    std::size_t tunesSeen_ = 0;
};

// A fresh folder under the temporary directory, removed with all it holds at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view name) const { return path_ + "/" + std::string(name); }
    // Writes a file (`name` may hold "/" for a sub-folder that exists).
    void put(std::string_view name, std::string_view bytes) const;
    // The bytes of a file; nothing when there is no such file.
    std::optional<std::string> bytesOf(std::string_view name) const;
    // Every entry of the folder (hidden ones too), sorted.
    std::vector<std::string> names() const;

private:
    std::string path_;
};

// The real POSIX file system with the folder as drive C:.
std::unique_ptr<FileSystem> onDisk(const TempFolder& folder);

// Another file system whose operations a test can make fail with a given code: each
// set code is thrown by every call of that operation until it is set back to 0.
class FaultyFileSystem : public FileSystem {
public:
    explicit FaultyFileSystem(std::unique_ptr<FileSystem> inner) : inner_(std::move(inner)) {}
    void probe(std::string_view dosName) override;
    std::string readFile(std::string_view dosName, std::size_t maxBytes) override;
    void writeFile(std::string_view dosName, std::string_view bytes) override;
    Listing list(std::string_view pattern) override;

    std::atomic<int> probeFails{0}, readFails{0}, writeFails{0}, listFails{0};

private:
    std::unique_ptr<FileSystem> inner_;
};

// Cells a UTF-8 text takes on the screen: one per character.
inline int cellsOf(std::string_view utf8) {
    int cells = 0;
    for (unsigned char byte : utf8) cells += (byte & 0xC0) != 0x80;
    return cells;
}

// Expected colours of a cell, for comparisons in tests.
inline Cell colours(int fg, int bg, bool blink = false) { return Cell{' ', std::uint8_t(fg), std::uint8_t(bg), blink}; }
inline bool sameColours(const Cell& a, const Cell& b) { return a.fg == b.fg && a.bg == b.bg && a.blink == b.blink; }

}  // namespace qx0z::test
