// The log of today's rules: its header's fields, its file of two lines, the refusal of a
// log of the other rules by either program, the journal that rebuilds it, and --summary
// and --check over it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/log_commands.h"
#include "app/rescue.h"
#include "app/rules_option.h"
#include "current_log.h"
#include "harness.h"
#include "log/journal_entries.h"
#include "log/log_check.h"
#include "ui/journal_state.h"

namespace qx0z::test {
namespace {

const RuleSet& rules = currentRules;

TEST(CurrentLogFile, EveryHeaderFieldHasItsPlaceAndReadsBack) {
    StationParameters params = currentStation();
    params.transmitters = 12;
    params.section = "ENY";
    params.bonusClaims[0] = 2000;  // EMERGENCY PWR, 20 transmitters
    params.bonusClaims[6] = 70;    // # MESSAGES, 7
    params.bonusClaims[17] = 50;   // SITE RESPONS
    params.bonusTotal = 2220;
    BandModeCounts counts{};
    for (int k = 0; k < rules.bandModeCount(); ++k) counts[static_cast<std::size_t>(k)] = 100 + k;
    LogText text = makeEmptyLogText(rules);
    buildLogHeader(text, params, counts, rules);

    EXPECT_EQ(text.substr(0, 27), "W1XYZxxxx2025UTCA5W-BAT2220");
    EXPECT_EQ(text.substr(27, 2), "20");                  // claims stored as their units
    EXPECT_EQ(text.substr(27 + 6 * 2, 2), "7x");
    EXPECT_EQ(text.substr(27 + 17 * 2, 2), "1x");
    EXPECT_EQ(text.substr(63, 5), "12ENY");               // transmitters, section
    EXPECT_EQ(text.substr(100, 4), "100x");               // A
    EXPECT_EQ(text.substr(192, 4), "123x");               // X, up to the signature
    EXPECT_EQ(text.substr(196), "qxFD");

    auto parsed = parseLogHeader(text, 9, rules);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (LogHeaderValues{params, counts}));
    EXPECT_FALSE(parseLogHeader(text, 9));  // not a classic header
}

TEST(CurrentLogFile, TheDetailsAreASecondLineThatNeitherRuleSetMistakes) {
    const QsoLog day = currentDay();
    const std::string bytes = currentFileBytes(day, currentStation());
    const std::string line = bytes.substr(0, LOG_HEADER_LENGTH + 2 * QSO_RECORD_LENGTH);
    EXPECT_EQ(bytes, line + "\r\n" + "20250628" "2Ax" "CTx" "50313x" "20250629" "1Dx" "ENY" "xxxxxx" "\r\n\x1a");

    LogFileRead read = readLogFileBytes(bytes, defaultTextStorage, 5, rules);
    ASSERT_EQ(read.problem, LogFileRead::Problem::none);
    EXPECT_EQ(read.line, line);
    EXPECT_EQ(read.details, day.details);
    EXPECT_EQ(read.header.stationParameters, currentStation());

    // The classic program reads the first line only: it finds today's signature and names
    // the rules; today's program does the same with a classic log.
    LogFileRead classic = readLogFileBytes(bytes, defaultTextStorage, 5);
    EXPECT_EQ(classic.problem, LogFileRead::Problem::otherRules);
    EXPECT_EQ(classic.otherRules, &currentRules);
    LogText classicText = makeEmptyLogText();
    LogFileRead today = readLogFileBytes(logFileBytes(classicText), defaultTextStorage, 5, rules);
    EXPECT_EQ(today.problem, LogFileRead::Problem::otherRules);
    EXPECT_EQ(today.otherRules, &classicRules);

    // Details that do not go with the records are no log of today's rules.
    for (std::string cut : {line + "\r\n\x1a", line + "\r\n" + day.details.substr(0, 39) + "\r\n\x1a",
                            line + "\r\n" + day.details + day.details.substr(0, 20) + "\r\n\x1a"}) {
        SCOPED_TRACE(cut.size());
        EXPECT_EQ(readLogFileBytes(cut, defaultTextStorage, 5, rules).problem, LogFileRead::Problem::notALog);
    }
    // The classic file is exactly as it was.
    EXPECT_EQ(logFileBytes(classicText, "", classicRules), logFileBytes(classicText));
}

class CurrentDialogs : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(CurrentDialogs, SaveAndLoadBringBackTheDetailsAndTheClassicProgramNamesTheRules) {
    {
        Harness h(rules, onDisk(folder));
        h.sys.log = currentDay();
        h.sys.stationParameters = currentStation();
        h.start(Next::saveFile);
        h.type("DAY1");
        h.press(keys::Enter);
        h.wait(2);
    }
    ASSERT_TRUE(folder.bytesOf("DAY1.FDD"));
    EXPECT_EQ(*folder.bytesOf("DAY1.FDD"), currentFileBytes(currentDay(), currentStation()));

    {
        Harness h(rules, onDisk(folder));
        h.start(Next::loadFile);
        h.type("DAY1");
        h.press(keys::Enter);
        h.press(keys::Enter);
        EXPECT_EQ(h.textAt(14, 5, 32), "     ***  FILE  LOADED  ***     ");
        EXPECT_EQ(h.sys.log.details, currentDay().details);
        EXPECT_EQ(h.sys.log.bandModeCounts, currentDay().bandModeCounts);
        EXPECT_EQ(h.sys.log.currentBandMode, currentCode("40m", "PH"));
        EXPECT_EQ(h.sys.stationParameters, currentStation());
    }

    Harness classic(onDisk(folder));
    classic.sys.log.logText += "E>K9XYZ<xxxx1xxx1407";  // a log in memory that the refusal keeps
    classic.start(Next::loadFile);
    classic.type("DAY1");
    classic.press(keys::Enter);
    classic.press(keys::Enter);
    EXPECT_EQ(classic.textAt(14, 4, 34), " ║  A log of the current rules  ║░");
    EXPECT_EQ(classic.textAt(15, 4, 34), " ║          start with          ║░");
    EXPECT_EQ(classic.textAt(16, 4, 34), " ║       --rules=current        ║░");
    EXPECT_EQ(classic.textAt(18, 9, 24), "*** FILE  NOT LOADED ***");
    EXPECT_EQ(recordCount(classic.sys.log.logText), 1u);
}

// The entries a run under today's rules leaves: the mark of the rule set, then changes.
std::string journalOfADay() {
    journal::JournalState start;
    start.rules = &rules;
    start.log = currentDay();
    start.stationParameters = currentStation();
    std::string bytes = journal::journalStart(rules);
    journal::appendEntry(bytes, journal::snapshot, journal::snapshotPayload(start));
    QsoLog more = start.log;
    more.currentBandMode = currentCode("2m", "CW");
    appendQsoRecord(more, "VE3ABC/W8", "01:30:00", UINT32_MAX, detailRecord({"20250629", "3A", "ONS", 144050}));
    journal::appendEntry(bytes, journal::qsoLogged,
                         journal::qsoLoggedPayload(more.logText.substr(more.logText.size() - 20),
                                                   more.details.substr(40)));
    journal::appendEntry(bytes, journal::qsoRemoved, journal::qsoRemovedPayload(firstRecord));  // W1AW goes
    StationParameters params = currentStation();
    params.section = "WMA";
    journal::appendEntry(bytes, journal::parameters, journal::parametersPayload(params, rules));
    return bytes;
}

TEST(CurrentJournal, TheEntriesRebuildTheLogWithItsDetailsAndOnlyUnderItsRules) {
    journal::Decoded decoded = journal::decode(journalOfADay());
    ASSERT_EQ(decoded.status, journal::ReadStatus::complete);
    EXPECT_EQ(journal::ruleSetOfJournal(decoded.entries), &currentRules);

    journal::JournalState start;
    start.rules = &rules;
    auto state = journal::replay(decoded.entries, start);
    ASSERT_TRUE(state);
    EXPECT_EQ(recordCount(state->log.logText), 2u);
    EXPECT_EQ(recordCode(state->log.logText, firstRecord), currentCode("20m", "PH"));
    EXPECT_EQ(state->log.details, currentDay().details.substr(20) + "20250629" "3Ax" "ONS" "144050");
    EXPECT_EQ(state->log.bandModeCounts[static_cast<std::size_t>(rules.indexOf(currentCode("6m", "DG")))], 0);
    EXPECT_EQ(state->stationParameters.section, "WMA");
    EXPECT_EQ(state->stationParameters.transmitters, 2);

    // The classic state reads none of it, and the program started by the classic rules
    // leaves it alone, naming the rules that go on with it.
    EXPECT_FALSE(journal::replay(decoded.entries, journal::JournalState{}));
    auto refusal = journalOfOtherRules(journalOfADay(), classicRules, "/field");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->why, "the journal in /field holds a log of the current rules");
    EXPECT_EQ(refusal->instead, "start qx0z there with --rules=current to go on with it");
    EXPECT_FALSE(journalOfOtherRules(journalOfADay(), rules, "/field"));
    // A journal with nothing to rebuild is no reason to refuse.
    EXPECT_FALSE(journalOfOtherRules(journal::journalStart(rules), classicRules, "/field"));
}

TEST(CurrentJournal, AKilledRunComesBackWithItsDetails) {
    MemoryJournal j;
    j.bytes = journalOfADay();
    Harness h(rules);
    h.platform.journal = &j;
    h.start(Next::mainMenu, true);
    h.press("x");
    EXPECT_NE(h.row(9).find("LOG RECOVERED"), std::string::npos);
    EXPECT_EQ(recordCount(h.sys.log.logText), 2u);
    EXPECT_EQ(h.sys.log.details.size(), 40u);
    // Every journal it begins carries the mark of its rules first.
    journal::Decoded again = journal::decode(j.bytes);
    ASSERT_FALSE(again.entries.empty());
    EXPECT_EQ(again.entries.front().kind, journal::ruleSet);
}

std::string runSummary(const std::string& path, bool json) {
    std::ostringstream out, err;
    EXPECT_EQ(printEntrySummary(path, json, 0, out, err), commandDone) << err.str();
    return out.str();
}

TEST(CurrentCommands, SummaryAndCheckReadTheLogOfTodaysRules) {
    TempFolder folder;
    folder.put("DAY1.FDD", currentFileBytes(currentDay(), currentStation()));
    std::ifstream expected(std::string(QX0Z_TEST_DATA) + "/CurrentEntrySummary.txt", std::ios::binary);
    std::ostringstream text;
    text << expected.rdbuf();
    EXPECT_EQ(runSummary(folder.pathOf("DAY1.FDD"), false), text.str());
    std::string json = runSummary(folder.pathOf("DAY1.FDD"), true);
    for (const char* member : {"\"class\": \"2A\"", "\"section\": \"CT\"", "\"digitalQsos\": 1", "\"phoneQsos\": 1",
                               "\"qsoPoints\": 15", "\"claimedScore\": 315"})
        EXPECT_NE(json.find(member), std::string::npos) << member;

    std::ostringstream out, err;
    EXPECT_EQ(checkLogFile(folder.pathOf("DAY1.FDD"), 0, out, err), commandDone) << out.str();

    // An exchange the LOG screen would refuse, and a detail record that is no detail.
    QsoLog bad = currentLog({{"20m", "CW", "K1ABC", "1900", "2A", "XY"}, {"40m", "CW", "W1AW", "1901", "1B", "CT"}});
    bad.details.replace(20, 8, "2025X629");
    folder.put("BAD.FDD", currentFileBytes(bad, currentStation()));
    std::ostringstream found, none;
    EXPECT_EQ(checkLogFile(folder.pathOf("BAD.FDD"), 0, found, none), logHasFindings);
    EXPECT_EQ(found.str(),
              "QSO 1: K1ABC 2A XY: SECTION NOT KNOWN\n"
              "QSO 2: detail not well formed: date \"2025X629\" is no date: 2025X6291BxCTxxxxxxx\n");
}

TEST(CurrentRescue, StartUpValuesAreNoWorkAndARescueIsALogOfTodaysRules) {
    TempFolder folder;
    Harness h(rules, onDisk(folder));
    EXPECT_FALSE(holdsWork(h.sys));
    h.sys.log = currentDay();
    EXPECT_TRUE(holdsWork(h.sys));
    ASSERT_EQ(writeRescueFile(h.sys), "RESCUE01.FDD");
    EXPECT_EQ(ruleSetOfLogFile(*folder.bytesOf("RESCUE01.FDD")), &currentRules);
}

struct CabrilloRun {
    int status;
    std::string out, err;
};

CabrilloRun cabrillo(const TempFolder& folder, const std::string& out, const std::string& log, bool force = false) {
    auto files = onDisk(folder);
    std::ostringstream o, e;
    int status = writeCabrilloFile(folder.pathOf(out), log, *files, force, 0, o, e);
    return {status, o.str(), e.str()};
}

// The file with the program's version taken out of CREATED-BY.
std::string withoutVersion(std::string bytes) {
    const std::string field = "CREATED-BY: qx0z";
    std::size_t at = bytes.find(field);
    if (at != std::string::npos) bytes.erase(at + field.size(), bytes.find("\r\n", at) - at - field.size());
    return bytes;
}

TEST(CurrentCommands, CabrilloIsTheHandMadeEntryOfTheDay) {
    TempFolder folder;
    folder.put("DAY1.FDD", currentFileBytes(currentDay(), currentStation()));
    CabrilloRun run = cabrillo(folder, "OUT.LOG", "day1");
    EXPECT_EQ(run.status, commandDone) << run.err;
    EXPECT_EQ(run.out, "2 QSOs of DAY1.FDD written to " + folder.pathOf("OUT.LOG") + "\n");
    std::ifstream expected(std::string(QX0Z_TEST_DATA) + "/CurrentCabrillo.log", std::ios::binary);
    std::ostringstream want;
    want << expected.rdbuf();
    ASSERT_TRUE(folder.bytesOf("OUT.LOG"));
    EXPECT_EQ(withoutVersion(*folder.bytesOf("OUT.LOG")), want.str());
    EXPECT_EQ(folder.bytesOf("OUT.LOG")->find("CREATED-BY: qx0z " QX0Z_VERSION "\r\n"), 19u);  // after START-OF-LOG

    // An ordinary path is read as it is; an existing file is replaced only with --force.
    EXPECT_EQ(cabrillo(folder, "OUT.LOG", folder.pathOf("DAY1.FDD")).status, cabrilloNotWritten);
    EXPECT_EQ(cabrillo(folder, "OUT.LOG", folder.pathOf("DAY1.FDD"), true).status, commandDone);
}

TEST(CurrentCommands, CabrilloRefusesALogWithoutExchange) {
    TempFolder folder;
    folder.put("OLD.FDD", logFileBytes(makeEmptyLogText()));
    CabrilloRun classic = cabrillo(folder, "OUT.LOG", "OLD");
    EXPECT_EQ(classic.status, cabrilloNotWritten);
    EXPECT_EQ(classic.err,
              "qx0z: OLD.FDD: a log of the classic rules holds no exchange; no Cabrillo file is written\n");
    EXPECT_FALSE(folder.bytesOf("OUT.LOG"));
    CabrilloRun missing = cabrillo(folder, "OUT.LOG", "NONE");
    EXPECT_EQ(missing.status, logUnreadable);
    EXPECT_EQ(missing.err, "qx0z: NONE.FDD: FILE NOT FOUND (no such file or folder)\n");
}

}  // namespace
}  // namespace qx0z::test
