// SELECT BAND/MODE through the headless platform: the grid, the blinking cursor, its
// moves and edges, and Enter and Esc back to the LOG screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "ui/screen.h"

namespace qx0z::test {
namespace {

using Tunes = std::vector<std::string>;

void setBandMode(System& sys, char code) {
    sys.log.currentBandMode = code;
    // The marker is worked out from the code so that the two agree: 'H' gives row 10, column 19 of
    // the LOG screen.
    sys.log.bandModeMarker = bandModePosition(bandModeIndex(code));
}

// Every grid cell of rows 12 and 14 that shows the cursor.
std::vector<std::pair<int, int>> cursorCells(const Harness& h) {
    // Both rows are scanned to the end instead of stopping at the first hit, so a cursor left
    // behind by a move shows up as a second entry. Bands lie four columns apart from column 7,
    // which puts 'E', on the third band, at column 15.
    std::vector<std::pair<int, int>> cells;
    for (int row : {12, 14})
        for (int col = 7; col <= 35; col += 4)
            if (h.textAt(row, col, 3) == "═══") cells.emplace_back(row, col);
    return cells;
}

TEST(BandModeScreen, DrawsTheGridWithCountsFourRowsLower) {
    Harness h;
    h.sys.displayMode = displayColour;
    applyDisplayMode(h.sys);
    // The counts go in before the start so that the first drawing shows them. They fall in the
    // first SSB cell, the fourth CW cell and the last CW cell.
    h.sys.log.bandModeCounts[bandModeIndex('A')] = 7;
    h.sys.log.bandModeCounts[bandModeIndex('H')] = 42;
    h.sys.log.bandModeCounts[bandModeIndex('P')] = 1234;
    h.start(Next::bandMode);
    EXPECT_EQ(h.textAt(4, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_EQ(h.textAt(6, 2, 38), "╔════════════════════════════════════╗");
    EXPECT_EQ(h.textAt(7, 2, 39), "║          SELECT BAND/MODE          ║░");
    EXPECT_EQ(h.textAt(11, 2, 39), "║SSB│  7│   │   │   │   │   │   │   │║░");
    EXPECT_EQ(h.textAt(12, 2, 39), "║   ├───┼───┼═══┼───┼───┼───┼───┼───┤║░");
    // A cell is three characters wide, so 1234 shows as its last three digits, 234, while a count
    // of zero leaves the cell blank.
    EXPECT_EQ(h.textAt(13, 2, 39), "║ CW│   │   │   │ 42│   │   │   │234│║░");
    EXPECT_EQ(h.textAt(16, 2, 39), "║│ ↑ ← ↓ →·select    ◄┘·update/exit │║░");
    EXPECT_EQ(h.textAt(18, 2, 39), "╚════════════════════════════════════╝░");
    // The shadow's bottom row starts one column to the right of the box, so its 38 characters run
    // from column 3 to 40.
    EXPECT_EQ(h.textAt(19, 3, 38), repeat("░", 38));
    EXPECT_TRUE(sameColours(h.cellAt(1, 1), colours(14, 1)));   // pair1 backdrop
    EXPECT_TRUE(sameColours(h.cellAt(4, 13), colours(14, 1)));  // pair3 title
    EXPECT_TRUE(sameColours(h.cellAt(7, 2), colours(15, 4)));   // pair2 box
    // Column 9 is the digit 7 in the cell of 'A', so this checks the colours of a count and not of
    // the grid around it.
    EXPECT_TRUE(sameColours(h.cellAt(11, 9), colours(14, 4)));  // pair5 fg on pair2 bg
    EXPECT_TRUE(sameColours(h.cellAt(12, 15), colours(15, 4)));
    EXPECT_FALSE(h.platform.screen.cursorShown());
}

TEST(BandModeScreen, CursorBlinksOnForPointFourAndOffForPointThree) {
    Harness h;
    h.start(Next::bandMode);
    EXPECT_EQ(h.textAt(12, 15, 3), "═══");
    // The off part runs from 0.4 to 0.7 s, so both this moment and the one at 0.65 s fall inside
    // it.
    h.wait(0.45);
    EXPECT_EQ(h.textAt(12, 15, 3), "───");
    h.wait(0.2);
    EXPECT_EQ(h.textAt(12, 15, 3), "───");
    h.wait(0.1);  // the cycle of 0.7 s has begun again
    EXPECT_EQ(h.textAt(12, 15, 3), "═══");
}

TEST(BandModeScreen, ArrowsMoveTheCursorAndStopAtTheEdges) {
    struct Case {
        const char* name;
        char start;
        std::vector<std::string> keys;
        int row, col;
        Tunes tunes;
    };
    const std::string& L = keys::Left;
    const std::string& R = keys::Right;
    const std::string& U = keys::Up;
    const std::string& D = keys::Down;
    // A key that moves the cursor is acknowledged, and one that cannot is rejected and leaves it
    // in place, with no wrapping at the edges. From 'E' at row 12, column 15, Left gives column 11
    // and Down gives row 14.
    const Case cases[] = {
        {"left", 'E', {L}, 12, 11, {"tuneAcknowledge"}},
        {"left to 160 m", 'E', {L, L}, 12, 7, Tunes(2, "tuneAcknowledge")},
        {"left edge", 'A', {L}, 12, 7, {"tuneKeyRejected"}},
        {"right edge", 'O', {R}, 12, 35, {"tuneKeyRejected"}},
        {"right to 10 m", 'M', {R}, 12, 35, {"tuneAcknowledge"}},
        {"up on SSB", 'E', {U}, 12, 15, {"tuneKeyRejected"}},
        {"down", 'E', {D}, 14, 15, {"tuneAcknowledge"}},
        {"down on CW", 'F', {D}, 14, 15, {"tuneKeyRejected"}},
        {"up from CW", 'P', {U}, 12, 35, {"tuneAcknowledge"}},
        {"other keys", 'E', {"x", keys::F1, " "}, 12, 15, Tunes(3, "tuneKeyRejected")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        setBandMode(h.sys, c.start);
        h.start(Next::bandMode);
        h.wait(0.1);  // part of the way into the blink, where a move must leave nothing behind
        for (const auto& k : c.keys) h.press(k);
        EXPECT_EQ(h.tunes(), c.tunes);
        EXPECT_EQ(cursorCells(h), (std::vector<std::pair<int, int>>{{c.row, c.col}}));
        EXPECT_EQ(h.sys.log.currentBandMode, c.start);  // nothing chosen yet
    }
}

TEST(BandModeScreen, EnterMakesTheCursorsBandModeCurrent) {
    Harness h;
    setBandMode(h.sys, 'G');
    h.start(Next::bandMode);
    h.press(keys::Down);
    // Drops the acknowledgement of Down, so that the next check sees the tune of Enter alone.
    h.clearTunes();
    h.press(keys::Enter);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(h.sys.log.currentBandMode, 'H');
    // The LOG screen has its grid four rows higher, so the cursor's row 14 becomes marker row 10
    // in the same column.
    EXPECT_EQ(h.sys.log.bandModeMarker, (ScreenPos{10, 19}));
    // The LOG screen is drawn anew with its marker under 20 m CW.
    EXPECT_EQ(h.row(8), "║    ├───┼───┼───┼───┼───┼───┼───┼───┤ ║");
    EXPECT_EQ(h.row(10), "║    └───┴───┴───┴═══┴───┴───┴───┴───┘ ║");
    h.type("W1AW");
    h.press(keys::Enter);
    h.press(keys::Enter);
    // Offset 200 holds the band/mode code of the first QSO, which shows that the choice reaches
    // the log and not just the screen.
    EXPECT_EQ(h.sys.log.logText.substr(200, 1), "H");
}

TEST(BandModeScreen, EscKeepsTheBandModeSilently) {
    Harness h;
    h.start(Next::bandMode);
    // The two moves take the cursor to 20 m CW, so a screen that stored the choice on each move
    // would fail the checks below.
    h.press(keys::Right);
    h.press(keys::Down);
    h.clearTunes();
    h.press(keys::Esc);
    EXPECT_TRUE(h.tunes().empty());
    EXPECT_EQ(h.sys.log.currentBandMode, 'E');
    EXPECT_EQ(h.sys.log.bandModeMarker, (ScreenPos{8, 15}));
    EXPECT_EQ(h.textAt(8, 15, 3), "═══");
    EXPECT_EQ(h.textAt(15, 19, 19), " *** R E A D Y *** ");
}

TEST(BandModeScreen, AnUnknownBandModeBecomes40mSsb) {
    Harness h;
    h.sys.log.currentBandMode = 'Z';
    // This position belongs to no grid cell, so the marker has to be set anew along with the code.
    h.sys.log.bandModeMarker = {3, 3};
    h.start(Next::bandMode);
    EXPECT_EQ(h.sys.log.currentBandMode, 'E');
    EXPECT_EQ(h.sys.log.bandModeMarker, (ScreenPos{8, 15}));
    EXPECT_EQ(cursorCells(h), (std::vector<std::pair<int, int>>{{12, 15}}));
}

}  // namespace
}  // namespace qx0z::test
