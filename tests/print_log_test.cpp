// The PRINT LOG screen driven through the headless platform: menu, empty log, sort and
// printing screens, Esc during the pause and the sort, and the printer handler.
#include <gtest/gtest.h>

#include "harness.h"
#include "log/record_sort.h"
#include "print_support.h"
#include "ui/status_line.h"

namespace qx0z::test {
namespace {

// The sections example: logged in this order, printed sorted.
const Entries threeQsos = {{'G', "K9ABC"}, {'F', "W1XYZ"}, {'G', "KA2BCD"}};

Entries manyQsos(int n) {
    Entries e;
    auto calls = manyCalls(n);
    for (int i = n - 1; i >= 0; --i) e.emplace_back("EFGH"[i % 4], calls[i]);  // far from sorted
    return e;
}

struct PrintLogScreen : ::testing::Test {
    Harness h;
    void startWith(const Entries& entries, int displayMode = displayBW) {
        h.sys.log = logOf(entries);
        h.sys.displayMode = displayMode;
        applyDisplayMode(h.sys);
        h.start(Next::printLog);
    }
    bool onMainMenu() { return h.textAt(8, 10, 22) == "║     MAIN MENU     ║░"; }
    std::string textOfStatus() { return statusOf(h.sys, StatusSlot::printer).text; }
    std::string itemOne() { return h.textAt(13, 18, 10); }
};

TEST_F(PrintLogScreen, MenuShowsSortPrintWithTheArrowOnItemOne) {
    startWith(threeQsos);
    EXPECT_EQ(h.textAt(7, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_EQ(h.textAt(10, 8, 25), "╔═══════════════════════╗");
    EXPECT_EQ(h.textAt(11, 8, 26), "║       PRINT LOG       ║░");
    EXPECT_EQ(h.textAt(13, 8, 26), "║     → 1 SORT/PRINT    ║░");
    EXPECT_EQ(h.textAt(14, 8, 26), "║       2 MAIN MENU     ║░");
    EXPECT_EQ(h.textAt(16, 9, 25), "░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_TRUE(sameColours(h.cellAt(13, 18), colours(7, 0)));
    // The copy exists while PRINT LOG runs and takes text storage like the log.
    EXPECT_EQ(h.sys.printCopy, h.sys.log.logText);
    EXPECT_EQ(freeTextSpace(h.sys), defaultTextStorage - 2 * h.sys.log.logText.size());
}

TEST_F(PrintLogScreen, ArrowWrapsSilentlyAndOtherKeysAreRejected) {
    startWith(threeQsos);
    h.press(keys::Up);
    EXPECT_EQ(h.textAt(13, 14, 1), " ");
    EXPECT_EQ(h.textAt(14, 14, 1), "→");
    h.press(keys::Up);
    EXPECT_EQ(h.textAt(13, 14, 1), "→");
    h.press(keys::Down);
    EXPECT_EQ(h.textAt(14, 14, 1), "→");
    EXPECT_TRUE(h.tunes().empty());
    for (const std::string& key : {std::string("3"), std::string("x"), keys::F1}) h.press(key);
    EXPECT_EQ(h.tunes(), std::vector<std::string>(3, "tuneKeyRejected"));
    EXPECT_EQ(h.textAt(14, 14, 1), "→");
}

TEST_F(PrintLogScreen, LeavingEmptiesTheCopy) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<std::string> tunes;
    };
    const Case cases[] = {
        {"2", {"2"}, {"tuneKeyAccepted"}},
        {"Enter on item 2", {keys::Down, keys::Enter}, {"tuneKeyAccepted"}},
        {"Esc", {keys::Esc}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.sys.log = logOf(threeQsos);
        h.start(Next::printLog);
        for (const auto& k : c.keys) h.press(k);
        EXPECT_EQ(h.tunes(), c.tunes);
        EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
        EXPECT_TRUE(h.sys.printCopy.empty());
        EXPECT_EQ(freeTextSpace(h.sys), defaultTextStorage - h.sys.log.logText.size());
        EXPECT_EQ(h.printer.documents, 0);
    }
}

TEST_F(PrintLogScreen, EmptyLogScreenThenTheMenuAgain) {
    startWith({}, displayColour);
    h.press("1");
    EXPECT_EQ(h.textAt(10, 5, 31), "╔═════════════════════════════╗");
    EXPECT_EQ(h.textAt(11, 5, 32), "║   LOG IS EMPTY .. NO QSOs   ║░");
    EXPECT_EQ(h.textAt(12, 5, 32), "╚═════════════════════════════╝░");
    EXPECT_EQ(h.textAt(13, 6, 31), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(h.textAt(16, 9, 24), "Strike ANY key to return");
    EXPECT_TRUE(sameColours(h.cellAt(11, 9), colours(14, 4, true)));  // pair5 blinking on pair2
    EXPECT_TRUE(sameColours(h.cellAt(16, 9), colours(14, 1)));       // pair3
    h.clearTunes();
    h.press("q");
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneKeyAccepted"});
    EXPECT_EQ(itemOne(), "SORT/PRINT");
    EXPECT_EQ(h.printer.documents, 0);
}

TEST_F(PrintLogScreen, SortScreenPausesThenPrintsTheSortedCopy) {
    startWith(threeQsos, displayColour);
    LogText logged = h.sys.log.logText;
    h.press("1");
    // Fewer than 16 QSOs: the sort screen stays for a second.
    EXPECT_EQ(h.textAt(5, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_EQ(h.textAt(8, 2, 37), "╔═══════════════════════════════════╗");
    EXPECT_EQ(h.textAt(9, 2, 38), "║   SORTING QSOs .. Please Wait !   ║░");
    EXPECT_EQ(h.textAt(11, 2, 38), "║  Approximate SORT Time (8Mhz XT)  ║░");
    EXPECT_EQ(h.textAt(15, 2, 38), "║        1000 QSOs = 18 Mins        ║░");
    EXPECT_EQ(h.textAt(17, 3, 37), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(h.textAt(20, 16, 9), "ESC·Abort");
    EXPECT_TRUE(sameColours(h.cellAt(9, 6), colours(14, 4)));
    EXPECT_TRUE(sameColours(h.cellAt(9, 22), colours(14, 4, true)));
    EXPECT_TRUE(sameColours(h.cellAt(20, 16), colours(15, 4)));  // ESC in pair7
    EXPECT_TRUE(sameColours(h.cellAt(20, 19), colours(15, 1)));  // ·Abort: pair7 on pair3
    EXPECT_EQ(h.printer.documents, 0);
    h.wait(1.05);
    expectPrinted(h.printer.bytes, "WorkedExampleSections");
    EXPECT_EQ(itemOne(), "PRINT     ");
    EXPECT_EQ(callsOf(h.sys.printCopy), (std::vector<std::string>{"W1XYZ", "KA2BCD", "K9ABC"}));
    EXPECT_EQ(h.sys.log.logText, logged);  // the log keeps its logging order

    // PRINT prints the sorted copy again at once.
    h.printer.bytes.clear();
    h.press("1");
    expectPrinted(h.printer.bytes, "WorkedExampleSections");
    EXPECT_EQ(h.printer.documents, 2);
}

TEST_F(PrintLogScreen, PrintingScreenShowsWhilePrinting) {
    startWith(manyQsos(20), displayColour);
    std::string box, help;
    Cell look;
    h.printer.onBeginDocument = [&] {
        box = h.textAt(11, 5, 32);
        help = h.textAt(16, 12, 18);
        look = h.cellAt(11, 6);
    };
    h.press("1");  // 16 QSOs or more: no pause
    EXPECT_EQ(box, "║ ****  P R I N T I N G  **** ║░");
    EXPECT_EQ(help, "ESC·abort printing");
    EXPECT_TRUE(sameColours(look, colours(14, 4, true)));
    EXPECT_EQ(h.printer.bytes.back(), '\f');
    EXPECT_EQ(itemOne(), "PRINT     ");
}

// After a printout the status line names where it went, in the colours of the screen
// under it, for five seconds; a name too long for the line keeps its end.
TEST_F(PrintLogScreen, TheStatusLineNamesWhereThePrintoutWent) {
    const struct {
        PrintDestination where;
        std::string status;
    } cases[] = {
        {{PrintDestination::Kind::file, "day1.txt"}, "PRINTED TO FILE day1.txt"},
        {{PrintDestination::Kind::device, "/dev/usb/lp0"}, "PRINTED TO DEVICE /dev/usb/lp0"},
        {{PrintDestination::Kind::queue, "Office"}, "PRINTED TO QUEUE Office"},
        {{PrintDestination::Kind::queue, ""}, "PRINTED TO THE DEFAULT PRINT QUEUE"},
        {{PrintDestination::Kind::file, "/media/usb/field-day/logs/day1.txt"}, "PRINTED TO FILE ...eld-day/logs/day1.txt"},
        {{PrintDestination::Kind::file, "d\x1b[2J\xffé.txt"}, "PRINTED TO FILE d?[2J?é.txt"},
    };
    startWith(manyQsos(20), displayColour);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        h.printer.shownDestination = c.where;
        h.press("1");
        std::string shown;
        for (int col = 1; col <= screenColumns; ++col) shown += static_cast<char>(h.shownRow25(col).ch);
        EXPECT_EQ(cp437ToUtf8(shown), c.status + std::string(screenColumns - cellsOf(c.status), ' '));
        EXPECT_TRUE(sameColours(h.shownRow25(1), h.cellAt(screenRows, 1)));
        EXPECT_TRUE(sameColours(h.shownRow25(1), colours(14, 1)));  // the menu's backdrop
        h.wait(4.9);
        EXPECT_EQ(h.shownRow25(1).ch, 'P');
        h.wait(0.2);
        EXPECT_EQ(h.shownRow25(1), h.cellAt(screenRows, 1));
        EXPECT_EQ(textOfStatus(), "");
    }
    // A printer that cannot tell says nothing.
    h.printer.shownDestination = {};
    h.press("1");
    EXPECT_EQ(textOfStatus(), "");
}

TEST_F(PrintLogScreen, EscDuringThePauseStaysForTheNextCheck) {
    // One QSO: nothing to sort, so the printing's first check takes the Esc.
    {
        Harness h;
        h.sys.log = logOf({{'E', "W1AW"}});
        h.start(Next::printLog);
        h.press("1");
        h.clearTunes();
        h.press(keys::Esc);
        EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneKeyAccepted"});
        EXPECT_EQ(h.printer.documents, 1);
        EXPECT_EQ(h.printer.bytes, "");
        EXPECT_EQ(h.textAt(13, 18, 10), "PRINT     ");
    }
    // Five QSOs: the sort's first comparison takes it. Its pair is in order, so the copy
    // is as it was; a later check would have found pairs to exchange.
    Entries five = {{'E', "W1AA"}, {'E', "W2AA"}, {'E', "W5AA"}, {'E', "W4AA"}, {'E', "W3AA"}};
    startWith(five);
    h.press("1");
    h.clearTunes();
    h.press(keys::Esc);
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneKeyAccepted"});
    EXPECT_EQ(itemOne(), "SORT/PRINT");
    EXPECT_EQ(h.printer.documents, 0);
    EXPECT_EQ(h.sys.printCopy, h.sys.log.logText);
}

TEST_F(PrintLogScreen, KeyOtherThanEscEndsThePauseAndIsSwallowed) {
    startWith(threeQsos);
    h.press("1");
    h.press("x");  // the pause ends at once; the sort drops the key
    expectPrinted(h.printer.bytes, "WorkedExampleSections");
    EXPECT_EQ(itemOne(), "PRINT     ");
}

TEST_F(PrintLogScreen, EscDuringTheSortKeepsSortPrintAndSortsAgainFromTheStart) {
    startWith(manyQsos(40));
    LogText logged = h.sys.log.logText;
    h.keyboard.typeAfterReads(keys::Esc, 30);  // well inside the first passes
    h.press("1");
    EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyAccepted", "tuneKeyAccepted"}));
    EXPECT_EQ(itemOne(), "SORT/PRINT");
    EXPECT_EQ(h.printer.documents, 0);
    EXPECT_NE(h.sys.printCopy, logged);  // partly sorted

    h.press("1");
    EXPECT_EQ(itemOne(), "PRINT     ");
    std::vector<std::string> printed = callsOf(h.sys.printCopy), calls = callsOf(logged);
    std::sort(printed.begin(), printed.end());
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(printed, calls);
    for (std::size_t p = firstRecord; p + 39 <= h.sys.printCopy.size(); p += 20)
        EXPECT_LE(recordSortKey(h.sys.printCopy, p), recordSortKey(h.sys.printCopy, p + 20));
    EXPECT_EQ(h.printer.documents, 1);
}

TEST_F(PrintLogScreen, PrinterFailureShowsTheReportAndRestartsWithTheCopyKept) {
    struct Case {
        int code;
        const char* message;
    };
    const Case cases[] = {
        {24, "*** Printer NOT READY ! ***"},
        {68, "*** Printer NOT READY ! ***"},
        {27, "*** Printer OUT OF PAPER ! ***"},
        {61, "LAST TASK WILL ABORT !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Harness h;
        h.sys.log = logOf(threeQsos);
        h.printer.failWith = c.code;
        h.start(Next::printLog);
        h.press("1");
        h.wait(1.05);
        EXPECT_EQ(h.textAt(3, 11, 20), "*** SYSTEM ERROR ***");
        EXPECT_FALSE(h.cellAt(3, 11).blink);  // plain for the printer handler
        EXPECT_EQ(h.textAt(4, 14, 14), "ERROR CODE #" + std::to_string(c.code));
        std::string message = c.message;
        int col = message[0] == 'L' ? 10 : message.find("PAPER") != std::string::npos ? 6 : 8;
        EXPECT_EQ(h.textAt(13, col, static_cast<int>(message.size())), message);
        EXPECT_EQ(callsOf(h.sys.printCopy), (std::vector<std::string>{"W1XYZ", "KA2BCD", "K9ABC"}));

        h.press(" ");
        EXPECT_EQ(h.textAt(11, 8, 26), "║       PRINT LOG       ║░");
        EXPECT_EQ(h.textAt(13, 18, 10), "PRINT     ");  // sorted already
        h.printer.failWith = 0;
        h.press("1");  // prints at once: no sort, no pause
        expectPrinted(h.printer.bytes, "WorkedExampleSections");
        h.press("2");
        EXPECT_TRUE(h.sys.printCopy.empty());
    }
}

TEST_F(PrintLogScreen, NoRoomForTheCopyIsAGeneralFailure) {
    LogText text = logOf(threeQsos).logText;  // 260 characters
    for (std::uint32_t budget : {519u, 520u}) {
        SCOPED_TRACE(budget);
        Harness h(budget);
        h.sys.log = logOf(threeQsos);
        h.start(Next::printLog);
        if (budget < 2 * text.size()) {
            EXPECT_EQ(h.textAt(4, 14, 14), "ERROR CODE #14");
            EXPECT_TRUE(h.cellAt(3, 11).blink);  // the general handler's report
            EXPECT_EQ(h.textAt(13, 8, 26), "LOG IS FULL / MEMORY LIMIT");
            EXPECT_TRUE(h.sys.printCopy.empty());
            h.press(" ");
            EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
        } else {
            EXPECT_EQ(h.textAt(11, 8, 26), "║       PRINT LOG       ║░");
            EXPECT_EQ(freeTextSpace(h.sys), 0u);
        }
    }
}

}  // namespace
}  // namespace qx0z::test
