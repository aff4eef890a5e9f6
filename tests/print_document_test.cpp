// The printed log's bytes: heading, summary, sections, page breaks and the Esc checks,
// against fixture files of the bytes a printer receives.
#include <gtest/gtest.h>

#include "harness.h"
#include "print/print_document.h"
#include "print_support.h"

namespace qx0z::test {
namespace {

// Prints `entries` as they stand (the copy taken as sorted) from a harness that is
// not running: the test's thread plays the program's.
struct PrintRun {
    Harness h;
    explicit PrintRun(const Entries& entries) {
        h.sys.log = logOf(entries);
        h.sys.printCopy = h.sys.log.logText;
    }
    PrintOutcome print() { return printLogDocument(h.sys); }
};

Entries join(char code, const std::vector<std::string>& calls, const Entries& rest = {}) {
    Entries e;
    for (const auto& c : calls) e.emplace_back(code, c);
    e.insert(e.end(), rest.begin(), rest.end());
    return e;
}

TEST(PrintDocument, WorkedExampleSummary) {
    PrintRun run({{'G', "KA0AA"}, {'G', "W0BB"},  {'F', "W1AW"}, {'G', "K1CC"}, {'F', "K2AB"},
                  {'G', "N2DD"},  {'F', "N3CD"},  {'G', "WA3EE"}, {'F', "KB4EF"}, {'G', "K4FF"},
                  {'G', "W5GG"},  {'G', "KC6HH"}, {'G', "N7II"}, {'G', "W8JJ"}});
    run.h.sys.stationParameters.ownCall = "W9ABC";
    run.h.sys.stationParameters.contestYear = "1994";
    run.h.sys.log.qsoTotal = 0;  // printing recomputes it
    EXPECT_EQ(run.print(), PrintOutcome::completed);
    expectPrinted(run.h.printer.bytes, "WorkedExampleSummary");
    EXPECT_EQ(run.h.sys.log.qsoTotal, 14);
    EXPECT_EQ(run.h.printer.documents, 1);
    EXPECT_EQ(run.h.printer.endedDocuments, 1);
}

TEST(PrintDocument, PageBreaksAndContinuationNotes) {
    struct Case {
        const char* fixture;
        int callsOnA;  // six-character calls, ten to a line
    };
    const Case cases[] = {
        {"PageBreakBeforeSection57", 400},  // 40 call lines: the next header is asked for on line 57
        {"PageBreakBeforeSection58", 401},  // 41: on line 58, so it opens page 2
        {"FullCallLineAsLine60", 443},      // the 45th line is line 60 and full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        PrintRun run(join('A', manyCalls(c.callsOnA), {{'B', "W1AW"}}));
        EXPECT_EQ(run.print(), PrintOutcome::completed);
        expectPrinted(run.h.printer.bytes, c.fixture);
    }
}

TEST(PrintDocument, NoPowerLineForUnknownPowerClass) {
    PrintRun run({{'E', "W1AW"}, {'E', "K2AB"}});
    run.h.sys.stationParameters.powerClass = "QRP100";
    run.print();
    expectPrinted(run.h.printer.bytes, "NoPowerLineForUnknownPowerClass");
}

TEST(PrintDocument, CounterWithoutRecords) {
    // A loaded log whose header counts 80 m SSB QSOs that are not among its records.
    PrintRun run({{'E', "W1AW"}});
    run.h.sys.log.bandModeCounts[bandModeIndex('C')] = 2;
    run.print();
    expectPrinted(run.h.printer.bytes, "CounterWithoutRecords");
}

TEST(PrintDocument, PowerLinesAndTotalColumns) {
    struct Power {
        std::string_view powerClass;
        std::string line;
    };
    const Power powers[] = {{"5W-BAT", std::string(35, ' ') + "Power < 5W"},
                            {"··150W"_cp, std::string(34, ' ') + "Power < 150W"},
                            {"·1500W"_cp, std::string(34, ' ') + "Power <1500W"}};
    for (const Power& p : powers) {
        SCOPED_TRACE(p.line);
        PrintRun run({});
        run.h.sys.stationParameters.powerClass = std::string(p.powerClass);
        run.print();
        EXPECT_NE(run.h.printer.bytes.find("\r\n" + p.line + "\r\n"), std::string::npos);
    }
    // Totals 100..999 stand where 10..99 do; from 1000 on one column further left.
    const std::pair<int, int> totals[] = {{9, 33}, {10, 32}, {999, 32}, {1000, 31}, {9999, 31}};
    for (auto [total, blanks] : totals) {
        SCOPED_TRACE(total);
        PrintRun run({});
        run.h.sys.log.bandModeCounts[0] = total;
        run.print();
        std::string line = std::string(blanks, ' ') + "Total QSOs = " + std::to_string(total) + " \r\n";
        EXPECT_NE(run.h.printer.bytes.find("\r\n" + line), std::string::npos);
    }
}

TEST(PrintDocument, PageStandsInColumn71WhateverTheTitle) {
    const std::pair<const char*, const char*> titles[] = {{"", ""}, {"W9ABC", ""}, {"", "1994"}, {"KA9ABC/P7", "1994"}};
    for (auto [call, year] : titles) {
        SCOPED_TRACE(call);
        PrintRun run({});
        run.h.sys.stationParameters.ownCall = call;
        run.h.sys.stationParameters.contestYear = year;
        run.print();
        std::string first = run.h.printer.bytes.substr(0, run.h.printer.bytes.find("\r\n"));
        std::string title = printTitle(run.h.sys.stationParameters);
        EXPECT_EQ(first.find(title), static_cast<std::size_t>((80 - title.size()) / 2));
        EXPECT_EQ(first.substr(70), "Page 1 ");
    }
}

TEST(PrintDocument, AbortedPrintSendsNoFormFeed) {
    // The sixteenth key check follows the 160 m SSB section.
    PrintRun run({{'A', "W1AW"}, {'B', "K2AB"}});
    run.h.keyboard.typeAfterReads(keys::Esc, 16);
    EXPECT_EQ(run.print(), PrintOutcome::aborted);
    expectPrinted(run.h.printer.bytes, "AbortedPrintSendsNoFormFeed");
    EXPECT_EQ(run.h.tunes(), std::vector<std::string>{"tuneKeyAccepted"});
    EXPECT_EQ(run.h.printer.endedDocuments, 1);  // what was printed goes out as it is
}

TEST(PrintDocument, KeysAreLookedForOnlyBetweenParts) {
    // 1 + 1 + 3 (after the empty lines and the table head) + 8 (after each CW row)
    // + 2 (after the rule) + 15 (after each code but the last): 30 checks in all, and
    // none within a section, however long it is.
    for (int calls : {1, 300}) {
        SCOPED_TRACE(calls);
        PrintRun run(join('A', manyCalls(calls)));
        long before = run.h.keyboard.reads();
        run.print();
        EXPECT_EQ(run.h.keyboard.reads() - before, 30);
    }
    // Other keys are swallowed.
    PrintRun run({{'A', "W1AW"}});
    run.h.keyboard.typeAhead("x");
    run.h.keyboard.typeAfterReads(keys::Enter, 20);
    EXPECT_EQ(run.print(), PrintOutcome::completed);
    EXPECT_EQ(run.h.keyboard.readKey(), "");
    EXPECT_EQ(run.h.printer.bytes.back(), '\f');
}

}  // namespace
}  // namespace qx0z::test
