// The test harness: the headless platform wired to a System, and the thread hand-over.
#include "harness.h"

#include <gtest/gtest.h>

namespace qx0z::test {

namespace {
// A file system with no disk in it, for tests that never touch files.
class NoDisk : public FileSystem {
public:
    void probe(std::string_view) override { throw PlatformError(diskNotReady); }
    std::string readLine(std::string_view) override { throw PlatformError(diskNotReady); }
    void writeFile(std::string_view, std::string_view) override { throw PlatformError(diskNotReady); }
    Listing list(std::string_view) override { throw PlatformError(diskNotReady); }
};
}  // namespace

Harness::Harness(std::uint32_t textStorage)
    : files(std::make_unique<NoDisk>()),
      platform(display, keyboard, clock, speaker, *files, printer, textStorage),
      sys(platform) {
    sys.startupFreeSpace = freeTextSpace(sys);
}

Harness::~Harness() {
    keyboard.stop();
    if (program_.joinable()) program_.join();
}

void Harness::start(Next first, bool withStartUp) {
    startWith([first, withStartUp](System& s) {
        if (withStartUp) startUp(s);
        runProgram(s, first);
    });
}

void Harness::startWith(std::function<void(System&)> body) {
    program_ = std::thread([this, body = std::move(body)] {
        try {
            body(sys);
        } catch (const ScriptEnd&) {
        }
        keyboard.programEnded();
    });
    settle();
}

void Harness::settle() {
    if (!keyboard.settle()) ADD_FAILURE() << "the program did not come back to a key wait";
}

void Harness::press(const std::string& key) {
    keyboard.type(key);
    settle();
}

void Harness::type(std::string_view text) {
    for (char c : text) press(std::string(1, c));
}

void Harness::wait(double seconds) {
    keyboard.delay(seconds);
    settle();
}

std::string Harness::textAt(int row, int col, int len) const {
    return cp437ToUtf8(platform.screen.text(row, col, len));
}

std::vector<std::string> Harness::tunes() {
    std::lock_guard lock(speaker.mutex);
    std::vector<std::string> names;
    for (std::size_t i = tunesSeen_; i < speaker.played.size(); ++i) {
        auto name = tuneNameOf(speaker.played[i]);
        names.emplace_back(name ? std::string(*name) : speaker.played[i]);
    }
    return names;
}

void Harness::clearTunes() {
    std::lock_guard lock(speaker.mutex);
    tunesSeen_ = speaker.played.size();
}

}  // namespace qx0z::test
