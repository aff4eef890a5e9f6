// A log named on the command line: loaded after the opening screen through LOAD FILE,
// its figures on the LOG screen equal to those of its entry summary, its name offered by
// SAVE FILE; and a failure shown on the LOAD FILE screen.
#include <gtest/gtest.h>

#include "app/log_commands.h"
#include "files/file_dialogs.h"
#include "harness.h"
#include "log/entry_summary.h"
#include "log/journal_entries.h"
#include "log/log_file.h"
#include "log_fixtures.h"

namespace qx0z::test {
namespace {

const std::string blank40(40, ' ');

// The program as main() runs it with `name` on the command line.
void startWithLog(Harness& h, const std::string& name) {
    h.startWith([name](System& s) {
        startUp(s);
        runProgram(s, openLogAtStart(s, name));
    });
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

TEST(StartWithLog, TheLogScreenShowsTheFiguresOfTheEntrySummary) {
    for (const LogFixture& f : logFixtures()) {
        SCOPED_TRACE(f.name);
        TempFolder folder;
        folder.put("FD.FDD", logFileBytes(f.text));
        auto read = readLogAtPath(folder.pathOf("FD.FDD"), defaultTextStorage);
        ASSERT_TRUE(std::holds_alternative<ReadLog>(read));
        const ReadLog& log = std::get<ReadLog>(read);
        EntrySummary summary = entrySummary(log.header.bandModeCounts, log.header.stationParameters);
        EXPECT_EQ(summary.claimedScore, f.claimedScore);

        Harness h(onDisk(folder));
        startWithLog(h, "FD");
        EXPECT_EQ(h.textAt(22, 14, 14), "Strike ANY key");
        h.press("x");
        // Confirmed as LOAD FILE confirms it, then the main menu.
        EXPECT_EQ(h.textAt(11, 3, 36), "║ FILENAME: FD                     ║");
        EXPECT_EQ(h.textAt(14, 5, 32), "     ***  FILE  LOADED  ***     ");
        EXPECT_EQ(h.textAt(16, 5, 32), "     Strike any key to exit     ");
        h.press("x");
        EXPECT_EQ(h.textAt(8, 10, 21), "║     MAIN MENU     ║");
        EXPECT_EQ(h.sys.log.logText, f.text);
        h.press("3");
        long long qsos = summary.phoneQsos + summary.cwQsos;
        EXPECT_EQ(trimmed(h.textAt(12, 7, 4)), qsos > 0 ? std::to_string(qsos) : "");
        EXPECT_EQ(trimmed(h.textAt(12, 34, 4)), summary.claimedScore > 0 ? std::to_string(summary.claimedScore) : "");
    }
}

TEST(StartWithLog, TheLoadedNameIsTheOneSaveFileOffers) {
    TempFolder folder;
    folder.put("day1.fdd", logFileBytes(savedText(fiveQsos(), StationParameters{})));
    Harness h(onDisk(folder));
    startWithLog(h, "DAY1");
    h.press("x");
    h.press("x");
    EXPECT_EQ(h.sys.lastFileName, "DAY1");
    h.press("3");
    h.press(keys::F1);
    EXPECT_EQ(h.textAt(8, 3, 36), "║        SAVE FILE  to disk        ║");
    EXPECT_EQ(h.textAt(11, 15, 22), "DAY1" + std::string(18, ' '));
}

// Every failure is the dialog's own report; a key gives the editor with the name, where
// Esc leads to the main menu with the empty log of the start.
TEST(StartWithLog, AFailedLoadIsReportedOnTheLoadFileScreen) {
    struct Case {
        std::string name;
        std::string fileBytes;  // put in DAY1.FDD
        int row, col;
        std::string message;
    };
    const Case cases[] = {
        {"NOSUCH", "", 14, 14, "FILE NOT FOUND"},
        {"DAY1", "", 14, 17, "BAD FILE"},
        {"NODIR\\DAY1", "", 14, 14, "PATH NOT FOUND"},
        {"DAY1", std::string(196, 'x') + "QX0Z\r\n\x1a", 14, 11, "Corrupt data in file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TempFolder folder;
        folder.put("DAY1.FDD", c.fileBytes);
        Harness h(onDisk(folder));
        startWithLog(h, c.name);
        h.press("x");
        EXPECT_EQ(h.textAt(8, 3, 36), "║       LOAD FILE  from disk       ║");
        EXPECT_EQ(h.textAt(c.row, c.col, static_cast<int>(c.message.size())), c.message);
        h.press(keys::Space);
        EXPECT_EQ(h.textAt(11, 15, 22), (c.name + std::string(22, ' ')).substr(0, 22));
        EXPECT_EQ(h.textAt(14, 5, 32), " Enter filename (w/o extension) ");
        h.press(keys::Esc);
        EXPECT_EQ(h.textAt(8, 10, 21), "║     MAIN MENU     ║");
        EXPECT_EQ(h.sys.log.logText, makeEmptyLogText());
        EXPECT_EQ(h.sys.lastFileName, "");
    }
}

// A log recovered from the journal with changes no file holds is never replaced without
// a word: the question of LOAD FILE comes first. Esc keeps the recovered log, with the
// dialog's editor on the name; Enter loads the named log.
TEST(StartWithLog, OverARecoveredLogItAsksFirst) {
    std::string lastRun = journal::header();
    QsoLog recovered = fiveQsos();
    for (std::size_t p = firstRecord; p < recovered.logText.size(); p += QSO_RECORD_LENGTH)
        lastRun += journal::encodeEntry(journal::qsoLogged,
                                        journal::qsoLoggedPayload(recovered.logText.substr(p - 1, QSO_RECORD_LENGTH)));
    TempFolder folder;
    StationParameters params;
    params.ownCall = "N0CALL";
    LogText named = savedText(fiveQsos(), params);
    folder.put("FD.FDD", logFileBytes(named));
    for (bool load : {false, true}) {
        SCOPED_TRACE(load ? "Enter" : "Esc");
        MemoryJournal journal;
        journal.bytes = lastRun;
        Harness h(onDisk(folder));
        h.platform.journal = &journal;
        startWithLog(h, "FD");
        h.press("x");
        EXPECT_EQ(h.textAt(9, 3, 35), "           LOG RECOVERED           ");
        h.press("x");
        EXPECT_EQ(h.textAt(11, 3, 36), "║ FILENAME: FD                     ║");
        EXPECT_EQ(h.textAt(14, 5, 32), " Existing log data WILL BE LOST ");
        LogText kept = h.sys.log.logText;
        if (!load) {
            h.press(keys::Esc);
            EXPECT_EQ(h.textAt(14, 5, 32), " Enter filename (w/o extension) ");
            h.press(keys::Esc);
            EXPECT_EQ(h.textAt(8, 10, 21), "║     MAIN MENU     ║");
            EXPECT_EQ(h.sys.log.logText, kept);
            EXPECT_TRUE(h.sys.unsavedChanges);
            continue;
        }
        h.press(keys::Enter);
        EXPECT_EQ(h.textAt(14, 5, 32), "     ***  FILE  LOADED  ***     ");
        h.press("x");
        EXPECT_EQ(h.textAt(8, 10, 21), "║     MAIN MENU     ║");
        EXPECT_EQ(h.sys.stationParameters.ownCall, "N0CALL");
        EXPECT_FALSE(h.sys.unsavedChanges);
    }
}

TEST(StartWithLog, TheNameFollowsTheRulesOfTheNameField) {
    const std::string longest(22, 'D');
    struct Case {
        std::string argument;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"fd", "FD"},
        {"FD.FDD", "FD"},
        {"day1.fdd", "DAY1"},
        {"A:\\FD\\DAY1", "A:\\FD\\DAY1"},
        {longest, longest},
        {longest + ".FDD", longest},
        {longest + "D", std::nullopt},
        {"", std::nullopt},
        {".FDD", std::nullopt},
        {"FD.TXT", std::nullopt},
        {"FD/DAY1", std::nullopt},
        {"MY LOG", std::nullopt},
        {"FIELD-DAY", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(logNameFromArgument(c.argument), c.name);
    }
}

}  // namespace
}  // namespace qx0z::test
