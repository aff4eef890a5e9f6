// LOG OPTIONS and its screens (QSO RATES, VIEW QSOs, DELETE QSO, LOG CAPACITY) driven
// through the headless platform.
#include "options/log_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "harness.h"
#include "log_builder.h"

namespace qx0z::test {
namespace {

// Runs LOG OPTIONS by itself on the program's thread, so that a test sees where it leads.
class Options {
public:
    explicit Options(std::uint32_t textStorage = defaultTextStorage) : h(textStorage) {}
    // The keyboard is stopped first: join() would otherwise wait for a program still sitting in a
    // key wait. A test that did not call start() has no thread to join.
    ~Options() {
        h.keyboard.stop();
        if (program_.joinable()) program_.join();
    }
    // Set up the log, the display mode and the free space before this call. It comes back when the
    // program waits for a key, so the test may then read the screen.
    void start() {
        program_ = std::thread([this] {
            try {
                // The result is stored before programEnded() reports the end, and result() looks
                // at it only after that. If the script ends the run instead, next_ keeps its
                // starting value.
                next_ = runLogOptions(h.sys);
            } catch (const ScriptEnd&) {
            }
            h.keyboard.programEnded();
        });
        // Records the failure and lets the test go on, whose own checks then show how far the
        // program came.
        if (!h.keyboard.settle()) ADD_FAILURE() << "LOG OPTIONS did not come to a key wait";
    }
    void press(const std::vector<std::string>& keys) {
        for (const auto& k : keys) h.press(k);
    }
    // Where LOG OPTIONS went, once it has ended.
    std::optional<Next> result() const { return h.ended() ? std::optional<Next>(next_) : std::nullopt; }

    // Public, so that tests can fill h.sys before the start and look at screen, tunes and log
    // between keys.
    Harness h;

private:
    std::thread program_;
    // No test here expects quit, so a run cut short by ScriptEnd cannot pass for a normal way out.
    Next next_ = Next::quit;
};

using Tunes = std::vector<std::string>;

// Screen cells of a UTF-8 text: one per character.
int cells(std::string_view utf8) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: an arrow and a digit
    // are four bytes but two cells.
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// The text of `h` where `expected` would stand, for comparing with it.
std::string textFor(const Harness& h, int row, int col, std::string_view expected) {
    // Only the width is taken from `expected`, so a failed comparison shows what really stands
    // there.
    return h.textAt(row, col, cells(expected));
}

// Built by appending, since the shade is three bytes in UTF-8 and no single char to repeat.
std::string shades(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "░";
    return out;
}

// One record as the log holds it, with a number field of our choosing.
std::string record(char code, std::string_view call, int number, std::string_view hhmm) {
    std::string r(1, code);
    r += ">" + std::string(call) + "<";
    r.resize(12, 'x');
    std::string n = std::to_string(number);
    n.resize(4, 'x');
    return r + n + std::string(hhmm);
}

// ---- the menu -------------------------------------------------------------------------

TEST(LogOptionsMenu, FirstDrawing) {
    Options o;
    o.start();
    Harness& h = o.h;
    EXPECT_EQ(h.textAt(5, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_EQ(h.textAt(7, 8, 25), "╔═══════════════════════╗");
    EXPECT_EQ(h.textAt(8, 8, 26), "║      LOG OPTIONS      ║░");
    EXPECT_EQ(h.textAt(9, 8, 26), "╟───────────────────────╢░");
    EXPECT_EQ(h.textAt(10, 8, 26), "║   → 1 RETURN TO LOG   ║░");
    EXPECT_EQ(h.textAt(14, 8, 26), "║     5 LOG CAPACITY    ║░");
    EXPECT_EQ(h.textAt(15, 8, 26), "║     6 MAIN MENU       ║░");
    EXPECT_EQ(h.textAt(16, 8, 26), "╚═══════════════════════╝░");
    EXPECT_EQ(h.textAt(17, 9, 25), shades(25));
    // The shadow under the box is shifted one column right, from 9 to 33, and must stop there.
    EXPECT_EQ(h.textAt(17, 34, 1), " ");
    EXPECT_TRUE(sameColours(h.cellAt(10, 12), colours(7, 0)));  // pair2
    EXPECT_TRUE(sameColours(h.cellAt(1, 1), colours(0, 7)));    // pair1
    EXPECT_TRUE(h.tunes().empty());
    EXPECT_FALSE(o.result());
}

// A digit moves the arrow to its item, waits long enough for it to be seen, then acts as Enter
// would. Items 1 and 6 draw no screen of their own here, so for them the menu is still there to be
// checked.
TEST(LogOptionsMenu, DigitPausesOnItsItemThenRunsIt) {
    struct Case {
        std::string digit;
        int row, col;  // where the chosen screen shows its name
        std::string name;
        std::vector<std::string> leave;  // keys that end the screen
        Next next;
    };
    const Case cases[] = {
        {"1", 10, 8, "║   → 1 RETURN TO LOG   ║░", {}, Next::logScreen},
        {"2", 4, 2, "║             QSO RATES              ║░", {"x"}, Next::logScreen},
        {"3", 5, 14, "VIEW (0) QSOs", {keys::Esc}, Next::logScreen},
        {"4", 6, 2, "║            DELETE QSO             ║░", {keys::Esc}, Next::logScreen},
        {"5", 8, 3, "║          LOG CAPACITY          ║░", {keys::Enter}, Next::logScreen},
        {"6", 15, 8, "║   → 6 MAIN MENU       ║░", {}, Next::mainMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digit);
        Options o;
        o.start();
        double before = o.h.clock.secondsSinceMidnight();
        o.h.press(c.digit);
        // The pause is read from the harness clock, around a single key press.
        EXPECT_GT(o.h.clock.secondsSinceMidnight() - before, 0.2);
        EXPECT_EQ(o.h.tunes().front(), "tuneKeyAccepted");
        EXPECT_EQ(textFor(o.h, c.row, c.col, c.name), c.name);
        if (c.digit == "6") {
            // The arrow must have left row 10, or two items would look marked.
            EXPECT_EQ(o.h.textAt(10, 12, 1), " ");
        }
        o.press(c.leave);
        EXPECT_EQ(o.result(), c.next);
    }
}

// Rows 10 to 15 form a ring: Up from 10 leads to 15, and six Downs lead back to 10. Moving the
// arrow neither plays a tune nor runs anything.
TEST(LogOptionsMenu, ArrowKeysWrapSilently) {
    struct Case {
        std::vector<std::string> keys;
        int row;
    };
    const Case cases[] = {
        {{keys::Up}, 15},
        {{keys::Up, keys::Down}, 10},
        {{keys::Down, keys::Down, keys::Down}, 13},
        {{keys::Up, keys::Up}, 14},
        {{keys::Down, keys::Down, keys::Down, keys::Down, keys::Down, keys::Down}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Options o;
        o.start();
        o.press(c.keys);
        // Looks at all six rows, so an arrow left behind on the way is found as well.
        for (int r = 10; r <= 15; ++r) EXPECT_EQ(o.h.textAt(r, 12, 1), r == c.row ? "→" : " ") << r;
        EXPECT_TRUE(o.h.tunes().empty());
        EXPECT_FALSE(o.result());
    }
}

TEST(LogOptionsMenu, EnterTakesTheMarkedItem) {
    Options o;
    o.start();
    o.press({keys::Up, keys::Up});  // row 14, LOG CAPACITY
    o.h.press(keys::Enter);
    EXPECT_EQ(o.h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(o.h.textAt(8, 3, 35), "║          LOG CAPACITY          ║░");

    // Enter without a move takes item 1, which ends LOG OPTIONS at once.
    Options first;
    first.start();
    first.h.press(keys::Enter);
    EXPECT_EQ(first.h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(first.result(), Next::logScreen);
}

// The arrow is moved to QSO RATES first: Esc goes to the log whatever is marked, and silently,
// unlike item 1.
TEST(LogOptionsMenu, EscReturnsToTheLogWithoutATune) {
    Options o;
    o.start();
    o.h.press(keys::Down);
    o.h.press(keys::Esc);
    EXPECT_EQ(o.result(), Next::logScreen);
    EXPECT_TRUE(o.h.tunes().empty());
}

// 0 and 7 lie just outside the valid digits, and Left is an arrow key without a use in this menu.
// Each key gets its own run, so the tune list must hold exactly one entry.
TEST(LogOptionsMenu, OtherKeysAreRejected) {
    for (const std::string& key : {std::string("7"), std::string("0"), std::string("a"), keys::F1, keys::Left}) {
        SCOPED_TRACE(key);
        Options o;
        o.start();
        o.h.press(key);
        EXPECT_EQ(o.h.tunes(), Tunes{"tuneKeyRejected"});
        EXPECT_EQ(o.h.textAt(10, 12, 1), "→");
        EXPECT_FALSE(o.result());
    }
}

// The 6 is in the buffer before the menu opens. If it were kept, the run would end at once in the
// main menu.
TEST(LogOptionsMenu, KeysTypedAheadAreDropped) {
    Options o;
    o.h.keyboard.typeAhead("6");
    o.start();
    EXPECT_FALSE(o.result());
    EXPECT_EQ(o.h.textAt(10, 12, 1), "→");
    EXPECT_TRUE(o.h.tunes().empty());
}

// F3 switches between the two screens while LOG OPTIONS keeps running, so there is no result yet.
// Two rounds show that the way can be repeated.
TEST(LogOptionsMenu, ViewAndDeleteLeadToEachOtherThenToTheLog) {
    Options o;
    o.h.sys.log = fiveQsos();
    o.start();
    o.h.press("3");
    for (int round = 0; round < 2; ++round) {
        o.h.clearTunes();
        o.h.press(keys::F3);
        EXPECT_EQ(o.h.textAt(6, 2, 38), "║            DELETE QSO             ║░");
        o.h.press(keys::F3);
        EXPECT_EQ(o.h.textAt(5, 14, 13), "VIEW (5) QSOs");
        EXPECT_EQ(o.h.tunes(), (Tunes{"tuneKeyAccepted", "tuneKeyAccepted"}));
        EXPECT_FALSE(o.result());
    }
    // Each round ends on VIEW, so this opens DELETE once more and F1 is tried from there.
    o.h.press(keys::F3);
    o.h.clearTunes();
    o.h.press(keys::F1);
    EXPECT_EQ(o.h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(o.result(), Next::logScreen);
}

// Uses the plain harness instead of Options, so that the returned Next is acted on and the main
// menu gets drawn.
TEST(LogOptionsMenu, TheDispatcherRunsItAndMainMenuLeadsThere) {
    Harness h;
    h.start(Next::logOptions);
    EXPECT_EQ(h.textAt(8, 8, 26), "║      LOG OPTIONS      ║░");
    h.press("6");
    EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
}

// ---- QSO RATES --------------------------------------------------------------------------

TEST(QsoRatesScreen, WorkedExampleOnScreen) {
    Options o;
    // The mode must be applied before the start, as the colours checked below are those the screen
    // is drawn with.
    o.h.sys.displayMode = displayColour;
    applyDisplayMode(o.h.sys);
    o.h.sys.log = logAt(joined(joined({"2330", "2345"}, repeated("0030", 32)), {"0115"}));
    o.start();
    o.h.press("2");
    Harness& h = o.h;
    EXPECT_EQ(h.textAt(1, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_EQ(h.textAt(3, 2, 38), "╔════════════════════════════════════╗");
    EXPECT_EQ(h.textAt(4, 2, 39), "║             QSO RATES              ║░");
    EXPECT_EQ(h.textAt(6, 2, 39), "║     OVERALL QSO RATE(20.0/hr)      ║░");
    EXPECT_EQ(h.textAt(8, 2, 39), "║     CDT     QSOs      CDT     QSOs ║░");
    EXPECT_EQ(h.textAt(9, 2, 39), "║ 23:00·23:59( 2 )  11:00·11:59(   ) ║░");
    EXPECT_EQ(h.textAt(10, 2, 39), "║  0:00· 0:59( 32)  12:00·12:59(   ) ║░");
    EXPECT_EQ(h.textAt(11, 2, 39), "║  1:00· 1:59( 1 )  13:00·13:59(   ) ║░");
    EXPECT_EQ(h.textAt(12, 2, 39), "║  2:00· 2:59(   )  14:00·14:59(   ) ║░");
    EXPECT_EQ(h.textAt(20, 2, 39), "║ 10:00·10:59(   )  22:00·22:59(   ) ║░");
    EXPECT_EQ(h.textAt(21, 2, 39), "╚════════════════════════════════════╝░");
    EXPECT_EQ(h.textAt(22, 3, 38), shades(38));
    EXPECT_EQ(h.textAt(24, 1, 40), "    Strike ANY key to return to LOG     ");
    // COLOR: labels in pair2, figures in pair5 on pair2, the key line pair7 on pair1.
    EXPECT_TRUE(sameColours(h.cellAt(9, 4), colours(15, 4)));
    EXPECT_TRUE(sameColours(h.cellAt(9, 17), colours(14, 4)));
    EXPECT_TRUE(sameColours(h.cellAt(6, 25), colours(14, 4)));
    EXPECT_TRUE(sameColours(h.cellAt(24, 5), colours(15, 1)));
    EXPECT_FALSE(h.cellAt(24, 16).blink);  // "WORKING !" is gone
    h.clearTunes();
    // Any key will do, and it gives the accepted tune.
    h.press("q");
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(o.result(), Next::logScreen);
}

// An empty log starts its slots at 0:00 and leaves the rate blank. With one QSO at 9:07 the first
// slot is 9:00, and the last one, at the bottom right, is the hour before it, 8:00.
TEST(QsoRatesScreen, EmptyAndSingleQsoLogs) {
    struct Case {
        const char* name;
        std::vector<std::string> times;
        std::string rateRow, row9, row20;
    };
    const Case cases[] = {
        {"empty log",
         {},
         "║     OVERALL QSO RATE(    /hr)      ║░",
         "║  0:00· 0:59(   )  12:00·12:59(   ) ║░",
         "║ 11:00·11:59(   )  23:00·23:59(   ) ║░"},
        {"one QSO",
         {"0907"},
         "║     OVERALL QSO RATE(  ? /hr)      ║░",
         "║  9:00· 9:59( 1 )  21:00·21:59(   ) ║░",
         "║ 20:00·20:59(   )   8:00· 8:59(   ) ║░"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.h.sys.log = logAt(c.times);
        o.start();
        o.h.press("2");
        EXPECT_EQ(textFor(o.h, 6, 2, c.rateRow), c.rateRow);
        EXPECT_EQ(textFor(o.h, 9, 2, c.row9), c.row9);
        EXPECT_EQ(textFor(o.h, 20, 2, c.row20), c.row20);
    }
}

// The slots start at 14:00, so 01:00 is slot 14 + 11 = 25, less 24, in the twelfth place. An hour
// passed without a QSO shows 0, while the hours after the last counted QSO show nothing: 101 + 1 +
// 1 + 150 reaches the total in slot 16.
TEST(QsoRatesScreen, CountsSitInTheirBoxes) {
    Options o;
    o.h.sys.log = logAt(joined(joined(repeated("1400", 101), {"0100", "0200"}), repeated("0500", 150)));
    o.start();
    o.h.press("2");
    Harness& h = o.h;
    EXPECT_EQ(h.textAt(9, 15, 5), "(101)");   // slot 1, above 99: one column left
    EXPECT_EQ(h.textAt(20, 15, 5), "( 1 )");  // slot 12, 01:00
    EXPECT_EQ(h.textAt(9, 33, 5), "( 1 )");   // slot 13, 02:00
    EXPECT_EQ(h.textAt(10, 33, 5), "( 0 )");  // slot 14, 03:00
    EXPECT_EQ(h.textAt(12, 33, 5), "(150)");  // slot 16, 05:00; the total is reached
    // Slot 17, the first one after the total was reached.
    EXPECT_EQ(h.textAt(13, 33, 5), "(   )");
    EXPECT_EQ(h.textAt(9, 23, 10), "2:00· 2:59");
}

// ---- VIEW QSOs ---------------------------------------------------------------------------

// The number listed in each of rows 9 to 18 ("" for an empty row).
std::vector<std::string> listedNumbers(const Harness& h) {
    std::vector<std::string> out;
    for (int row = 9; row <= 18; ++row) {
        std::string text = h.textAt(row, 3, 5);
        // For a blank row nothing is found, so the first erase empties the text; the second then
        // starts at npos + 1, which is 0, and has nothing left to do.
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        out.push_back(text);
    }
    return out;
}

// What listedNumbers should give for `count` rows downwards from `newest`: numbersFrom(7, 7) is 7
// to 1 and three empty strings.
std::vector<std::string> numbersFrom(int newest, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < 10; ++i) out.push_back(i < count ? std::to_string(newest - i) : "");
    return out;
}

// The list runs from new to old, ten to a page, and Down goes towards the older QSOs.
TEST(ViewQsos, TwentyFiveQsosPageByTen) {
    Options o;
    o.h.sys.log = logAt(repeated("1407", 25));
    o.start();
    o.h.press("3");
    EXPECT_EQ(listedNumbers(o.h), numbersFrom(25, 10));
    struct Step {
        std::string key;
        std::string tune;
        int newest;
    };
    // A step is ten, but it stops where the page would no longer be full: Down from 15 goes to 10,
    // not 5, and Up from 20 goes to 25, not 30. A step that would change nothing is refused.
    const Step steps[] = {
        {keys::Down, "tuneAcknowledge", 15}, {keys::Down, "tuneAcknowledge", 10}, {keys::Down, "tuneKeyRejected", 10},
        {keys::Up, "tuneAcknowledge", 20},   {keys::Up, "tuneAcknowledge", 25},   {keys::Up, "tuneKeyRejected", 25},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.newest);
        o.h.clearTunes();
        o.h.press(s.key);
        // One key, one tune: clearing the list before each press makes a second tune show up here.
        EXPECT_EQ(o.h.tunes(), Tunes{s.tune});
        EXPECT_EQ(listedNumbers(o.h), numbersFrom(s.newest, 10));
    }
}

// The labels and the figures have separate colours, so both are checked, as are the key names in
// row 24 against the words beside them.
TEST(ViewQsos, FrameAndOneRow) {
    Options o;
    o.h.sys.displayMode = displayColour;
    applyDisplayMode(o.h.sys);
    o.h.sys.log = logAt(repeated("1407", 25));
    o.start();
    o.h.press("3");
    Harness& h = o.h;
    EXPECT_EQ(h.textAt(2, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_EQ(h.textAt(5, 2, 38), "║           VIEW (25) QSOs          ║░");
    EXPECT_EQ(h.textAt(7, 2, 38), "║ qso#  call       cdt   band  mode ║░");
    EXPECT_EQ(h.textAt(8, 2, 38), "║ ────  ────       ───   ────  ──── ║░");
    EXPECT_EQ(h.textAt(9, 2, 38), "║  25   W25       14:07   20   CW   ║░");
    EXPECT_EQ(h.textAt(19, 2, 38), "╟───────────────────────────────────╢░");
    EXPECT_EQ(h.textAt(20, 2, 38), "║ ↓·view PREV           ↑·view NEXT ║░");
    EXPECT_EQ(h.textAt(21, 2, 38), "╚═══════════════════════════════════╝░");
    EXPECT_EQ(h.textAt(22, 3, 37), shades(37));
    EXPECT_EQ(h.textAt(24, 1, 40), " F1·return to LOG      F3·go to DEL QSO ");
    EXPECT_TRUE(sameColours(h.cellAt(9, 5), colours(14, 4)));   // pair5 on pair2
    EXPECT_TRUE(sameColours(h.cellAt(24, 2), colours(15, 4)));  // pair7
    EXPECT_TRUE(sameColours(h.cellAt(24, 4), colours(15, 1)));  // pair7 on pair1
}

// With ten QSOs or fewer there is no second page, so both keys are refused and the list stays as
// it was. The empty log opens like the others, with ten blank rows.
TEST(ViewQsos, ShortLogsCannotPage) {
    for (int count : {0, 7}) {
        SCOPED_TRACE(count);
        Options o;
        o.h.sys.log = logAt(repeated("1407", count));
        o.start();
        o.h.press("3");
        EXPECT_EQ(o.h.textAt(5, 14, 13), "VIEW (" + std::to_string(count) + ") QSOs");
        EXPECT_EQ(listedNumbers(o.h), numbersFrom(count, count));
        for (const std::string& key : {keys::Down, keys::Up}) {
            o.h.clearTunes();
            o.h.press(key);
            EXPECT_EQ(o.h.tunes(), Tunes{"tuneKeyRejected"});
        }
        EXPECT_EQ(listedNumbers(o.h), numbersFrom(count, count));
    }
}

// The heading moves left as the total grows past two digits, so that it stays about centred:
// column 14, then 13, then 12. Numbers of one or two digits start in column 5, longer ones in
// column 4.
TEST(ViewQsos, NumberAndHeadingColumns) {
    struct Case {
        int total;
        int headingCol;
        int number;
        std::string columns4to7;
    };
    const Case cases[] = {
        {99, 14, 99, " 99 "},     {100, 13, 100, "100 "},   {999, 13, 999, "999 "},
        {1000, 12, 1000, "1000"}, {1234, 12, 1234, "1234"}, {5, 14, 0, " 0  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        Options o;
        o.h.sys.log.logText += record('E', "N0CALL", c.number, "2359");
        // Total and record number are set apart from each other. The heading goes by the total and
        // the row by the record, as the case of 5 and 0 shows.
        o.h.sys.log.qsoTotal = c.total;
        o.start();
        o.h.press("3");
        std::string heading = "VIEW (" + std::to_string(c.total) + ") QSOs";
        EXPECT_EQ(textFor(o.h, 5, c.headingCol, heading), heading);
        EXPECT_EQ(o.h.textAt(9, 4, 4), c.columns4to7);
    }
}

// F10 has no use here, unlike on DELETE QSO. The tunes are cleared before F1, since the three
// refusals are still in the list.
TEST(ViewQsos, OtherKeysAreRejectedAndF1LeavesWithATune) {
    Options o;
    o.start();
    o.h.press("3");
    o.h.clearTunes();
    o.press({keys::F10, "a", keys::Enter});
    EXPECT_EQ(o.h.tunes(), (Tunes{"tuneKeyRejected", "tuneKeyRejected", "tuneKeyRejected"}));
    o.h.clearTunes();
    o.h.press(keys::F1);
    EXPECT_EQ(o.h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(o.result(), Next::logScreen);
}

// ---- DELETE QSO --------------------------------------------------------------------------

const std::string deletePrompt15 = "║ ↓·select PREV       ↑·select NEXT ║░";
// Row 17 changes with the state: this prompt while selecting, the choice between abort and delete
// in the confirmation, blank after a deletion.
const std::string deletePrompt17 = "║          F10·DELETE QSO           ║░";
// Fills all 40 columns of row 22. It is cleared during the confirmation, when F1 and F3 are not on
// offer, and comes back afterwards.
const std::string deleteKeyLine = " F1·return to LOG    F3·go to VIEW QSOs ";

// The selection starts at the end of the log, so the QSO just entered can be deleted without a
// search.
TEST(DeleteQso, OpensOnTheNewestQso) {
    Options o;
    o.h.sys.log = fiveQsos();
    o.start();
    o.h.press("4");
    Harness& h = o.h;
    EXPECT_EQ(h.textAt(3, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_EQ(h.textAt(5, 2, 37), "╔═══════════════════════════════════╗");
    EXPECT_EQ(h.textAt(9, 2, 38), "║  qso#  call       cdt  band mode  ║░");
    EXPECT_EQ(h.textAt(10, 2, 38), "║ ╔═══════════════════════════════╗ ║░");
    EXPECT_EQ(h.textAt(11, 2, 38), "║ ║  5   W5E       10:05  10  CW  ║ ║░");
    EXPECT_EQ(h.textAt(12, 2, 38), "║ ╚═══════════════════════════════╝ ║░");
    EXPECT_EQ(h.textAt(14, 2, 38), "╟───────────────────────────────────╢░");
    EXPECT_EQ(h.textAt(15, 2, 38), deletePrompt15);
    EXPECT_EQ(h.textAt(16, 2, 38), "║                                   ║░");
    EXPECT_EQ(h.textAt(17, 2, 38), deletePrompt17);
    EXPECT_EQ(h.textAt(18, 2, 38), "╚═══════════════════════════════════╝░");
    EXPECT_EQ(h.textAt(19, 3, 37), shades(37));
    EXPECT_EQ(h.row(22), deleteKeyLine);
}

// Follows one deletion through its states: select, confirm, deleted, select again. Each state has
// its own prompts in rows 15 to 17 and its own set of keys.
TEST(DeleteQso, ThirdOfFive) {
    Options o;
    o.h.sys.log = fiveQsos();
    o.start();
    Harness& h = o.h;
    h.press("4");
    h.clearTunes();
    o.press({keys::Down, keys::Down});
    EXPECT_EQ(h.tunes(), (Tunes{"tuneAcknowledge", "tuneAcknowledge"}));
    EXPECT_EQ(h.textAt(11, 2, 38), "║ ║  3   K3CCC     10:03  20  CW  ║ ║░");

    h.clearTunes();
    // The first F10 only asks, with a warning tune; the log must not change until the second.
    h.press(keys::F10);
    EXPECT_EQ(h.tunes(), Tunes{"tuneWarning"});
    EXPECT_EQ(h.textAt(10, 4, 33), "╔═══════════════════════════════╗");
    // The top and bottom of the frame blink in every other cell, here columns 5, 7 and 35 but not
    // 6.
    for (int col : {5, 7, 35}) {
        EXPECT_TRUE(h.cellAt(10, col).blink) << col;
        EXPECT_TRUE(h.cellAt(12, col).blink) << col;
    }
    EXPECT_FALSE(h.cellAt(10, 6).blink);
    EXPECT_TRUE(h.cellAt(11, 4).blink);
    EXPECT_TRUE(h.cellAt(11, 36).blink);
    EXPECT_EQ(h.textAt(15, 2, 38), "║          ARE YOU SURE ?           ║░");
    EXPECT_TRUE(h.cellAt(15, 13).blink);
    EXPECT_EQ(h.textAt(17, 2, 38), "║ ESC·abort          F10·DELETE QSO ║░");
    EXPECT_FALSE(h.cellAt(17, 4).blink);
    EXPECT_EQ(h.row(22), std::string(40, ' '));
    h.clearTunes();
    // Moving the selection is refused here, so the QSO that was asked about is the one that goes.
    h.press(keys::Up);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});

    h.clearTunes();
    // The answer is the same key again, and it does the removal and the recount in one step.
    h.press(keys::F10);
    EXPECT_EQ(h.tunes(), Tunes{"tuneSuccess"});
    EXPECT_EQ(h.textAt(11, 2, 38), "║ ║  - - -  D E L E T E D  - - -  ║ ║░");
    EXPECT_FALSE(h.cellAt(11, 16).blink);
    EXPECT_EQ(h.textAt(15, 2, 38), "║                                   ║░");
    EXPECT_EQ(h.textAt(16, 2, 38), "║       F2·SELECT ANOTHER QSO       ║░");
    EXPECT_EQ(h.textAt(17, 2, 38), "║                                   ║░");
    EXPECT_EQ(h.row(22), deleteKeyLine);
    const QsoLog& log = h.sys.log;
    // 300 characters less one record of 20.
    EXPECT_EQ(log.logText.size(), 280u);
    EXPECT_EQ(log.bandModeCounts[bandModeIndex('H')], 0);
    EXPECT_EQ(log.qsoTotal, 4);
    // Record 4 has moved into the third place, 201 + 2 x 20 = 241, and taken its number.
    EXPECT_EQ(recordCall(log.logText, 241), "KA4DDDDDD");
    EXPECT_EQ(recordNumber(log.logText, 241), 3);

    h.clearTunes();
    // F2 goes back to selecting at the same place, so it shows the record that moved up.
    h.press(keys::F2);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(h.textAt(11, 2, 38), "║ ║  3   KA4DDDDDD 10:04  10  SSB ║ ║░");
    EXPECT_EQ(h.textAt(15, 2, 38), deletePrompt15);
    h.press(keys::Esc);
    EXPECT_EQ(o.result(), Next::logScreen);
}

// With the newest gone nothing has moved into its place, so F2 falls back to the one before it.
// With the last QSO gone the screen turns into that of the empty log.
TEST(DeleteQso, NewestAndOnlyQso) {
    struct Case {
        const char* name;
        QsoLog log;
        std::string row11, row16;
        std::size_t length;
    };
    const Case cases[] = {
        {"newest", fiveQsos(), "║ ║  4   KA4DDDDDD 10:04  10  SSB ║ ║░", "║                                   ║░", 280},
        {"only", logAt({"1200"}), "║ ║                               ║ ║░", "║      LOG IS EMPTY .. NO QSOs      ║░",
         200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.h.sys.log = c.log;
        LogText before = c.log.logText;
        o.start();
        o.press({"4", keys::F10, keys::F10, keys::F2});
        EXPECT_EQ(o.h.textAt(11, 2, 38), c.row11);
        EXPECT_EQ(o.h.textAt(16, 2, 38), c.row16);
        // Removing the record at the end renumbers nothing, so what remains must be exactly the
        // front part of the old text.
        EXPECT_EQ(o.h.sys.log.logText, before.substr(0, c.length));
    }
}

// Esc here leaves the confirmation, not the screen, and plays no tune. The selection stays on QSO
// 4.
TEST(DeleteQso, EscInTheConfirmationDeletesNothing) {
    Options o;
    o.h.sys.log = fiveQsos();
    const LogText before = o.h.sys.log.logText;
    o.start();
    Harness& h = o.h;
    o.press({"4", keys::Down, keys::F10});
    h.clearTunes();
    h.press(keys::Esc);
    EXPECT_TRUE(h.tunes().empty());
    EXPECT_EQ(h.textAt(10, 2, 38), "║ ╔═══════════════════════════════╗ ║░");
    EXPECT_EQ(h.textAt(12, 2, 38), "║ ╚═══════════════════════════════╝ ║░");
    // Every column is checked, since a cell of the alternating pattern that was not redrawn would
    // go on blinking.
    for (int col = 4; col <= 36; ++col) {
        EXPECT_FALSE(h.cellAt(10, col).blink) << col;
        EXPECT_FALSE(h.cellAt(12, col).blink) << col;
    }
    EXPECT_FALSE(h.cellAt(11, 4).blink);
    EXPECT_EQ(h.textAt(11, 2, 38), "║ ║  4   KA4DDDDDD 10:04  10  SSB ║ ║░");
    EXPECT_EQ(h.textAt(15, 2, 38), deletePrompt15);
    EXPECT_EQ(h.textAt(17, 2, 38), deletePrompt17);
    EXPECT_EQ(h.row(22), deleteKeyLine);
    // Text and total are compared as well, because a deletion could have happened behind a correct
    // screen.
    EXPECT_EQ(h.sys.log.logText, before);
    EXPECT_EQ(h.sys.log.qsoTotal, 5);
}

// Unlike the menu, the selection does not wrap: Up on the newest and Down on the oldest are
// refused, and the same QSO stays in the box.
TEST(DeleteQso, EdgesAreRefusedAndKeepTheSelection) {
    Options o;
    o.h.sys.log = fiveQsos();
    o.start();
    Harness& h = o.h;
    h.press("4");
    h.clearTunes();
    h.press(keys::Up);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(h.textAt(11, 11, 3), "W5E");
    // Four steps lead from QSO 5 to QSO 1, so the next Down is the first one refused.
    o.press({keys::Down, keys::Down, keys::Down, keys::Down});
    h.clearTunes();
    h.press(keys::Down);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(h.textAt(11, 2, 38), "║ ║  1   K1A       10:01  160 SSB ║ ║░");
    o.press({keys::F10, keys::F10});
    // Also shows the deletion at the very front: the second record must follow the header directly
    // and be renumbered to 1.
    EXPECT_EQ(recordCall(h.sys.log.logText, 201), "K2BB");
    EXPECT_EQ(h.sys.log.bandModeCounts[bandModeIndex('A')], 0);
    h.press(keys::F2);
    EXPECT_EQ(h.textAt(11, 2, 38), "║ ║  1   K2BB      10:02  160 CW  ║ ║░");
}

// One and two digits end in column 7, while three and four need column 8: 9 stands in 7, 10 in 6
// and 7, 999 in 6 to 8.
TEST(DeleteQso, NumberColumns) {
    struct Case {
        int number;
        std::string columns5to8;
    };
    const Case cases[] = {{0, "  0 "}, {9, "  9 "}, {10, " 10 "}, {999, " 999"}, {1000, "1000"}, {9999, "9999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Options o;
        // The total is not set along with the record, and the screen finds the QSO all the same:
        // it goes by the text.
        o.h.sys.log.logText += record('E', "N0CALL", c.number, "2359");
        o.start();
        o.h.press("4");
        EXPECT_EQ(o.h.textAt(11, 5, 4), c.columns5to8);
    }
}

// Without a record the screen starts in the state it also has after the last deletion. F10 must
// not get as far as the question, and F2 has nothing to select.
TEST(DeleteQso, EmptyLogOffersOnlyTheWayOut) {
    Options o;
    o.start();
    Harness& h = o.h;
    h.press("4");
    EXPECT_EQ(h.textAt(11, 2, 38), "║ ║                               ║ ║░");
    EXPECT_EQ(h.textAt(15, 2, 38), "║                                   ║░");
    EXPECT_EQ(h.textAt(16, 2, 38), "║      LOG IS EMPTY .. NO QSOs      ║░");
    EXPECT_EQ(h.row(22), deleteKeyLine);
    h.clearTunes();
    o.press({keys::F10, keys::Up, keys::Down, keys::F2});
    // Four refusals, one for each key, and so no warning tune among them.
    EXPECT_EQ(h.tunes(), Tunes(4, "tuneKeyRejected"));
    h.clearTunes();
    h.press(keys::F3);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(h.textAt(5, 14, 13), "VIEW (0) QSOs");
}

// A further F10 must not take the next QSO along: a new deletion needs F2 first, then F10 twice.
TEST(DeleteQso, AfterADeletionOnlyF1F2F3AndEscAct) {
    Options o;
    o.h.sys.log = fiveQsos();
    o.start();
    Harness& h = o.h;
    o.press({"4", keys::F10, keys::F10});
    h.clearTunes();
    o.press({keys::F10, keys::Up, "x"});
    EXPECT_EQ(h.tunes(), Tunes(3, "tuneKeyRejected"));
    // Down by exactly one, in spite of the third F10.
    EXPECT_EQ(h.sys.log.qsoTotal, 4);
    h.clearTunes();
    h.press(keys::F3);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(h.textAt(5, 14, 13), "VIEW (4) QSOs");
}

// The deleted QSO has code P, whose counter is 0 already and stays there. The total is then the
// sum of the counters, 2, although four records are left in the text.
TEST(DeleteQso, CountersNeverGoBelowZero) {
    Options o;
    o.h.sys.log = fiveQsos();
    o.h.sys.log.bandModeCounts = {};  // a header that disagrees with its records
    o.h.sys.log.bandModeCounts[0] = 2;
    o.start();
    o.press({"4", keys::F10, keys::F10});
    EXPECT_EQ(o.h.sys.log.bandModeCounts[bandModeIndex('P')], 0);
    EXPECT_EQ(o.h.sys.log.qsoTotal, 2);
}

// F10 must act on the position that is displayed, not on one reckoned anew from the end of the
// text or from the QSO number.
TEST(DeleteQso, WhatIsShownIsWhatF10Removes) {
    // 265 characters: the newest "record" starts in the middle of one, so the steps
    // from it do not meet the records until Down is refused at the oldest.
    Options o;
    o.h.sys.log.logText = makeEmptyLogText() + record('H', "W1AW", 1, "1407") + record('E', "K9X", 2, "1408") +
                          record('B', "N5Y", 3, "1409") + "G>K7x";
    o.h.sys.log.qsoTotal = 3;
    o.start();
    Harness& h = o.h;
    // The start is 265 - 19 = 246, the steps lead to 226 and 206, and the next one would land at
    // 186, inside the header.
    o.press({"4", keys::Down, keys::Down});
    h.clearTunes();
    h.press(keys::Down);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    // The refusal has moved the selection from 206 to the true start of the oldest record, 201.
    EXPECT_EQ(h.textAt(11, 2, 38), "║ ║  1   W1AW      14:07  20  CW  ║ ║░");
    o.press({keys::F10, keys::F10});
    EXPECT_EQ(recordCall(h.sys.log.logText, 201), "K9X");
    // The odd five characters stay behind the two whole records: 265 - 20 = 245.
    EXPECT_EQ(h.sys.log.logText.size(), 245u);
}

// ---- LOG CAPACITY ------------------------------------------------------------------------

TEST(LogCapacityScreen, Figures) {
    struct Case {
        const char* name;
        std::uint32_t budget;
        std::uint32_t startupFree;  // 0: as measured at start-up
        int qsos;
        std::string memory, share, capacity;
    };
    // A budget of 40000 less the 200 characters of the empty log gives 39800, and the 1500 gives
    // 1300. With a budget of 5000 the 100 QSOs still fit, but the remaining 2800 are too few
    // against a log of 2200 and its margin, so the share is .0.
    const Case cases[] = {
        {"worked example", 40000, 40000, 100, "│40000 bytes│", "│ 89.3%│", "│ 963│"},
        {"as at start-up", 40000, 0, 0, "│39800 bytes│", "│100.0%│", "│ 958│"},
        {"less free than the log needs", 5000, 40000, 100, "│40000 bytes│", "│   .0%│", "│ 963│"},
        {"no capacity", 1500, 0, 0, "│ 1300 bytes│", "│   .0%│", "│   0│"},
        {"two QSOs", 40000, 1560, 0, "│ 1560 bytes│", "│100.0%│", "│   2│"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options o(c.budget);
        // Overrides the measured value after the harness is built and before the screen reads it.
        if (c.startupFree != 0) o.h.sys.startupFreeSpace = c.startupFree;
        // Put in after the start-up measurement, so the 100 QSOs reduce the share but not the
        // capacity.
        o.h.sys.log = logAt(repeated("1200", c.qsos));
        o.start();
        o.h.press("5");
        EXPECT_EQ(textFor(o.h, 11, 22, c.memory), c.memory);
        EXPECT_EQ(textFor(o.h, 14, 27, c.share), c.share);
        EXPECT_EQ(textFor(o.h, 17, 29, c.capacity), c.capacity);
    }
}

// F10 serves as an arbitrary key: it deletes on another screen but here just leads back, like any
// other.
TEST(LogCapacityScreen, FrameAndWayBack) {
    Options o;
    o.h.sys.displayMode = displayColour;
    applyDisplayMode(o.h.sys);
    o.start();
    Harness& h = o.h;
    h.press("5");
    EXPECT_EQ(h.textAt(5, 13, 15), "\"FIELD DAY LOG\"");
    EXPECT_EQ(h.textAt(7, 3, 34), "╔════════════════════════════════╗");
    EXPECT_EQ(h.textAt(10, 3, 35), "║                  ┌───────────┐ ║░");
    EXPECT_EQ(h.textAt(13, 3, 35), "║                       ┌──────┐ ║░");
    EXPECT_EQ(h.textAt(17, 3, 26), "║ ESTIMATED TOTAL QSO CAP.");
    EXPECT_EQ(h.textAt(19, 3, 35), "╚════════════════════════════════╝░");
    EXPECT_EQ(h.textAt(20, 4, 34), shades(34));
    EXPECT_EQ(h.textAt(22, 5, 31), "Strike ANY key to return to LOG");
    EXPECT_TRUE(sameColours(h.cellAt(22, 5), colours(15, 1)));
    // The number has the colour of a figure and the word bytes, from column 29, that of a label.
    EXPECT_TRUE(sameColours(h.cellAt(11, 23), colours(14, 4)));
    EXPECT_TRUE(sameColours(h.cellAt(11, 29), colours(15, 4)));
    h.clearTunes();
    h.press(keys::F10);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(o.result(), Next::logScreen);
}

// ---- logs of any content -----------------------------------------------------------------

TEST(LogOptions, OddLogsStayOnTheScreen) {
    const std::string header = makeEmptyLogText();
    struct Case {
        const char* name;
        LogText text;
        int total;
    };
    // The total is set by hand and may disagree with the text: 4 for a text shorter than the
    // header, 9000 for two records. Positions reckoned from the total alone would lie far outside
    // the text.
    const Case cases[] = {
        {"code outside A..P, no call, no number",
         header + record('H', "W1AW", 1, "1407") + "Zxxxxxxxxxxxxxxxxxxx" + "H><xxxxxxxxx00001407", 3},
        {"no whole number of records", header + record('H', "W1AW", 1, "1407") + record('E', "K9X", 2, "1408") + "G>K7",
         2},
        {"a torn first record", header + "G>K7xx", 1},
        {"shorter than the header", "xxqx0z", 4},
        {"hours and minutes that are no time",
         header + record('B', "W1", 1, "99ab") + record('B', "W2", 2, "ab99") + record('B', "W3", 3, "1090") +
             record('B', "W4", 4, "1130"),
         4},
        {"a total far above the records", header + record('A', "W1", 1, "0000") + record('A', "W2", 2, "0001"), 9000},
    };
    // Each script begins with its menu digit. The one for DELETE tries three deletions, so short
    // logs run empty on the way; keys with nothing to act on are simply refused and the script
    // goes on.
    const std::vector<std::string> scripts[] = {
        {"2", "x"},
        {"3", keys::Down, keys::Down, keys::Up, keys::Up, keys::Down, keys::Esc},
        {"4", keys::Down, keys::Down, keys::Up, keys::F10, keys::F10, keys::F2, keys::Up, keys::F10, keys::F10,
         keys::F2, keys::Down, keys::F10, keys::F10, keys::F2, keys::F3, keys::Down, keys::Esc},
        {"5", "x"},
    };
    for (const auto& c : cases) {
        for (const auto& script : scripts) {
            SCOPED_TRACE(std::string(c.name) + ", option " + script.front());
            Options o;
            o.h.sys.log.logText = c.text;
            o.h.sys.log.qsoTotal = c.total;
            o.start();
            o.press(script);
            EXPECT_EQ(o.result(), Next::logScreen);
            // A deletion recomputes the total from the counters, which must not push it below
            // zero.
            EXPECT_GE(o.h.sys.log.qsoTotal, 0);
        }
    }
}

// The list starts with the newest, so the sound record comes first and the two odd ones follow it.
// A number field of zeros or of fill reads as 0, and time characters are shown as they stand.
TEST(LogOptions, StrangeRecordsReadAsTheirCharactersAllow) {
    Options o;
    o.h.sys.log.logText =
        makeEmptyLogText() + "Zxxxxxxxxxxxxxxxxxxx" + "H><xxxxxxxxx00001407" + record('H', "W1AW", 1, "1407");
    o.h.sys.log.qsoTotal = 3;
    o.start();
    o.h.press("3");
    Harness& h = o.h;
    EXPECT_EQ(h.textAt(9, 2, 38), "║  1    W1AW      14:07   20   CW   ║░");
    EXPECT_EQ(h.textAt(10, 2, 38), "║  0              14:07   20   CW   ║░");  // no call
    // Z has no band and mode of its own, so the row repeats 20 and CW from the row drawn before
    // it.
    EXPECT_EQ(h.textAt(11, 2, 38), "║  0              xx:xx   20   CW   ║░");  // Z keeps the labels
}

}  // namespace
}  // namespace qx0z::test
