// The LOG screen driven through the headless platform: the drawing, call entry, the
// lookup with new calls and dupes, logging, the format refusals and a full log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "logging/log_screen.h"
#include "logging/worked_lookup.h"

namespace qx0z::test {
namespace {

using Tunes = std::vector<std::string>;

// A QSO in the log before the screen opens, as if it had been logged on `code` at `time`.
void preload(System& sys, char code, std::string_view call, std::string_view time) {
    // Stays set after the return, so the last preload decides the current band/mode. Tests that
    // need another one, or a marker that matches, call setBandMode afterwards.
    sys.log.currentBandMode = code;
    // A failed ASSERT in a helper leaves just the helper: countQso is then skipped, but the
    // calling test runs on.
    ASSERT_TRUE(appendQsoRecord(sys.log, call, time, 1'000'000));
    // Has to follow the append, because the record is numbered one above the total as it stood
    // before: with qsoTotal at 98 the record becomes number 99.
    countQso(sys.log);
}

// Sets the code that new QSOs are logged under together with the marker drawn in the band/mode
// table. Changing one without the other would let the screen point at a different band/mode from
// the one being logged.
void setBandMode(System& sys, char code) {
    sys.log.currentBandMode = code;
    sys.log.bandModeMarker = bandModePosition(bandModeIndex(code));
}

// COLOR tells the pairs apart: pair4 15/1, pair5 14/1, pair6 15/4.
const Cell pair4Colours = colours(15, 1), pair5Colours = colours(14, 1), pair6Colours = colours(15, 4);

TEST(LogScreen, NewLogShowsTheEmptyFormReadyForACall) {
    Harness h;
    // The colour mode is applied before the screen opens, since the colour checks below compare
    // cells drawn by start().
    h.sys.displayMode = displayColour;
    applyDisplayMode(h.sys);
    h.setTime("14:07:00");
    h.start(Next::logScreen);

    EXPECT_EQ(h.row(1), std::string(12, ' ') + "\"FIELD DAY LOG\"" + std::string(13, ' '));
    EXPECT_EQ(h.row(2), "╔══════════════════════════════════════╗");
    EXPECT_EQ(h.row(3), "║ F1·save     F2·band/mode     F3·opts ║");
    EXPECT_EQ(h.row(7), "║ SSB│   │   │   │   │   │   │   │   │ ║");
    EXPECT_EQ(h.row(8), "║    ├───┼───┼═══┼───┼───┼───┼───┼───┤ ║");  // the 40 m SSB marker
    EXPECT_EQ(h.row(12), "║QSOs│    │   CDT│14:07│   SCORE│    │ ║");
    EXPECT_EQ(h.row(15), "║CALL│         │◄┤ *** R E A D Y *** │ ║");
    EXPECT_EQ(h.row(17), "╟──qso#──call───────cdt────band───mode─╢");
    for (int r = 18; r <= 22; ++r) EXPECT_EQ(h.row(r), "║                                      ║") << r;
    EXPECT_EQ(h.row(23), "╚══════════════════════════════════════╝");
    EXPECT_EQ(h.row(24), " SPACE·clear call         ◄┘·DUPE CHECK ");

    EXPECT_TRUE(sameColours(h.cellAt(1, 14), pair5Colours));
    EXPECT_TRUE(sameColours(h.cellAt(2, 1), pair4Colours));
    // Key names and their captions differ in colour: column 3 is the F of F1, column 5 the dot
    // after it. The footer checks on columns 2, 27 and 29 follow the same split.
    EXPECT_TRUE(sameColours(h.cellAt(3, 3), pair6Colours));
    EXPECT_TRUE(sameColours(h.cellAt(3, 5), pair4Colours));
    EXPECT_TRUE(sameColours(h.cellAt(12, 19), pair5Colours));
    EXPECT_TRUE(sameColours(h.cellAt(15, 20), pair5Colours));
    EXPECT_TRUE(sameColours(h.cellAt(24, 2), pair6Colours));
    EXPECT_TRUE(sameColours(h.cellAt(24, 27), pair6Colours));
    EXPECT_TRUE(sameColours(h.cellAt(24, 29), pair4Colours));
    EXPECT_EQ(h.platform.screen.border(), 1);
    EXPECT_TRUE(h.platform.screen.cursorShown());
    // Column 7 is the first of the nine cells of the call field, which ends at column 15.
    EXPECT_EQ(h.platform.screen.cursorCol(), 7);
}

// Fills the count table directly, without logging anything, to reach values wider than their
// fields. The total on the screen has to follow from these counts, as qsoTotal is not touched.
TEST(LogScreen, CountsTotalAndScoreUseTheirNumberFormats) {
    Harness h;
    h.sys.displayMode = displayColour;
    applyDisplayMode(h.sys);
    auto& counts = h.sys.log.bandModeCounts;
    counts[bandModeIndex('A')] = 7;
    counts[bandModeIndex('D')] = 42;
    counts[bandModeIndex('E')] = 123;
    // One digit too many for the three-character cell, which shows the last three, 234; the total
    // still adds the full 1234.
    counts[bandModeIndex('P')] = 1234;
    h.start(Next::logScreen);
    EXPECT_EQ(h.row(7), "║ SSB│  7│   │123│   │   │   │   │   │ ║");
    EXPECT_EQ(h.row(9), "║  CW│   │ 42│   │   │   │   │   │234│ ║");
    EXPECT_TRUE(sameColours(h.cellAt(7, 9), pair5Colours));
    // 1406 QSOs; score 5 x 130 + 1276 x 2 x 5 = 13410 shows its last four digits.
    EXPECT_EQ(h.textAt(12, 6, 6), "│1406│");
    EXPECT_EQ(h.textAt(12, 33, 6), "│3410│");
}

// A CW QSO counts two points and an SSB QSO one, and the sum is multiplied by the power
// multiplier. The bonus claims are added after that, so changing the multiplier must leave them as
// they are.
TEST(LogScreen, ScoreAddsTheBonusClaimsUnmultiplied) {
    Harness h;
    h.sys.log.bandModeCounts[bandModeIndex('G')] = 10;
    h.sys.log.bandModeCounts[bandModeIndex('B')] = 3;
    h.sys.stationParameters.bonusClaims[emergencyPower] = 100;
    // With the multiplier still at its initial 5: (10 + 3 x 2) x 5 = 80, plus the claim of 100,
    // gives 180.
    EXPECT_EQ(claimedScore(h.sys.log, h.sys.stationParameters), 180);
    h.sys.stationParameters.powerMultiplier = 2;
    h.sys.stationParameters.bonusClaims[messageCount] = 30;
    // Now 20 + 12 = 32 for the QSOs and 100 + 30 for the two claims, 162 in all.
    EXPECT_EQ(claimedScore(h.sys.log, h.sys.stationParameters), 2 * 10 + 3 * 2 * 2 + 130);
    // Goes back to the values of the first calculation, so that the drawn score must again be 180.
    h.sys.stationParameters.powerMultiplier = 5;
    h.sys.stationParameters.bonusClaims[messageCount] = 0;
    h.start(Next::logScreen);
    EXPECT_EQ(h.textAt(12, 33, 6), "│ 180│");
    EXPECT_EQ(h.textAt(12, 6, 6), "│  13│");
}

TEST(LogScreen, RecentQsosNewestFirstWithTheirNumbersAligned) {
    Harness h;
    // The total is written by hand before each preload to get the numbers 99, 100 and 101 from
    // three records. They cross from two digits to three, which is what puts the right alignment
    // to the test.
    h.sys.log.qsoTotal = 98;
    preload(h.sys, 'A', "K1AA", "09:05:00");  // number 99
    h.sys.log.qsoTotal = 99;
    preload(h.sys, 'H', "WA9XYZ/5", "10:30:00");  // 100
    h.sys.log.qsoTotal = 100;
    preload(h.sys, 'P', "VE3ABC", "23:59:00");  // 101
    h.start(Next::logScreen);
    EXPECT_EQ(h.row(18), "║  101   VE3ABC    23:59    10    CW   ║");
    EXPECT_EQ(h.row(19), "║  100   WA9XYZ/5  10:30    20    CW   ║");
    EXPECT_EQ(h.row(20), "║   99   K1AA      09:05    160   SSB  ║");
    EXPECT_EQ(h.row(21), "║                                      ║");
    EXPECT_EQ(h.row(22), "║                                      ║");
}

TEST(LogScreen, TypingEditsTheCallField) {
    Harness h;
    h.start(Next::logScreen);
    const TextScreen& screen = h.platform.screen;

    h.type("k9xyz");
    EXPECT_EQ(h.textAt(15, 7, 9), "K9XYZ    ");
    // One tune for each of the five accepted keys; the letters were typed in lower case and appear
    // as capitals.
    EXPECT_EQ(h.tunes(), Tunes(5, "tuneAcknowledge"));
    EXPECT_TRUE(screen.cursorShown());
    // The cursor stands behind the last character: 7 + 5 = 12.
    EXPECT_EQ(screen.cursorCol(), 12);

    h.clearTunes();
    h.press(keys::Backspace);
    // Left deletes the last character just as Backspace does, so the two keys turn K9XYZ into K9X,
    // without a tune.
    h.press(keys::Left);
    EXPECT_EQ(h.textAt(15, 7, 9), "K9X      ");
    EXPECT_EQ(screen.cursorCol(), 10);
    EXPECT_TRUE(h.tunes().empty());

    h.type("ABC/5D");  // nine characters now
    EXPECT_EQ(h.textAt(15, 7, 9), "K9XABC/5D");
    // 7 + 9 would be 16, the frame of the field, so the cursor is held on the last cell, 15.
    EXPECT_EQ(screen.cursorCol(), 15);
    h.clearTunes();
    h.press("E");  // a tenth is refused
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(h.textAt(15, 7, 9), "K9XABC/5D");

    h.press(keys::Backspace);  // eight characters also keep the cursor on the ninth cell
    EXPECT_EQ(h.textAt(15, 7, 9), "K9XABC/5 ");
    EXPECT_EQ(screen.cursorCol(), 15);

    h.clearTunes();
    // Esc is refused while a call is being entered; it is accepted once the lookup is open, as the
    // dupe test shows.
    h.press(keys::Esc);
    h.press("-");
    EXPECT_EQ(h.tunes(), Tunes(2, "tuneKeyRejected"));

    h.clearTunes();
    h.press(keys::Space);
    EXPECT_EQ(h.tunes(), Tunes{"tuneCallCleared"});
    EXPECT_EQ(h.textAt(15, 7, 9), "         ");
    EXPECT_EQ(screen.cursorCol(), 7);
}

// With nothing typed, Enter and Space are ignored without a tune and READY stays, while the two
// deleting keys are refused audibly.
TEST(LogScreen, EmptyFieldKeys) {
    Harness h;
    h.start(Next::logScreen);
    h.press(keys::Enter);
    h.press(keys::Space);
    EXPECT_TRUE(h.tunes().empty());
    EXPECT_EQ(h.textAt(15, 19, 19), " *** R E A D Y *** ");
    h.press(keys::Backspace);
    h.press(keys::Left);
    EXPECT_EQ(h.tunes(), Tunes(2, "tuneKeyRejected"));
}

// Logging takes two Enters: the first opens the lookup and stores nothing, the second appends the
// record and returns to the form. The checks between them cover the lookup box, those after them
// the record, the counts and the redrawn form.
TEST(LogScreen, ANewCallIsLoggedAndShownAtOnce) {
    Harness h;
    h.sys.displayMode = displayColour;
    applyDisplayMode(h.sys);
    h.setTime("09:05:00");
    h.start(Next::logScreen);
    h.type("W1AW");
    // Drops the tunes of the typed letters, so that the next check sees the tune of Enter alone.
    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), Tunes{"tuneSuccess"});
    // The lookup box covers columns 18 to 38 from row 14 down to row 22, over the READY box and
    // the recent QSOs. That is why those rows are checked again after logging.
    EXPECT_EQ(h.textAt(14, 18, 21), "╔═══════════════════╗");
    EXPECT_EQ(h.textAt(15, 16, 23), "├►║ ∙∙∙ OK TO QSO ∙∙∙ ║");
    EXPECT_EQ(h.textAt(16, 18, 21), "╟───────────────────╢");
    EXPECT_EQ(h.textAt(17, 18, 21), "╢                   ╟");
    EXPECT_EQ(h.textAt(19, 18, 21), "║  N E W   C A L L  ║");
    EXPECT_EQ(h.textAt(22, 18, 21), "╚═══════════════════╝");
    EXPECT_EQ(h.row(24), " SPACE·clear call           ◄┘·LOG CALL ");
    EXPECT_FALSE(h.platform.screen.cursorShown());

    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    // The log text begins with 200 characters, so the first record starts at offset 200. It holds
    // the band/mode code, the call between > and <, the number and the time without its colon,
    // with x as filler: 20 characters here.
    EXPECT_EQ(h.sys.log.logText.substr(200), "E>W1AW<xxxxx1xxx0905");
    EXPECT_EQ(h.sys.log.qsoTotal, 1);
    EXPECT_EQ(h.textAt(7, 14, 5), "│  1│");
    EXPECT_TRUE(sameColours(h.cellAt(7, 17), pair5Colours));
    EXPECT_EQ(h.textAt(12, 6, 6), "│   1│");
    // One SSB QSO times the multiplier of 5.
    EXPECT_EQ(h.textAt(12, 33, 6), "│   5│");
    // The form is back, with the new QSO at the head of the list and the field empty.
    EXPECT_EQ(h.row(14), "║    ┌─────────┐ ┌───────────────────┐ ║");
    EXPECT_EQ(h.row(15), "║CALL│         │◄┤ *** R E A D Y *** │ ║");
    EXPECT_EQ(h.row(16), "║    └─────────┘ └───────────────────┘ ║");
    EXPECT_EQ(h.row(17), "╟──qso#──call───────cdt────band───mode─╢");
    EXPECT_EQ(h.row(18), "║   1    W1AW      09:05    40    SSB  ║");
    EXPECT_TRUE(sameColours(h.cellAt(18, 10), pair5Colours));
    EXPECT_EQ(h.row(19), "║                                      ║");
    EXPECT_EQ(h.row(24), " SPACE·clear call         ◄┘·DUPE CHECK ");
    EXPECT_TRUE(h.platform.screen.cursorShown());

    // The next one gets number 2.
    h.type("K9XYZ");
    h.press(keys::Enter);
    h.press(keys::Enter);
    EXPECT_EQ(h.row(18), "║   2    K9XYZ     09:05    40    SSB  ║");
    EXPECT_EQ(h.row(19), "║   1    W1AW      09:05    40    SSB  ║");
    EXPECT_EQ(h.textAt(7, 14, 5), "│  2│");
}

TEST(LogScreen, ADupeOnTheSameBandModeCannotBeLogged) {
    Harness h;
    h.sys.displayMode = displayColour;
    applyDisplayMode(h.sys);
    preload(h.sys, 'H', "W1AW", "14:07:00");
    // The preload has already made H the current code; this call brings the marker to it as well.
    setBandMode(h.sys, 'H');
    h.start(Next::logScreen);
    h.type("W1AW");
    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), Tunes{"tuneDupe"});
    EXPECT_EQ(h.textAt(17, 19, 19), " wrkd 14:07 20 CW  ");
    // Blinking marks the worked line whose band/mode is the current one, the reason for the
    // refusal.
    EXPECT_TRUE(h.cellAt(17, 19).blink);
    EXPECT_EQ(h.textAt(18, 19, 19), std::string(19, ' '));
    EXPECT_EQ(h.textAt(15, 19, 19), " >>>> D U P E <<<< ");
    EXPECT_TRUE(h.cellAt(15, 20).blink);
    EXPECT_TRUE(sameColours(h.cellAt(15, 20), colours(15, 4, true)));
    // The footer no longer offers LOG CALL, in step with Enter being refused below.
    EXPECT_EQ(h.row(24), " SPACE·clear call                       ");

    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(h.sys.log.qsoTotal, 1);
    EXPECT_EQ(h.textAt(15, 19, 19), " >>>> D U P E <<<< ");

    h.clearTunes();
    h.press(keys::Esc);  // leaves silently
    EXPECT_TRUE(h.tunes().empty());
    EXPECT_EQ(h.textAt(15, 19, 19), " *** R E A D Y *** ");
    // Still the 200 characters at the start plus the one preloaded record of 20.
    EXPECT_EQ(h.sys.log.logText.size(), 220u);
    EXPECT_EQ(h.row(18), "║   1    W1AW      14:07    20    CW   ║");

    h.type("W1AW");
    h.press(keys::Enter);
    h.clearTunes();
    // Space leaves the lookup too, but with the tune for a cleared call where Esc was silent.
    h.press(keys::Space);
    EXPECT_EQ(h.tunes(), Tunes{"tuneCallCleared"});
    EXPECT_EQ(h.sys.log.qsoTotal, 1);
}

// A dupe needs the same call and the same band/mode. Here the earlier QSO is on H and the current
// code is E, so it is listed without blinking and the call can still be logged.
TEST(LogScreen, TheSameCallOnAnotherBandModeMayBeLogged) {
    Harness h;
    preload(h.sys, 'H', "W1AW", "14:07:00");
    setBandMode(h.sys, 'E');
    h.start(Next::logScreen);
    h.type("W1AW");
    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), Tunes{"tuneSuccess"});
    EXPECT_EQ(h.textAt(17, 19, 19), " wrkd 14:07 20 CW  ");
    EXPECT_FALSE(h.cellAt(17, 19).blink);
    EXPECT_EQ(h.textAt(15, 19, 19), " ∙∙∙ OK TO QSO ∙∙∙ ");
    EXPECT_EQ(h.textAt(19, 19, 19), std::string(19, ' '));  // no NEW CALL
    h.press(keys::Enter);
    EXPECT_EQ(h.sys.log.qsoTotal, 2);
    // Offset 220 is where the second record begins, after the preloaded one of 20 characters.
    EXPECT_EQ(h.sys.log.logText.substr(220, 7), "E>W1AW<");
}

// The box has four lines for worked entries, listed newest first. A dupe too old to be among them
// takes the fourth line, so the operator still sees why the call is refused.
TEST(LogScreen, SixBandModesKeepTheDupeInTheLastLine) {
    Harness h;
    preload(h.sys, 'E', "W1AW", "10:00:00");  // the earliest, on the current band/mode
    const char codes[] = {'A', 'C', 'G', 'H', 'K'};
    for (int i = 0; i < 5; ++i) preload(h.sys, codes[i], "W1AW", "10:0" + std::to_string(i + 1) + ":00");
    // Another call on the current band/mode: it must neither be listed nor raise the count from 6
    // to 7.
    preload(h.sys, 'E', "K9XYZ", "11:00:00");
    setBandMode(h.sys, 'E');
    h.start(Next::logScreen);
    h.type("W1AW");
    h.press(keys::Enter);
    EXPECT_EQ(h.textAt(17, 19, 19), " wrkd 10:05 15 SSB ");
    EXPECT_EQ(h.textAt(18, 19, 19), " wrkd 10:04 20 CW  ");
    EXPECT_EQ(h.textAt(19, 19, 19), " wrkd 10:03 20 SSB ");
    // Plain newest-first order would go on with 10:02 from C; that entry and the one at 10:01 give
    // way to the dupe of 10:00.
    EXPECT_EQ(h.textAt(20, 19, 19), " wrkd 10:00 40 SSB ");
    for (int r = 17; r <= 19; ++r) EXPECT_FALSE(h.cellAt(r, 19).blink) << r;
    EXPECT_TRUE(h.cellAt(20, 19).blink);
    EXPECT_EQ(h.textAt(21, 19, 19), " (worked 6 times)  ");
    EXPECT_EQ(h.textAt(15, 20, 17), ">>>> D U P E <<<<");
}

// F2 is refused while the lookup is open and leaves it standing. After Space has ended the lookup,
// the same key opens the band/mode selection.
TEST(LogScreen, FunctionKeysWaitUntilTheLookupIsOver) {
    Harness h;
    h.start(Next::logScreen);
    h.type("W1AW");
    h.press(keys::Enter);
    h.clearTunes();
    h.press(keys::F2);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(h.textAt(15, 19, 19), " ∙∙∙ OK TO QSO ∙∙∙ ");
    h.press(keys::Space);
    EXPECT_EQ(h.sys.log.qsoTotal, 0);
    h.clearTunes();
    h.press(keys::F2);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(h.textAt(7, 2, 39), "║          SELECT BAND/MODE          ║░");
}

TEST(LogScreen, RefusedCallsStayInTheFieldWithABlinkingMessage) {
    struct Case {
        std::string call, ownCall, message;
    };
    // The first two cases leave the own call empty, so they can be refused for their format alone.
    // W9XYZ has the same shape as K9XYZ, which is accepted elsewhere, so it fails just for being
    // the station's own call.
    const Case cases[] = {
        {"K9X", "", " CALL FORMAT WRONG "},
        {"VH3AB", "", " CALL FORMAT WRONG "},
        {"W9XYZ", "W9XYZ", " NOT YOUR OWN CALL "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // A fresh harness per case, because the own call is set before the screen opens and no
        // field content may carry over.
        Harness h;
        h.sys.stationParameters.ownCall = c.ownCall;
        h.start(Next::logScreen);
        h.type(c.call);
        h.clearTunes();
        h.press(keys::Enter);
        EXPECT_EQ(h.tunes(), Tunes{"tuneWarning"});
        // Three frame characters from column 16, then a message of 19 that fills the box. The
        // blinking starts with the message at column 19 and leaves the frame steady.
        EXPECT_EQ(h.textAt(15, 16, 22), "├►│" + c.message);
        EXPECT_TRUE(h.cellAt(15, 19).blink);
        EXPECT_FALSE(h.cellAt(15, 16).blink);
        EXPECT_EQ(h.textAt(15, 7, static_cast<int>(c.call.size())), c.call);
        // An open lookup would have put its double corner ╔ here.
        EXPECT_EQ(h.textAt(14, 18, 1), "┌");  // no lookup
        // The next edit brings READY back.
        h.press(keys::Backspace);
        EXPECT_EQ(h.textAt(15, 16, 22), "│◄┤ *** R E A D Y *** ");
        EXPECT_FALSE(h.cellAt(15, 19).blink);
    }
}

// Checks that the clock is kept up both during call entry and while the lookup waits for a key.
TEST(LogScreen, TheClockKeepsTimeInBothLoops) {
    Harness h;
    h.setTime("13:59:30");
    h.start(Next::logScreen);
    EXPECT_EQ(h.textAt(12, 19, 5), "13:59");
    // 31 seconds after 13:59:30 is 14:00:01, so the minute and the hour change together.
    h.wait(31);
    EXPECT_EQ(h.textAt(12, 19, 5), "14:00");
    h.type("W1AW");
    h.press(keys::Enter);
    h.wait(60);
    EXPECT_EQ(h.textAt(12, 19, 5), "14:01");
    h.press(keys::Enter);
    // The lookup opened at 14:00, but the QSO carries 14:01: the time is taken at the second
    // Enter.
    EXPECT_EQ(h.row(18), "║   1    W1AW      14:01    40    SSB  ║");
}

// 1,600 bytes in all leave exactly the margin for the first QSO, and too little for the
// second.
TEST(LogScreen, AFullLogShowsTheSystemErrorAndLogsNothing) {
    Harness h(1600);
    h.start(Next::logScreen);
    h.type("W1AW");
    h.press(keys::Enter);
    h.press(keys::Enter);
    ASSERT_EQ(h.sys.log.qsoTotal, 1);

    h.type("K9XYZ");
    h.press(keys::Enter);
    h.clearTunes();
    h.press(keys::Enter);
    // Enter is accepted first, since the call itself may be logged; the two rejections come after
    // it, when the record does not fit.
    EXPECT_EQ(h.tunes(), (Tunes{"tuneKeyAccepted", "tuneKeyRejected", "tuneKeyRejected"}));
    EXPECT_EQ(h.textAt(3, 11, 20), "*** SYSTEM ERROR ***");
    EXPECT_EQ(h.textAt(4, 14, 14), "ERROR CODE #14");
    EXPECT_EQ(h.textAt(13, 8, 26), "LOG IS FULL / MEMORY LIMIT");
    // A refused append must leave the text, the total and the band/mode count alike untouched, or
    // they would disagree about the number of QSOs.
    EXPECT_EQ(h.sys.log.logText.size(), 220u);
    EXPECT_EQ(h.sys.log.qsoTotal, 1);
    EXPECT_EQ(h.sys.log.bandModeCounts[bandModeIndex('E')], 1);

    // A key press leaves the error screen for the main menu, and the log in memory survives that.
    h.press("x");
    EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
    h.press("3");  // the LOG screen again, with the one QSO
    EXPECT_EQ(h.row(18), "║   1    W1AW      12:00    40    SSB  ║");
}

// Calls the lookup directly, without a screen. The second record ends before its time, yet it must
// count as worked and give a line of full width, or the lines after it would shift.
TEST(WorkedLookup, ARecordCutShortStillGivesFullLines) {
    LogText text = makeEmptyLogText() + "E>W1AW<xxxxx1xxx1200" + "H>W1AW<xxxxx2xx";
    BandModeLabels labels;
    WorkedLookup lookup = lookUpWorked(text, "W1AW", 'E', labels);
    EXPECT_EQ(lookup.workedCount, 2);
    EXPECT_EQ(lookup.dupeSlot, 3);
    // Four lines of 19 characters, although just two QSOs were found: the unused lines are part of
    // the string.
    ASSERT_EQ(lookup.workedEntries.size(), 76u);
    // The newer, cut record comes first, with blanks around the colon in place of its missing
    // time.
    EXPECT_EQ(lookup.workedEntries.substr(0, 38), " wrkd   :   20 CW   wrkd 12:00 40 SSB ");
}

}  // namespace
}  // namespace qx0z::test
