// LOAD FILE, SAVE FILE and LIST OF LOG FILES driven through the headless platform over
// the real file system in a temporary folder.
#include "files/file_dialogs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "harness.h"
#include "log/log_file.h"
#include "log/log_header.h"
#include "platform/posix/posix_file_system.h"
#include "ui/screen.h"

namespace qx0z::test {
namespace {

// The panel texts are 32 characters wide, blanks included, and are compared with a whole row of
// the panel. Leftovers of an earlier and longer message would therefore show up.
const std::string panelEnter = " Enter filename (w/o extension) ";
const std::string loadKeys = " F3·list of files       ◄┘·LOAD ";
const std::string saveKeys = " F3·list of files       ◄┘·SAVE ";
const std::string blank40(40, ' ');

// A log with some QSOs and parameters, as the LOG and PARAMETERS screens leave it.
void logSomeQsos(System& sys, int n, std::string_view call = "K9XYZ") {
    sys.stationParameters.ownCall = "N0CALL";
    sys.stationParameters.contestYear = "1993";
    sys.stationParameters.powerClass = std::string("··150W"_cp);
    sys.stationParameters.powerMultiplier = 2;
    sys.stationParameters.bonusClaims[emergencyPower] = 100;
    sys.stationParameters.bonusTotal = 100;
    for (int i = 0; i < n; ++i) {
        // The letters run from 'A' to 'P' and then start again, so a log of more than 16 QSOs has
        // some band and mode twice and its counts are not all alike.
        sys.log.currentBandMode = static_cast<char>('A' + i % bandModeCount);
        std::string c = std::string(call) + std::to_string(i);
        // The running number makes the calls differ, and the cut at nine characters keeps them
        // within what a call may have. A failed ASSERT in a helper leaves the helper alone; the
        // test that called it goes on.
        ASSERT_TRUE(appendQsoRecord(sys.log, c.substr(0, 9), "14:07:00", freeTextSpace(sys)));
        countQso(sys.log);
    }
}

// The bytes the program writes for the log of `sys`.
std::string savedBytesOf(System& sys) {
    // The header is built in a copy, so the log of `sys` keeps the header it had. The steps are
    // those of a save: parameters and counts go into the header, then the line end is added to the
    // text.
    LogText text = sys.log.logText;
    buildLogHeader(text, sys.stationParameters, sys.log.bandModeCounts);
    return logFileBytes(text);
}

// A test gets its program from harness(). Calling it again replaces the earlier one, so references
// to the old harness, and the old value of faults, must not be used after that.
class FileDialogs : public ::testing::Test {
protected:
    // The harness over the folder; `faults` lets a test fail an operation with a code.
    Harness& harness(std::uint32_t textStorage = defaultTextStorage) {
        // The plain pointer is taken before the file system is moved into the harness, which owns
        // it from then on. It serves to switch failures on while the program runs.
        auto files = std::make_unique<FaultyFileSystem>(onDisk(folder));
        faults = files.get();
        h = std::make_unique<Harness>(std::move(files), textStorage);
        return *h;
    }
    // Runs only the dialog, then waits for a key, so that its last picture stays in view.
    void runAlone(Next (*dialog)(System&)) {
        // Without the extra key at the end the function would return as soon as the dialog did,
        // and the last messages could not be looked at.
        h->startWith([dialog](System& s) {
            dialog(s);
            nextKey(s);
        });
    }

    // Declared before the harness, so it is destroyed after it and the folder is still there while
    // the program shuts down.
    TempFolder folder;
    FaultyFileSystem* faults = nullptr;
    std::unique_ptr<Harness> h;
};

TEST_F(FileDialogs, LoadDialogShowsItsBoxAndTheLastName) {
    Harness& h = harness();
    h.sys.displayMode = displayColour;
    applyDisplayMode(h.sys);
    h.sys.lastFileName = "FD\\DAY1";
    h.start(Next::loadFile);
    EXPECT_EQ(h.textAt(7, 3, 36), "╔══════════════════════════════════╗");
    EXPECT_EQ(h.textAt(8, 3, 37), "║       LOAD FILE  from disk       ║░");
    EXPECT_EQ(h.textAt(11, 3, 37), "║ FILENAME: FD\\DAY1                ║░");
    EXPECT_EQ(h.textAt(14, 3, 37), "║│ Enter filename (w/o extension) │║░");
    EXPECT_EQ(h.textAt(16, 3, 37), "║│ F3·list of files       ◄┘·LOAD │║░");
    EXPECT_EQ(h.textAt(19, 4, 36), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(h.textAt(5, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_TRUE(sameColours(h.cellAt(11, 36), colours(14, 4)));  // pair5 foreground, pair2 background
    EXPECT_TRUE(sameColours(h.cellAt(11, 5), colours(15, 4)));   // pair2
    EXPECT_TRUE(h.platform.screen.cursorShown());
    // The name begins in column 15 and "FD\DAY1" has seven characters, so the cursor stands at 15
    // + 7 = 22, ready for the next one.
    EXPECT_EQ(h.platform.screen.cursorCol(), 22);
    EXPECT_EQ(h.platform.screen.cursorRow(), 11);

    h.press(keys::Esc);
    EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
    EXPECT_EQ(h.sys.lastFileName, "FD\\DAY1");
}

TEST_F(FileDialogs, TheEditorTakesLettersDigitsColonAndBackslashOnly) {
    // The name field has 22 places. A string of this length fills it, and one shorter by a
    // character leaves room for a single key.
    const std::string full(22, 'Q');
    struct Case {
        std::string start;
        std::vector<std::string> keys;
        std::string name;
        std::vector<std::string> tunes;
    };
    // Lower-case letters are taken as capitals. Left deletes like Backspace; both are silent when
    // there is something to delete and rejected on an empty name. With 21 characters one more key
    // is taken, with 22 it is rejected.
    const Case cases[] = {
        {"", {"a"}, "A", {"tuneAcknowledge"}},
        {"", {"9", ":", "\\"}, "9:\\", {"tuneAcknowledge", "tuneAcknowledge", "tuneAcknowledge"}},
        {"", {".", " ", "-", "_", keys::F1, keys::Right}, "", std::vector<std::string>(6, "tuneKeyRejected")},
        {"", {keys::Backspace}, "", {"tuneKeyRejected"}},
        {"", {keys::Left}, "", {"tuneKeyRejected"}},
        {"AB", {keys::Backspace}, "A", {}},
        {"AB", {keys::Left, keys::Left}, "", {}},
        {full.substr(1), {"z"}, full.substr(1) + "Z", {"tuneAcknowledge"}},
        {full, {"Z"}, full, {"tuneKeyRejected"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " + " + std::to_string(c.keys.size()) + " keys");
        Harness& h = harness();
        h.sys.lastFileName = c.start;
        h.start(Next::loadFile);
        for (const std::string& k : c.keys) h.press(k);
        // The expected name is filled up with blanks to 22 places and followed by the frame, so a
        // character left behind by a deletion is noticed too.
        EXPECT_EQ(h.textAt(11, 15, 24), (c.name + std::string(22, ' ')).substr(0, 22) + " ║");
        EXPECT_EQ(h.tunes(), c.tunes);
        // The cursor stands after the name, or on its last character when it is full.
        EXPECT_EQ(h.platform.screen.cursorCol(), 15 + std::min<int>(static_cast<int>(c.name.size()), 21));
        EXPECT_TRUE(h.platform.screen.cursorShown());
    }
}

// Loading takes two Enters: the first brings up the question, the second would load. The question
// hides the cursor and accepts neither letters nor digits, and Esc leads back to a name that can
// still be edited.
TEST_F(FileDialogs, TheLoadAsksFirstAndEscKeepsTheName) {
    Harness& h = harness();
    h.start(Next::loadFile);
    h.type("DAY1");
    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.textAt(14, 5, 32), " Existing log data WILL BE LOST ");
    // The row starts in column 5 and " Existing log data " takes 19 places, so WILL BE LOST begins
    // in column 24. The blinking starts exactly there.
    EXPECT_TRUE(h.cellAt(14, 24).blink);
    EXPECT_FALSE(h.cellAt(14, 23).blink);
    EXPECT_EQ(h.textAt(15, 4, 34), "├────────────────────────────────┤");
    EXPECT_EQ(h.textAt(16, 5, 32), " ESC·abort           ◄┘·OK/LOAD ");
    EXPECT_FALSE(h.platform.screen.cursorShown());
    h.press("X");
    EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyAccepted", "tuneKeyRejected"}));

    // Esc draws the dialog over the question without clearing the screen.
    h.platform.screen.locate(25, 1);
    // A mark outside the dialog, in the bottom row. Had Esc cleared the screen, it would be gone.
    h.platform.screen.write("#");
    h.press(keys::Esc);
    EXPECT_EQ(h.textAt(25, 1, 1), "#");
    EXPECT_EQ(h.textAt(14, 5, 32), panelEnter);
    EXPECT_EQ(h.textAt(11, 15, 4), "DAY1");
    h.press("2");
    EXPECT_EQ(h.textAt(11, 15, 5), "DAY12");
}

TEST_F(FileDialogs, LoadingReplacesLogParametersAndCounts) {
    // This harness is not started; it just supplies a system whose log can be turned into file
    // bytes.
    Harness saver;
    logSomeQsos(saver.sys, 20);
    folder.put("day1.fdd", savedBytesOf(saver.sys));

    Harness& h = harness();
    // The log in memory differs from the file in its calls, its counts and its current band, so
    // that whatever the load fails to replace is noticed.
    logSomeQsos(h.sys, 3, "W1AW");
    h.sys.log.currentBandMode = 'P';
    h.sys.log.bandModeMarker = {10, 35};
    h.start(Next::loadFile);
    h.type("day1");
    h.press(keys::Enter);
    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyAccepted", "tuneSuccess"}));
    EXPECT_EQ(h.textAt(14, 5, 32), "     ***  FILE  LOADED  ***     ");
    EXPECT_EQ(h.textAt(16, 5, 32), "     Strike any key to exit     ");
    EXPECT_EQ(h.textAt(5, 7, 28), " N0CALL 1993 \"FIELD DAY LOG\"");
    // 200 characters of header and 20 records of 20 characters, 600 in all. The comparison below
    // leaves out the header, because savedBytesOf built it in a copy and the saver's own log text
    // does not have it.
    EXPECT_EQ(h.sys.log.logText.size(), 200u + 20 * 20);
    EXPECT_EQ(h.sys.log.logText.substr(200), saver.sys.log.logText.substr(200));
    EXPECT_EQ(h.sys.log.bandModeCounts, saver.sys.log.bandModeCounts);
    // The band and mode are not taken from the file: a load puts them back to E, and the marker on
    // the screen has to move along with them.
    EXPECT_EQ(h.sys.log.currentBandMode, 'E');
    EXPECT_EQ(h.sys.log.bandModeMarker, (ScreenPos{8, 15}));
    EXPECT_EQ(h.sys.stationParameters, saver.sys.stationParameters);
    EXPECT_EQ(h.sys.lastFileName, "DAY1");

    h.clearTunes();
    h.press("x");
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneKeyAccepted"});
    EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
}

// Each way a load can fail shows its message in the panel; after the key the panel is
// back, the name is as typed, and the log in memory is the one from before.
TEST_F(FileDialogs, EveryFailedLoadShowsItsMessageAndKeepsTheLog) {
    struct Case {
        std::string name;
        std::string fileBytes;  // put in DAY1.FDD
        int readFails;
        std::string message;
        int col;
    };
    // A file is bad when it is empty or when the end mark is its first byte. That mark is written
    // in octal on purpose: an octal escape ends after three digits, while "\x1aE" would take the E
    // as one more hexadecimal digit. Codes without a text of their own are shown by their number,
    // like 61 here.
    const Case cases[] = {
        {"NOSUCH", "", 0, "FILE NOT FOUND", 14},
        {"DAY1", "", 0, "BAD FILE", 17},
        {"DAY1", "\032E>K9XYZ", 0, "BAD FILE", 17},
        {"NODIR\\DAY1", "", 0, "PATH NOT FOUND", 14},
        {"A:DAY1", "", 0, "INVALID DRIVE:", 14},
        {"", "", 0, "INVALID FILENAME", 13},
        {"DAY1", "x", deviceIoError, "DISK BAD, OR NOT FORMATTED", 8},
        {"DAY1", "x", diskNotReady, "DISK NOT READY", 14},
        {"DAY1", "x", diskMediaError, "BAD DISK", 17},
        {"DAY1", "x", diskFull, "DISK ERROR # 61 ", 13},
        {"DAY1", "x", outOfMemory, "INSUFFICIENT MEMORY!", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " for '" + c.name + "'");
        folder.put("DAY1.FDD", c.fileBytes);
        Harness& h = harness();
        logSomeQsos(h.sys, 5);
        QsoLog before = h.sys.log;
        StationParameters paramsBefore = h.sys.stationParameters;
        // Must come after harness(), which sets faults anew, and before the second Enter, which
        // starts the reading.
        faults->readFails = c.readFails;
        h.start(Next::loadFile);
        h.type(c.name);
        h.press(keys::Enter);
        h.clearTunes();
        h.press(keys::Enter);
        // The first tune is for the Enter; a failed load then plays the rejection twice. The
        // question before it was answered within the tunes already cleared.
        EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyAccepted", "tuneKeyRejected", "tuneKeyRejected"}));
        EXPECT_EQ(h.textAt(14, c.col, static_cast<int>(c.message.size())), c.message);
        EXPECT_TRUE(h.cellAt(14, c.col).blink);
        EXPECT_EQ(h.textAt(16, 5, 32), "   Strike any key to continue   ");
        // The message stays inside the panel. Nothing may be drawn below the dialog, unlike the
        // larger box shown for a file that is no log.
        for (int row = 20; row <= 23; ++row) EXPECT_EQ(h.row(row), blank40);

        h.clearTunes();
        h.press(keys::Space);
        EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneAcknowledge"});
        EXPECT_EQ(h.textAt(14, 5, 32), panelEnter);
        EXPECT_EQ(h.textAt(16, 5, 32), loadKeys);
        EXPECT_EQ(h.textAt(11, 15, 22), (c.name + std::string(22, ' ')).substr(0, 22));
        EXPECT_EQ(h.sys.log.logText, before.logText);
        EXPECT_EQ(h.sys.log.bandModeCounts, before.bandModeCounts);
        EXPECT_EQ(h.sys.stationParameters, paramsBefore);
        // The typed name stays in the editor, but the name of the last file changes with a
        // successful load and not with the attempt.
        EXPECT_EQ(h.sys.lastFileName, "");
        h.press(keys::Esc);
    }
}

TEST_F(FileDialogs, AFileThatIsNoLogIsRefusedAndTheLogStays) {
    const std::string header = makeEmptyLogText();
    // A whole record of 20 characters: the letter, '>', the call, '<', filling and the time in the
    // last four places.
    const std::string record = "E>K9XYZ<xxxx1xxx1407";
    // The first three have no valid signature: in capitals, no header at all, or at index 150
    // instead of 196. The next two have a good header but end inside a record, and both are 229
    // bytes long. The last has a record of the right length whose '>' is one place too far on, so
    // checking the length alone would let it through.
    for (const std::string& bytes : {
             std::string(196, 'x') + "QX0Z\r\n\x1a",
             std::string("\r\n\x1a"),
             std::string(150, 'x') + "qx0z",
             header + record + record.substr(0, 6) + "\r\n\x1a",  // cut inside the second record: 229 bytes
             header + record + record.substr(0, 9),                // cut, without the line end
             header + "EE>K9XYZ<xxx1xxx1407\r\n\x1a",             // whole, but out of step
         }) {
        SCOPED_TRACE(bytes.size());
        folder.put("DAY1.FDD", bytes);
        Harness& h = harness();
        logSomeQsos(h.sys, 5);
        QsoLog before = h.sys.log;
        h.start(Next::loadFile);
        h.type("DAY1");
        h.press(keys::Enter);
        h.clearTunes();
        h.press(keys::Enter);
        EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyAccepted", "tuneKeyRejected", "tuneKeyRejected"}));
        // This box is larger than the panel and reaches down to row 22, so going back needs a
        // cleared screen and not just a redrawn panel.
        EXPECT_EQ(h.textAt(13, 4, 34), " ╔══════════════════════════════╗ ");
        EXPECT_EQ(h.textAt(14, 4, 34), " ║     Corrupt data in file     ║░");
        EXPECT_EQ(h.textAt(16, 4, 34), " ║        Not a log file        ║░");
        EXPECT_EQ(h.textAt(18, 5, 33), "║   *** FILE  NOT LOADED ***   ║░");
        EXPECT_TRUE(h.cellAt(18, 9).blink);
        EXPECT_EQ(h.textAt(20, 5, 33), "║  Strike any key to continue  ║░");
        EXPECT_EQ(h.textAt(22, 6, 32), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");

        h.clearTunes();
        h.press(keys::Enter);
        EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneAcknowledge"});
        EXPECT_EQ(h.row(22), blank40);  // drawn afresh on a cleared screen
        EXPECT_EQ(h.textAt(11, 15, 5), "DAY1 ");
        EXPECT_EQ(h.textAt(14, 5, 32), panelEnter);
        EXPECT_EQ(h.sys.log.logText, before.logText);
        EXPECT_EQ(h.sys.log.bandModeCounts, before.bandModeCounts);
        h.press(keys::Esc);
    }
}

TEST_F(FileDialogs, ALineTooLongForTheTextStorageIsInsufficientMemory) {
    Harness saver;
    logSomeQsos(saver.sys, 50);
    std::string bytes = savedBytesOf(saver.sys);
    folder.put("BIG.FDD", bytes);
    // The three bytes taken off are the line end and the end mark, which are not part of the line.
    // With 50 QSOs the line is 200 + 50 * 20 = 1200 characters, so the budgets tried are 1199 and
    // 1200.
    const std::uint32_t lineLength = static_cast<std::uint32_t>(bytes.size() - 3);

    // The old log's own storage counts as free: a budget of exactly the line loads it.
    for (std::uint32_t budget : {lineLength - 1, lineLength}) {
        SCOPED_TRACE(budget);
        Harness& h = harness(budget);
        h.start(Next::loadFile);
        h.type("BIG");
        h.press(keys::Enter);
        h.press(keys::Enter);
        if (budget < lineLength) {
            EXPECT_EQ(h.textAt(14, 11, 20), "INSUFFICIENT MEMORY!");
            // The failed load must leave the log as it was at the start, not cut short at the
            // budget.
            EXPECT_EQ(h.sys.log.logText, makeEmptyLogText());
        } else {
            EXPECT_EQ(h.textAt(14, 5, 32), "     ***  FILE  LOADED  ***     ");
            EXPECT_EQ(h.sys.log.logText.size(), lineLength);
        }
    }
}

// No file has this name, so there is no question and one Enter saves. The file has 203 bytes: a
// header of 13 + 10 + 173 + 4 characters, the line end and the end mark.
TEST_F(FileDialogs, SavingANewNameWritesAtOnce) {
    Harness& h = harness();
    h.sys.displayMode = displayColour;
    applyDisplayMode(h.sys);
    runAlone(runSaveDialog);
    EXPECT_EQ(h.textAt(8, 3, 37), "║        SAVE FILE  to disk        ║░");
    EXPECT_EQ(h.textAt(16, 5, 32), saveKeys);
    h.type("day1");
    h.clearTunes();
    // Read before the Enter, because the dialog holds its "Please wait!" picture for a while after
    // saving. The harness clock has to show at least 1.2 s gone by.
    double before = h.clock.secondsSinceMidnight();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyAccepted", "tuneSuccess"}));
    EXPECT_EQ(h.textAt(14, 5, 32), "      ***  FILE SAVED  ***      ");
    EXPECT_EQ(h.textAt(16, 5, 32), "          Please wait!          ");
    EXPECT_TRUE(h.cellAt(16, 15).blink);
    EXPECT_GE(h.clock.secondsSinceMidnight() - before, 1.2);
    // Right after start-up: nothing set, no QSOs.
    EXPECT_EQ(folder.bytesOf("DAY1.FDD"), std::string(13, 'x') + "CDTB5W-BAT" + std::string(173, 'x') + "qx0z\r\n\x1a");
    EXPECT_EQ(h.sys.lastFileName, "DAY1");
    EXPECT_EQ(h.sys.log.logText.substr(0, 23), std::string(13, 'x') + "CDTB5W-BAT");  // the header stays built
}

TEST_F(FileDialogs, SavingOverAFileAsksAndEscLeavesItUntouched) {
    // The name on the disk is in lower case while the dialog works with capitals. The existing
    // file must be found all the same and keep its own spelling, with no second file beside it.
    folder.put("day1.fdd", "old bytes");
    Harness& h = harness();
    logSomeQsos(h.sys, 7);
    h.start(Next::saveFile);
    h.type("DAY1");
    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyAccepted", "tuneAcknowledge"}));
    EXPECT_EQ(h.textAt(14, 5, 32), " FILE ALREADY EXISTS overwrite? ");
    // The capitals blink and the question after them does not: the row starts in column 5, so FILE
    // is at 6 and "overwrite?" at 26.
    EXPECT_TRUE(h.cellAt(14, 6).blink);
    EXPECT_FALSE(h.cellAt(14, 26).blink);
    EXPECT_EQ(h.textAt(16, 5, 32), " ESC·abort          ◄┘·YES/SAVE ");
    h.clearTunes();
    h.press("y");
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneKeyRejected"});

    h.press(keys::Esc);
    EXPECT_EQ(h.textAt(14, 5, 32), panelEnter);
    EXPECT_EQ(h.textAt(11, 15, 5), "DAY1 ");
    EXPECT_EQ(folder.bytesOf("day1.fdd"), "old bytes");

    // Esc has forgotten the earlier question, so this Enter asks again and the next one
    // overwrites.
    h.press(keys::Enter);
    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyAccepted", "tuneSuccess"}));
    EXPECT_EQ(folder.bytesOf("day1.fdd"), savedBytesOf(h.sys));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"day1.fdd"});
}

TEST_F(FileDialogs, EveryFailedSaveShowsItsMessageAndKeepsTheName) {
    struct Case {
        std::string name;
        int probeFails;
        int writeFails;
        std::string message;
        int col;
    };
    // A save can fail at two points: in the probe for an existing file and in the write. The same
    // code may read differently at each, so the table says where it strikes. Bad drives, folders
    // and names need no failure switched on.
    const Case cases[] = {
        {"DAY1", 0, diskFull, "INSUFFICIENT FREE DISK SPACE", 7},
        {"DAY1", 0, permissionDenied, "DISK - WRITE PROTECTED", 10},
        {"DAY1", 0, tooManyFiles, "DISK CONTAINS TOO MANY FILES", 7},
        {"DAY1", 0, fileNotFound, "DISK ERROR # 53 ", 13},  // in the write, 53 is just a number
        {"DAY1", diskNotReady, 0, "DISK NOT READY", 14},
        {"DAY1", deviceIoError, 0, "DISK BAD, OR NOT FORMATTED", 8},
        {"A:DAY1", 0, 0, "INVALID DRIVE:", 14},
        {"NODIR\\DAY1", 0, 0, "PATH NOT FOUND", 14},
        {"", 0, 0, "INVALID FILENAME", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Harness& h = harness();
        h.sys.lastFileName = "BEFORE";
        faults->probeFails = c.probeFails;
        faults->writeFails = c.writeFails;
        h.start(Next::saveFile);
        // The editor starts with the last name, BEFORE, whose six letters have to go before
        // another name is typed.
        for (int i = 0; i < 6; ++i) h.press(keys::Backspace);
        h.type(c.name);
        h.clearTunes();
        // One Enter is enough to reach the failure, as the folder is empty and there is no file to
        // ask about.
        h.press(keys::Enter);
        EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyAccepted", "tuneKeyRejected", "tuneKeyRejected"}));
        EXPECT_EQ(h.textAt(14, c.col, static_cast<int>(c.message.size())), c.message);
        EXPECT_TRUE(h.cellAt(14, c.col).blink);
        h.press(keys::Enter);
        EXPECT_EQ(h.textAt(16, 5, 32), saveKeys);
        EXPECT_EQ(h.textAt(11, 15, 22), (c.name + std::string(22, ' ')).substr(0, 22));
        EXPECT_EQ(h.sys.lastFileName, "BEFORE");
        // A failed save leaves no file behind, not even an empty or half-written one.
        EXPECT_EQ(folder.names(), std::vector<std::string>{});
        h.press(keys::Esc);
    }
}

TEST_F(FileDialogs, AFailedSaveLeavesTheOldFileByteForByte) {
    const std::string old = "an earlier save\r\n\x1a";
    folder.put("DAY1.FDD", old);
    int writes = 0;
    // Acts like a disk that fills up: the first call takes half the bytes, which a write may do,
    // and the later ones fail with ENOSPC. The failure thus comes after new data has reached the
    // disk, the point at which writing straight into the old file would have ruined it.
    auto fillsUp = [&](int fd, const void* data, std::size_t size) -> long {
        if (++writes == 1) return static_cast<long>(::write(fd, data, size / 2));
        errno = ENOSPC;
        return -1;
    };
    // This harness is built without harness(), because the failure has to happen inside the real
    // file system and not in front of it. faults stays null in this test.
    h = std::make_unique<Harness>(makePosixFileSystem({.root = folder.path(), .drives = {}, .write = fillsUp}));
    logSomeQsos(h->sys, 30);
    h->start(Next::saveFile);
    h->type("DAY1");
    h->press(keys::Enter);
    h->press(keys::Enter);  // overwrite
    EXPECT_EQ(h->textAt(14, 7, 28), "INSUFFICIENT FREE DISK SPACE");
    EXPECT_EQ(folder.bytesOf("DAY1.FDD"), old);
    // A single name shows that nothing written on the way is left in the folder.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"DAY1.FDD"});
}

TEST_F(FileDialogs, ASavedLogLoadsBackIntoAFreshSystem) {
    Harness& saver = harness();
    logSomeQsos(saver.sys, 123);
    saver.sys.stationParameters.timeZone = "PDT";
    saver.sys.stationParameters.category = "C";
    saver.sys.stationParameters.bonusClaims[messageCount] = 70;
    saver.sys.stationParameters.bonusTotal = 170;
    saver.start(Next::saveFile);
    // Drive C: stands for the temporary folder, so the file appears there as FIELDDAY.FDD. The
    // name without a drive leads the loader to the same file.
    saver.type("C:\\FIELDDAY");
    saver.press(keys::Enter);
    ASSERT_TRUE(folder.bytesOf("FIELDDAY.FDD"));
    System& a = saver.sys;

    // A second harness over the same folder. Calling harness() again would destroy the saver,
    // whose system is still compared with the loaded one below.
    Harness loader(onDisk(folder));
    loader.start(Next::loadFile);
    loader.type("fieldday");
    // The three Enters answer the name, the question about the existing log and the message that
    // the file is loaded.
    loader.press(keys::Enter);
    loader.press(keys::Enter);
    loader.press(keys::Enter);
    System& b = loader.sys;
    EXPECT_EQ(b.log.logText, a.log.logText);
    EXPECT_EQ(b.log.bandModeCounts, a.log.bandModeCounts);
    EXPECT_EQ(b.log.qsoTotal, 123);
    EXPECT_EQ(b.stationParameters, a.stationParameters);
    EXPECT_EQ(b.lastFileName, "FIELDDAY");
}

// The same round trip as above, but with QSOs entered by keys, so the records are those the LOG
// screen itself writes. For each call the first Enter looks it up and the second logs it.
TEST_F(FileDialogs, QsosLoggedOnTheLogScreenComeBackThroughAFile) {
    Harness& a = harness();
    a.setTime("09:05:00");
    a.start(Next::logScreen);
    for (std::string_view call : {"W1AW", "K9XYZ"}) {
        a.type(call);
        a.press(keys::Enter);
        a.press(keys::Enter);
    }
    // F1 opens the save dialog from the LOG screen. After saving the program goes back there and
    // not to the main menu, as the row with K9XYZ shows.
    a.press(keys::F1);
    EXPECT_EQ(a.textAt(8, 3, 37), "║        SAVE FILE  to disk        ║░");
    a.type("DAY1");
    a.press(keys::Enter);
    EXPECT_EQ(a.row(18), "║   2    K9XYZ     09:05    40    SSB  ║");  // back on the LOG screen

    Harness b(onDisk(folder));
    b.start();
    b.press("2");
    b.type("DAY1");
    b.press(keys::Enter);
    b.press(keys::Enter);
    b.press(keys::Enter);
    EXPECT_EQ(b.sys.log.logText, a.sys.log.logText);
    EXPECT_EQ(b.sys.log.bandModeCounts, a.sys.log.bandModeCounts);
    b.press("3");
    // The newest QSO is on top, so number 2 stands in the row above number 1. The numbers are not
    // in the file; they follow from the order of the records.
    EXPECT_EQ(b.row(18), "║   2    K9XYZ     09:05    40    SSB  ║");
    EXPECT_EQ(b.row(19), "║   1    W1AW      09:05    40    SSB  ║");
    EXPECT_EQ(b.textAt(12, 6, 6), "│   2│");
}

TEST_F(FileDialogs, TheListShowsTheLogFilesAndTheFreeSpace) {
    // Names of different kinds: lower case, which is listed in capitals, another extension, which
    // is not listed, and a name too long for eight places.
    folder.put("day1.fdd", "");
    folder.put("DAY2.FDD", "");
    folder.put("NOTES.TXT", "");
    folder.put("FIELDDAY2024.FDD", "");
    Harness& h = harness();
    faults->probeFails = diskNotReady;  // the probe's failures are ignored
    h.start(Next::loadFile);
    h.type("KEEP");
    h.clearTunes();
    h.press(keys::F3);
    EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyAccepted", "tuneAcknowledge"}));
    EXPECT_EQ(h.textAt(3, 2, 38), "║ LIST OF LOG FILES on default drive ║");
    EXPECT_EQ(h.row(6), blank40);
    EXPECT_EQ(h.row(7), "C:\\" + std::string(37, ' '));
    // A name longer than eight places takes the room it needs.
    EXPECT_EQ(h.row(8), "DAY1    .FDD DAY2    .FDD" + std::string(15, ' '));
    EXPECT_EQ(h.row(9), "FIELDDAY2024.FDD" + std::string(24, ' '));
    EXPECT_EQ(h.textAt(10, 1, 1), " ");
    // The amount depends on the disk the test runs on, so only the words after it are checked.
    EXPECT_NE(h.row(10).find(" Bytes free"), std::string::npos);
    EXPECT_EQ(h.row(11), blank40);
    EXPECT_EQ(h.textAt(23, 7, 28), "│ Strike any key to return │");
    // The list scrolls in a window of its own. It must be given up again when the list is done, or
    // later screens would scroll in the wrong rows.
    EXPECT_EQ(h.platform.screen.windowTop(), 1);

    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneAcknowledge"});
    EXPECT_EQ(h.textAt(8, 3, 37), "║       LOAD FILE  from disk       ║░");
    EXPECT_EQ(h.textAt(11, 15, 5), "KEEP ");
}

TEST_F(FileDialogs, NoLogFilesAndListFailuresAreWrittenInTheWindow) {
    struct Case {
        int listFails;
        std::string message;
        int col;
        bool blink;
        std::string tune;
    };
    // No log files is no fault: one acknowledgement for it, one more for the key.
    const Case cases[] = {
        {0, "NO LOG FILES FOUND", 12, false, "tuneAcknowledge"},
        {diskNotReady, "DISK NOT READY", 14, true, "tuneKeyRejected"},
        {deviceIoError, "DISK BAD, OR NOT FORMATTED", 8, true, "tuneKeyRejected"},
        {diskFull, "DISK ERROR # 61 ", 13, true, "tuneKeyRejected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Harness& h = harness();
        faults->listFails = c.listFails;
        h.start(Next::saveFile);
        h.clearTunes();
        h.press(keys::F3);
        // Both outcomes begin with the tune for F3. A real failure adds the rejection twice, an
        // empty list its acknowledgement once.
        std::vector<std::string> tunes{"tuneKeyAccepted", c.tune};
        if (c.blink) tunes.push_back(c.tune);
        EXPECT_EQ(h.tunes(), tunes);
        h.clearTunes();
        EXPECT_EQ(h.textAt(12, c.col, static_cast<int>(c.message.size())), c.message);
        EXPECT_EQ(h.cellAt(12, c.col).blink, c.blink);
        EXPECT_EQ(h.textAt(23, 7, 28), "│ Strike any key to return │");
        h.press(keys::Esc);
        EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneAcknowledge"});
        // F3 was pressed in the save dialog, so the list has to return to that one and not to the
        // load dialog.
        EXPECT_EQ(h.textAt(8, 3, 37), "║        SAVE FILE  to disk        ║░");
        h.press(keys::Esc);
    }
}

TEST_F(FileDialogs, ALongListScrollsInsideItsWindow) {
    // Numbers from 100 to 149 have three digits throughout, so the order by name is also the order
    // by number and the rows can be foretold.
    for (int i = 0; i < 50; ++i) folder.put("LOG" + std::to_string(100 + i) + ".FDD", "");
    Harness& h = harness();
    h.start(Next::loadFile);
    h.press(keys::F3);
    // 1 directory line, 17 lines of names, the free space: 19 lines in 15 rows.
    EXPECT_NE(h.row(21).find(" Bytes free"), std::string::npos);
    // Three names fit in a row. 50 names make 16 full rows and one with the last two, LOG148 and
    // LOG149.
    EXPECT_EQ(h.row(20), "LOG148  .FDD LOG149  .FDD" + std::string(15, ' '));
    // The four lines gone are the directory line and three rows of names, LOG100 to LOG108. The
    // heading above and the box below lie outside the window and must not have moved.
    EXPECT_EQ(h.textAt(7, 1, 12), "LOG109  .FDD");  // the first four lines have scrolled away
    EXPECT_EQ(h.textAt(3, 2, 38), "║ LIST OF LOG FILES on default drive ║");
    EXPECT_EQ(h.row(6), blank40);
    EXPECT_EQ(h.textAt(22, 7, 28), "┌──────────────────────────┐");
    EXPECT_EQ(h.textAt(24, 7, 28), "└──────────────────────────┘");
    EXPECT_EQ(h.row(25), blank40);
}

}  // namespace
}  // namespace qx0z::test
