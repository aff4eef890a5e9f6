// --summary and --check over log files on disk: the figures and findings of the fixture
// logs, JSON that a JSON reader takes, and one line with a status of its own for a file
// that cannot be read.
#include "app/log_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"
#include "log/entry_summary.h"
#include "log/log_file.h"
#include "log_fixtures.h"

namespace qx0z::test {
namespace {

// What python3 prints for `program` run on the file `path`; "python failed" when it fails.
std::string pythonOn(const std::string& program, const std::string& path) {
    std::string command = "python3 -c '" + program + "' '" + path + "' 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "python failed";
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    return pclose(pipe) == 0 ? out : "python failed: " + out;
}

std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CommandRun {
    int status;
    std::string out, err;
};

CommandRun summary(const std::string& path, bool json, std::size_t textStorage = defaultTextStorage) {
    std::ostringstream out, err;
    int status = printEntrySummary(path, json, textStorage, out, err);
    return {status, out.str(), err.str()};
}

CommandRun check(const std::string& path, std::size_t textStorage = defaultTextStorage) {
    std::ostringstream out, err;
    int status = checkLogFile(path, textStorage, out, err);
    return {status, out.str(), err.str()};
}

TEST(LogCommands, EachFixtureGivesItsFiguresAndItsFindings) {
    TempFolder folder;
    for (const LogFixture& f : logFixtures()) {
        SCOPED_TRACE(f.name);
        folder.put("FD.FDD", logFileBytes(f.text));
        std::string path = folder.pathOf("FD.FDD");

        CommandRun json = summary(path, true);
        EXPECT_EQ(json.status, commandDone);
        EXPECT_EQ(json.err, "");
        folder.put("summary.json", json.out);
        EXPECT_EQ(pythonOn("import json,sys; d=json.load(open(sys.argv[1])); "
                           "print(d[\"phoneQsos\"], d[\"cwQsos\"], d[\"qsoPoints\"], d[\"bonusPoints\"], d[\"claimedScore\"])",
                           folder.pathOf("summary.json")),
                  std::to_string(f.phoneQsos) + " " + std::to_string(f.cwQsos) + " " + std::to_string(f.qsoPoints) +
                      " " + std::to_string(f.bonusPoints) + " " + std::to_string(f.claimedScore) + "\n");

        CommandRun text = summary(path, false);
        EXPECT_EQ(text.status, commandDone);
        EXPECT_NE(text.out.find("Claimed score   " + std::to_string(f.claimedScore) + "\n"), std::string::npos)
            << text.out;

        CommandRun report = check(path);
        std::string expected;
        for (const std::string& line : f.checkLines) expected += line + "\n";
        EXPECT_EQ(report.out, expected);
        EXPECT_EQ(report.err, "");
        EXPECT_EQ(report.status, f.checkLines.empty() ? commandDone : logHasFindings);
        EXPECT_EQ(folder.bytesOf("FD.FDD"), logFileBytes(f.text)) << "the file is left as it was";
    }
}

// The whole text of one summary, against the file beside the tests.
TEST(LogCommands, TheTextSummaryOfTheWorkedExample) {
    TempFolder folder;
    for (const LogFixture& f : logFixtures()) {
        if (f.name != "worked example") continue;
        folder.put("FD.FDD", logFileBytes(f.text));
        EXPECT_EQ(summary(folder.pathOf("FD.FDD"), false).out,
                  readTextFile(std::string(QX0Z_TEST_DATA) + "/WorkedExampleEntrySummary.txt"));
    }
}

TEST(LogCommands, AFileThatCannotBeReadGivesOneLineAndStatusTwo) {
    TempFolder folder;
    LogText log = savedText(fiveQsos(), StationParameters{});
    const std::string notALog =
        "Corrupt data in file or Not a log file (no log signature, or not whole QSO records after the header)";
    struct Case {
        std::string file;   // put in the folder, unless empty
        std::string bytes;
        std::size_t textStorage;
        std::string message;
    };
    const Case cases[] = {
        {"", "", defaultTextStorage, "FILE NOT FOUND (no such file or folder)"},
        {"EMPTY.FDD", "", defaultTextStorage, "BAD FILE (nothing before the end of the file)"},
        {"MARK.FDD", "\032E>K9XYZ", defaultTextStorage, "BAD FILE (nothing before the end of the file)"},
        {"NOTES.TXT", "not a log\r\n", defaultTextStorage, notALog},
        {"CUT.FDD", logFileBytes(log + "H>W2<xx"), defaultTextStorage, notALog},
        {"BIG.FDD", logFileBytes(log), log.size() - 1,
         "INSUFFICIENT MEMORY! (the log is larger than the text storage; see --text-storage)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string path = folder.pathOf(c.file.empty() ? "NOSUCH.FDD" : c.file);
        if (!c.file.empty()) folder.put(c.file, c.bytes);
        for (const CommandRun& run : {summary(path, false, c.textStorage), summary(path, true, c.textStorage),
                               check(path, c.textStorage)}) {
            EXPECT_EQ(run.status, logUnreadable);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "qx0z: " + path + ": " + c.message + "\n");
        }
    }
    // The same log with room for it is read.
    folder.put("BIG.FDD", logFileBytes(log));
    EXPECT_NE(check(folder.pathOf("BIG.FDD"), log.size()).status, logUnreadable);
    // A folder or a FIFO is no log file (and the FIFO is not waited on), and a name that
    // could drive the terminal is not echoed raw.
    const std::string notAFile = ": PATH NOT FOUND (not an ordinary file: a folder, FIFO or device)\n";
    EXPECT_EQ(check(folder.path()).err, "qx0z: " + folder.path() + notAFile);
    ASSERT_EQ(mkfifo(folder.pathOf("PIPE.FDD").c_str(), 0600), 0);
    EXPECT_EQ(check(folder.pathOf("PIPE.FDD")).err, "qx0z: " + folder.pathOf("PIPE.FDD") + notAFile);
    EXPECT_EQ(check(folder.pathOf("PIPE.FDD/X.FDD")).err,
              "qx0z: " + folder.pathOf("PIPE.FDD/X.FDD") + ": PATH NOT FOUND (a part of its path is not a folder)\n");
    EXPECT_EQ(check(folder.pathOf("a\033[2Jb")).err,
              "qx0z: " + folder.pathOf("a?[2Jb") + ": FILE NOT FOUND (no such file or folder)\n");
    // Permission denied reads as such, not as the dialog's bare number (root reads all).
    folder.put("LOCKED.FDD", logFileBytes(log));
    ASSERT_EQ(chmod(folder.pathOf("LOCKED.FDD").c_str(), 0), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(check(folder.pathOf("LOCKED.FDD")).err,
                  "qx0z: " + folder.pathOf("LOCKED.FDD") + ": DISK ERROR # 70 (permission denied)\n");
    }
}

// powerClass as the log holds it, the screen's dots too; powerWatts the number a program
// reads, null for a class the log should not hold.
TEST(LogCommands, JsonGivesThePowerClassAsStoredAndItsWatts) {
    TempFolder folder;
    const struct {
        std::string powerClass;
        const char* shown;
    } cases[] = {
        {"5W-BAT", "5W-BAT 5 5"},
        {std::string("··150W"_cp), "··150W 150 2"},
        {std::string("·1500W"_cp), "·1500W 1500 1"},
        {"QRP100", "QRP100 None 5"},
    };
    for (const auto& c : cases) {
        StationParameters params;
        params.powerClass = c.powerClass;
        derivePowerMultiplier(params);
        folder.put("summary.json", entrySummaryJson(entrySummary({}, params)));
        EXPECT_EQ(pythonOn("import json,sys; d=json.load(open(sys.argv[1])); "
                           "print(d[\"powerClass\"], d[\"powerWatts\"], d[\"powerMultiplier\"])",
                           folder.pathOf("summary.json")),
                  std::string(c.shown) + "\n");
    }
}

// A header made by hand may hold quotes, backslashes and bytes below 32: the JSON stays
// valid and a reader gets the characters the screen would show.
TEST(LogCommands, JsonEscapesWhatAHandMadeHeaderHolds) {
    TempFolder folder;
    StationParameters params;
    params.ownCall = "A\"B\\C\x1b\x01";
    params.contestYear = "\t\xfa";
    params.bonusClaims[packet] = 100;
    folder.put("summary.json", entrySummaryJson(entrySummary({}, params)));
    EXPECT_EQ(pythonOn("import json,sys; d=json.load(open(sys.argv[1])); "
                       "print(d[\"call\"] + \"|\" + d[\"year\"] + \"|\" + d[\"bonuses\"][0][\"claim\"])",
                       folder.pathOf("summary.json")),
              "A\"B\\C←☺|○·|PACKET\n");
}

}  // namespace
}  // namespace qx0z::test
