// The main menu, DISPLAY, SOUND and EXIT TO DOS driven through the headless platform.
#include <gtest/gtest.h>

#include "harness.h"

namespace qx0z::test {
namespace {

// Runs the menus end to end: a Harness starts on a screen, press feeds it one key, and the tests
// then read characters and colours by row and column, the tunes played and the settings in sys.
// start() without an argument opens the main menu; the other screens are named through Next.
// Settings that must shape the first drawing are made before start. The list of tunes grows from
// key to key, so tests clear it before checking a later key alone.
TEST(MainMenu, FirstDrawingShowsBoxTitleAndArrowOnParameters) {
    Harness h;
    h.start();
    EXPECT_EQ(h.textAt(5, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_EQ(h.textAt(7, 10, 21), "╔═══════════════════╗");
    EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
    EXPECT_EQ(h.textAt(16, 10, 22), "║    7 EXIT TO DOS  ║░");
    EXPECT_EQ(h.textAt(18, 11, 21), "░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(h.textAt(10, 13, 3), "→ 1");
    EXPECT_TRUE(sameColours(h.cellAt(10, 13), colours(7, 0)));  // pair2 in B/W
    EXPECT_TRUE(sameColours(h.cellAt(1, 1), colours(0, 7)));    // pair1 backdrop
    EXPECT_EQ(h.platform.screen.border(), 7);
}

// The seven choices stand on rows 10 to 16. Up from row 10 wraps to 16 and Down from 16 back to
// 10, so Up, Down, Down ends on 11.
TEST(MainMenu, ArrowKeysWrapSilently) {
    struct Case {
        std::vector<std::string> keys;
        int row;
    };
    const Case cases[] = {
        {{keys::Up}, 16},
        {{keys::Up, keys::Down}, 10},
        {{keys::Down, keys::Down}, 12},
        {{keys::Up, keys::Down, keys::Down}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Harness h;
        h.start();
        for (const auto& k : c.keys) h.press(k);
        EXPECT_EQ(h.textAt(c.row, 13, 1), "→");
        EXPECT_TRUE(h.tunes().empty());
        // The other rows must be blank, which proves that the old arrow is erased on a move.
        for (int r = 10; r <= 16; ++r) {
            if (r != c.row) {
                EXPECT_EQ(h.textAt(r, 13, 1), " ") << r;
            }
        }
    }
}

TEST(MainMenu, RejectedKeysPlayRejectionAndChangeNothing) {
    // "8" is the first digit past the seven choices. A fresh harness for each key keeps the tune
    // list to that key's own tune.
    for (const std::string& key : {std::string("8"), std::string("x"), keys::F1, std::string("\x03")}) {
        Harness h;
        h.start();
        h.press(key);
        EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneKeyRejected"});
        EXPECT_EQ(h.textAt(10, 13, 1), "→");
    }
}

TEST(MainMenu, DigitPausesOnItsRowThenOpensTheChoice) {
    Harness h;
    h.start();
    double before = h.clock.secondsSinceMidnight();
    h.press("4");
    // The pause moves the harness clock, so it is measured there and not in real time.
    EXPECT_GT(h.clock.secondsSinceMidnight() - before, 0.2);
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneKeyAccepted"});
    EXPECT_EQ(h.textAt(15, 14, 20), "║     DISPLAY     ║░");
    EXPECT_EQ(h.textAt(13, 13, 1), " ");  // the menu's arrow was erased
    h.press(keys::Esc);
    EXPECT_EQ(h.textAt(13, 13, 1), "→");  // the menu remembers the last choice
}

TEST(MainMenu, ExitChoiceIsSilentByDigitAndByEnter) {
    Harness h;
    h.start();
    h.press("7");
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneExit"});
    // Leaving with Esc plays a tune of its own, which must be cleared before Enter is checked.
    h.press(keys::Esc);
    h.clearTunes();
    h.press(keys::Enter);  // the arrow stayed on row 16
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneExit"});
}

TEST(DisplayMenu, ChoosingColourRedrawsTheMenuInYellowOnBlue) {
    Harness h;
    h.start();
    h.press("4");
    h.press("3");
    EXPECT_EQ(h.sys.displayMode, displayColour);
    EXPECT_TRUE(sameColours(h.cellAt(8, 12), colours(15, 4)));  // pair2 of COLOR
    EXPECT_TRUE(sameColours(h.cellAt(1, 1), colours(14, 1)));   // pair1 backdrop
    EXPECT_EQ(h.platform.screen.border(), 1);
}

// The arrow starts on the row of the current mode (17, 18 or 19) and wraps at both ends. Moving it
// changes only the pending choice, so Esc leaves displayMode as it was.
TEST(DisplayMenu, KeysMoveThePendingChoice) {
    struct Case {
        int startMode;
        std::vector<std::string> keys;
        int arrowRow;
    };
    const Case cases[] = {
        {displayBW, {}, 17},
        {displayBWReverse, {}, 18},
        {displayBW, {keys::Up}, 19},
        {displayColour, {keys::Down}, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arrowRow);
        Harness h;
        h.sys.displayMode = c.startMode;
        // Applied before start, so that the menu is first drawn under the case's mode.
        applyDisplayMode(h.sys);
        h.start(Next::displayMenu);
        for (const auto& k : c.keys) h.press(k);
        EXPECT_EQ(h.textAt(c.arrowRow, 18, 1), "→");
        h.press(keys::Esc);
        EXPECT_EQ(h.sys.displayMode, c.startMode);
    }
}

TEST(DisplayMenu, EnterTakesThePendingChoice) {
    Harness h;
    h.start(Next::displayMenu);
    h.press(keys::Down);
    h.press(keys::Enter);
    EXPECT_EQ(h.sys.displayMode, displayBWReverse);
    EXPECT_TRUE(sameColours(h.cellAt(8, 12), colours(0, 7)));  // pair2 of B/W REV
}

TEST(SoundMenu, OffIsSilentAndOnIsHeard) {
    Harness h;
    h.start(Next::soundMenu);
    EXPECT_EQ(h.textAt(18, 19, 1), "→");
    h.press("2");
    EXPECT_FALSE(h.sys.soundEnabled);
    // The new setting counts before the key's tune, so switching off is silent.
    EXPECT_TRUE(h.tunes().empty());
    h.press("5");
    EXPECT_EQ(h.textAt(19, 19, 1), "→");
    h.press("1");
    EXPECT_TRUE(h.sys.soundEnabled);
    // One tune only: "5" was pressed while sound was off, and "1" switched it on before its own
    // tune.
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneKeyAccepted"});
}

TEST(SoundMenu, EnterAfterUpStoresOffSilently) {
    Harness h;
    h.start(Next::soundMenu);
    h.press(keys::Up);
    EXPECT_EQ(h.textAt(19, 19, 1), "→");
    h.press(keys::Enter);
    EXPECT_FALSE(h.sys.soundEnabled);
    EXPECT_TRUE(h.tunes().empty());
}

TEST(ExitScreen, WarnsAndEscReturnsToTheMenu) {
    Harness h;
    h.start(Next::exitScreen);
    EXPECT_EQ(h.textAt(4, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_EQ(h.textAt(8, 2, 38), "║            EXIT TO DOS            ║░");
    EXPECT_EQ(h.textAt(10, 16, 9), "WARNING !");
    EXPECT_TRUE(h.cellAt(10, 16).blink);
    EXPECT_EQ(h.textAt(20, 3, 36), "ESC·MAIN MENU        F10·EXIT TO DOS");
    EXPECT_TRUE(sameColours(h.cellAt(20, 3), colours(0, 7)));   // pair7
    // Column 6 is the dot after "ESC", which takes its background from another pair than the key
    // name; in B/W both come out as 0 on 7.
    EXPECT_TRUE(sameColours(h.cellAt(20, 6), colours(0, 7)));   // pair7 fg on pair1 bg
    for (const std::string& key : {keys::F1, keys::Enter, std::string("q")}) {
        // Without clearing, the tunes of earlier keys would pile up and the one-element comparison
        // would fail.
        h.clearTunes();
        h.press(key);
        EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneKeyRejected"});
    }
    h.clearTunes();
    h.press(keys::Esc);
    EXPECT_EQ(h.tunes(), std::vector<std::string>{"tuneKeyAccepted"});
    EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
}

// Sound is off, so entering the screen is silent, yet both farewell strings still play: they do
// not obey the setting. The border keeps its 7 while the cells change to 7 on 0.
TEST(ExitScreen, F10DrawsTheFarewellAndEndsEvenWithSoundOff) {
    Harness h;
    h.sys.soundEnabled = false;
    h.start(Next::exitScreen);
    EXPECT_TRUE(h.tunes().empty());
    h.press(keys::F10);
    EXPECT_TRUE(h.ended());
    EXPECT_EQ(h.textAt(5, 1, 39), "█ █                                 █ █");
    EXPECT_EQ(h.textAt(18, 1, 35), "     ██               █████████████");
    EXPECT_TRUE(sameColours(h.cellAt(5, 1), colours(7, 0)));  // pair5 fg on pair2 bg
    EXPECT_TRUE(sameColours(h.cellAt(1, 1), colours(7, 0)));  // the clear's blanks too
    EXPECT_EQ(h.platform.screen.border(), 7);                 // pair1's, from the exit screen
    EXPECT_EQ(h.tunes(), (std::vector<std::string>{std::string(farewellSeven), std::string(farewellThree)}));
}

}  // namespace
}  // namespace qx0z::test
