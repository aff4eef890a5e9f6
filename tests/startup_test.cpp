// Start-up with the about screen, and the SYSTEM ERROR report of the general and printer
// handlers.
#include <gtest/gtest.h>

#include "harness.h"
#include "ui/error_reports.h"
#include "ui/screen.h"

namespace qx0z::test {
namespace {

TEST(AboutScreen, TitleSlidesIntoItsBannerThenWaitsForAKey) {
    Harness h;
    h.setTime("10:00:00");
    h.keyboard.typeAhead("x");  // struck during the animation: thrown away
    h.start(Next::mainMenu, true);
    EXPECT_EQ(h.textAt(4, 4, 34), "       QX0Z - FIELD DAY LOG       ");
    EXPECT_EQ(h.textAt(3, 4, 2), "▀▀");
    EXPECT_EQ(h.textAt(5, 37, 1), "▄");
    EXPECT_EQ(h.textAt(22, 14, 14), "Strike ANY key");
    EXPECT_EQ(h.textAt(6, 4, 34), " ∙∙∙∙ To HAM it may concern! ∙∙∙∙ ");
    EXPECT_EQ(h.textAt(13, 4, 34), "one program file, (QX0Z.EXE).  Log");
    EXPECT_EQ(h.textAt(1, 1, 4), "■■■■");
    EXPECT_FALSE(h.cellAt(1, 1).blink);
    EXPECT_TRUE(h.cellAt(1, 2).blink);
    EXPECT_TRUE(h.cellAt(2, 1).blink);   // even rows: blinking on the left
    EXPECT_FALSE(h.cellAt(2, 40).blink);
    EXPECT_TRUE(h.cellAt(3, 40).blink);  // odd rows: blinking on the right
    EXPECT_TRUE(sameColours(h.cellAt(4, 11), colours(0, 7)));
    EXPECT_TRUE(sameColours(h.cellAt(22, 14), colours(7, 0)));
    // Twenty waits of a little more than 0.2 s each.
    double elapsed = h.clock.secondsSinceMidnight() - 10 * 3600.0;
    EXPECT_GT(elapsed, 4.0);
    EXPECT_LT(elapsed, 5.2);
    EXPECT_EQ(h.tunes(), (std::vector<std::string>{std::string(aboutFanfare[0]), std::string(aboutFanfare[1]),
                                                   std::string(aboutFanfare[2]), std::string(aboutFanfare[3])}));
    h.clearTunes();
    h.press(" ");
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneSuccess"});
    EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
}

TEST(AboutScreen, AnimationDoesNotStallAtMidnight) {
    Harness h;
    h.setTime("23:59:59");
    h.start(Next::mainMenu, true);
    EXPECT_EQ(h.textAt(22, 14, 14), "Strike ANY key");
    EXPECT_LT(h.clock.secondsSinceMidnight(), 10.0);
}

TEST(TitleLine, CentresCallAndYear) {
    struct Case {
        std::string call, year;
        bool leadingBlank;
        int row, col;
        std::string text;
    };
    const Case cases[] = {
        {"", "", false, 5, 13, "\"FIELD DAY LOG\""},
        {"N0ABC", "1994", false, 5, 8, "N0ABC 1994 \"FIELD DAY LOG\""},
        {"N0ABC", "1994", true, 5, 7, " N0ABC 1994 \"FIELD DAY LOG\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Harness h;
        h.sys.stationParameters.ownCall = c.call;
        h.sys.stationParameters.contestYear = c.year;
        h.startWith([&](System& s) {
            drawTitleLine(s, c.row, c.leadingBlank);
            waitForKey(s);
        });
        EXPECT_EQ(h.textAt(c.row, c.col, static_cast<int>(c.text.size())), c.text);
        EXPECT_EQ(h.textAt(c.row, c.col - 1, 1), " ");
    }
}

TEST(SystemErrorReport, ShowsCodeAndMessageThenReturnsToTheMainMenu) {
    struct Case {
        int code;
        Handler handler;
        int col;
        std::string message;
        bool headingBlinks;
    };
    const Case cases[] = {
        {14, Handler::general, 8, "LOG IS FULL / MEMORY LIMIT", true},
        {7, Handler::general, 10, "OUT OF COMPUTER MEMORY", true},
        {99, Handler::general, 10, "LAST TASK WILL ABORT !", true},
        {24, Handler::printer, 8, "*** Printer NOT READY ! ***", false},
        {27, Handler::printer, 6, "*** Printer OUT OF PAPER ! ***", false},
        {53, Handler::printer, 10, "LAST TASK WILL ABORT !", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Harness h;
        h.startWith([&](System& s) {
            showSystemErrorScreen(s, c.code, c.handler);
            runProgram(s);
        });
        EXPECT_EQ(h.textAt(3, 11, 20), "*** SYSTEM ERROR ***");
        EXPECT_EQ(h.cellAt(3, 11).blink, c.headingBlinks);
        EXPECT_EQ(h.textAt(4, 14, 12 + static_cast<int>(std::to_string(c.code).size()) + 1),
                  "ERROR CODE #" + std::to_string(c.code) + " ");
        EXPECT_EQ(h.textAt(13, c.col, static_cast<int>(c.message.size())), c.message);
        EXPECT_EQ(h.textAt(22, 7, 28), "│ Strike any key to return │");
        EXPECT_TRUE(sameColours(h.cellAt(22, 7), colours(0, 7)));   // pair7
        EXPECT_TRUE(sameColours(h.cellAt(10, 1), colours(7, 0)));   // pair5 backdrop
        EXPECT_EQ(h.tunes(), (std::vector<std::string>{"tuneKeyRejected", "tuneKeyRejected"}));
        h.clearTunes();
        h.press("x");
        EXPECT_EQ(h.tunes().front(), "tuneAcknowledge");
        EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
    }
}

TEST(SystemErrorReport, PrinterWordsBlink) {
    Harness h;
    h.startWith([](System& s) { showSystemErrorScreen(s, 68, Handler::printer); });
    EXPECT_FALSE(h.cellAt(13, 8).blink);
    EXPECT_TRUE(h.cellAt(13, 20).blink);
    EXPECT_EQ(h.textAt(13, 20, 9), "NOT READY");
}

}  // namespace
}  // namespace qx0z::test
