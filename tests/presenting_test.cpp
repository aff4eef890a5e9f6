// What a screen has written is on the display before any call that can hold the program:
// a foreground tune, a pause, a file access, the printer. Each case records what the
// display shows at the moment the first such call after its last key begins.
#include <gtest/gtest.h>

#include <functional>

#include "harness.h"
#include "log_builder.h"
#include "platform/audio/music_string.h"

namespace qx0z::test {
namespace {

enum class Blocking { foregroundTune, pause, fileAccess, printing };

// No disk, and a look at the display before each access.
class WatchedDisk : public NoDisk {
public:
    std::function<void()> onAccess;
    void probe(std::string_view name) override {
        if (onAccess) onAccess();
        NoDisk::probe(name);
    }
    std::string readFile(std::string_view name, std::size_t maxBytes) override {
        if (onAccess) onAccess();
        return NoDisk::readFile(name, maxBytes);
    }
    void writeFile(std::string_view name, std::string_view bytes) override {
        if (onAccess) onAccess();
        NoDisk::writeFile(name, bytes);
    }
    Listing list(std::string_view pattern) override {
        if (onAccess) onAccess();
        return NoDisk::list(pattern);
    }
};

struct Case {
    const char* name;
    Next first;
    std::function<void(System&)> prepare;
    std::vector<std::string> keys;  // the last one leads to the blocking call
    Blocking blocking;
    int row, col;
    std::string shown;  // on the display at that row and column when the call begins
};

void withOwnCall(System& sys) { sys.stationParameters.ownCall = "W1AW"; }
void withFiveQsos(System& sys) { sys.log = fiveQsos(); }
void withTwentyQsos(System& sys) {
    sys.log.logText = makeEmptyLogText();
    for (int i = 0; i < 20; ++i) addQso(sys.log, 'E', "K" + std::to_string(i) + "AB", "1000");
}

TEST(Presenting, TheScreenIsShownBeforeTheProgramIsHeld) {
    const Case cases[] = {
        {"call format wrong", Next::logScreen, nullptr, {"1", "2", "3", keys::Enter}, Blocking::foregroundTune, 15,
         19, " CALL FORMAT WRONG "},
        {"own call", Next::logScreen, withOwnCall, {"W", "1", "A", "W", keys::Enter},
         Blocking::foregroundTune, 15, 19, " NOT YOUR OWN CALL "},
        {"delete: are you sure", Next::logOptions, withFiveQsos, {"4", keys::F10}, Blocking::foregroundTune, 15, 3,
         "          ARE YOU SURE ?           "},
        {"main menu: the arrow on its item", Next::mainMenu, nullptr, {"5"}, Blocking::pause, 14, 11, "  → 5 SOUND"},
        {"load: checking disk", Next::loadFile, nullptr, {"X", keys::Enter, keys::Enter}, Blocking::fileAccess, 15,
         13, " CHECKING  DISK "},
        {"save: checking disk", Next::saveFile, withFiveQsos, {"X", keys::Enter}, Blocking::fileAccess, 15, 13,
         " CHECKING  DISK "},
        {"print: printing", Next::printLog, withTwentyQsos, {"1"}, Blocking::printing, 11, 6,
         " ****  P R I N T I N G  **** "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto disk = std::make_unique<WatchedDisk>();
        WatchedDisk& watched = *disk;
        Harness h(std::move(disk));
        if (c.prepare) c.prepare(h.sys);
        bool armed = false;
        std::optional<std::string> seen;
        auto look = [&] {
            if (armed && !seen) seen = h.shownAt(c.row, c.col, cellsOf(c.shown));
        };
        switch (c.blocking) {
        case Blocking::foregroundTune:
            h.speaker.onPlay = [&](std::string_view music) {
                auto parsed = parseMusicString(music);
                if (parsed && parsed->mode == PlayMode::foreground) look();
            };
            break;
        case Blocking::pause: h.clock.onSleep = look; break;
        case Blocking::fileAccess: watched.onAccess = look; break;
        case Blocking::printing: h.printer.onBeginDocument = look; break;
        }
        h.start(c.first);
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) h.press(c.keys[i]);
        armed = true;
        h.press(c.keys.back());
        ASSERT_TRUE(seen.has_value()) << "no blocking call";
        EXPECT_EQ(*seen, c.shown);
    }
}

// Names each call that reaches it.
class CallLog : public FileSystem {
public:
    std::vector<std::string> calls;
    void probe(std::string_view) override { calls.emplace_back("probe"); }
    std::string readFile(std::string_view, std::size_t) override {
        calls.emplace_back("readFile");
        return {};
    }
    void writeFile(std::string_view, std::string_view) override { calls.emplace_back("writeFile"); }
    void createFile(std::string_view, std::string_view) override { calls.emplace_back("createFile"); }
    Listing list(std::string_view) override {
        calls.emplace_back("list");
        return {};
    }
};

// The platform hands each call to the device as it is, those that have a plain body of
// their own too: a new file made in one step stays one step, never a probe and a write
// with room for another in between, and the clock's offset is the clock's.
TEST(Presenting, EachCallReachesTheDeviceAsItIs) {
    auto files = std::make_unique<CallLog>();
    CallLog& device = *files;
    Harness h(std::move(files));
    FileSystem& seen = h.platform.files;
    seen.probe("A");
    seen.readFile("A", 1);
    seen.writeFile("A", "x");
    seen.createFile("A", "x");
    seen.list("*.FDD");
    EXPECT_EQ(device.calls, (std::vector<std::string>{"probe", "readFile", "writeFile", "createFile", "list"}));

    h.platform.clock.setOffsetMs(90'000);
    EXPECT_EQ(h.clock.offsetMs(), 90'000);
    EXPECT_EQ(h.platform.clock.offsetMs(), 90'000);
}

}  // namespace
}  // namespace qx0z::test
