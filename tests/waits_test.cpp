// A screen that changes by itself while it waits for a key (a clock, a blink, the end of
// a pause) is shown changed at the moment it changes: the wait ends then, not at the end
// of whatever time the test lets pass.
#include <gtest/gtest.h>

#include <optional>

#include "harness.h"
#include "log_builder.h"

namespace qx0z::test {
namespace {

constexpr double lateAtMost = 0.005;  // s: the waits end just after their moment

struct SelfChange {
    const char* name;
    Next screen;
    const char* startsAt;  // the clock when the screen opens
    double plus;           // and this fraction of a second
    int row, col;
    std::string shows;     // what the screen comes to show by itself
    double after;          // seconds after the start
};

TEST(Waits, AScreenThatChangesByItselfIsShownAtTheMoment) {
    const SelfChange cases[] = {
        {"LOG screen: the next minute", Next::logScreen, "12:00:30", 0, 12, 19, "12:01", 30},
        {"PARAMETERS: the second after next", Next::parameters, "12:00:00", 0.25, 12, 10, "12:00:02", 1.75},
        {"SELECT BAND/MODE: the cursor off", Next::bandMode, "12:00:00", 0, 12, 15, "───", 0.4},
    };
    for (const SelfChange& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.setTime(c.startsAt);
        h.clock.advance(c.plus);
        double start = h.clock.secondsSinceMidnight();
        std::optional<double> shownAt;
        bool open = false;
        h.display.onPresent = [&] {
            if (open && !shownAt && h.shownAt(c.row, c.col, cellsOf(c.shows)) == c.shows)
                shownAt = h.clock.secondsSinceMidnight() - start;
        };
        h.start(c.screen);
        EXPECT_NE(h.shownAt(c.row, c.col, cellsOf(c.shows)), c.shows) << "shown at once";
        open = true;
        h.wait(c.after + 10);
        ASSERT_TRUE(shownAt) << "never shown";
        EXPECT_GE(*shownAt, c.after);
        EXPECT_LE(*shownAt, c.after + lateAtMost);
    }
}

TEST(Waits, ThePauseBeforeASmallSortEndsOnTime) {
    Harness h;
    h.sys.log = fiveQsos();
    h.start(Next::printLog);
    std::optional<double> sortShownAt, printedAt;
    h.display.onPresent = [&] {
        if (!sortShownAt && h.shownAt(9, 6, 15) == "SORTING QSOs ..") sortShownAt = h.clock.secondsSinceMidnight();
    };
    h.printer.onBeginDocument = [&] { printedAt = h.clock.secondsSinceMidnight(); };
    h.press("1");
    ASSERT_TRUE(sortShownAt);
    EXPECT_FALSE(printedAt) << "no pause";
    h.wait(5);
    ASSERT_TRUE(printedAt);
    EXPECT_GE(*printedAt - *sortShownAt, 1.0);
    EXPECT_LE(*printedAt - *sortShownAt, 1.0 + lateAtMost);
}

// A device's news may wait in it while the program sleeps until the next key: its
// listener is let in before the wait as well as after it, so that nothing a key changed
// (a reading the LOG screen took, a QSO to show) waits a whole sleep for the next one.
TEST(Waits, TheListenersAreLetInBeforeTheProgramSleeps) {
    struct Watcher : StateListener {
        void woken(System& sys) override { recordsSeen = recordCount(sys.log.logText); }
        std::size_t recordsSeen = 0;
    };
    Harness h;
    Watcher watcher;
    Listening listening(h.sys, watcher);
    h.start(Next::logScreen);
    h.type("W1AW");
    h.press(keys::Enter);
    h.press(keys::Enter);
    ASSERT_EQ(recordCount(h.sys.log.logText), 1u);
    EXPECT_EQ(watcher.recordsSeen, 1u);
}

}  // namespace
}  // namespace qx0z::test
