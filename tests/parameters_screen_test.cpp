// The PARAMETERS screen driven through the headless platform: fields, limits, the clock,
// the entry rules and what a commit or an Esc leaves behind.
#include <gtest/gtest.h>

#include "harness.h"

namespace qx0z::test {
namespace {

using Tunes = std::vector<std::string>;

// Field positions in the order Down walks them.
constexpr int callAt = 0, zoneAt = 3, categoryAt = 4, powerAt = 5, firstClaimAt = 6;

// The screen opens on CALL, position 0, so from there the number of presses equals the position
// reached. From another field it is a distance, and it wraps after 15.
void down(Harness& h, int times) {
    for (int i = 0; i < times; ++i) h.press(keys::Down);
}

void pressTimes(Harness& h, const std::string& key, int times) {
    for (int i = 0; i < times; ++i) h.press(key);
}

// The marker cell of each field, by position.
struct MarkerCell {
    int row;
    int col;
};
// The index is the field's position in Down order. The six left fields use column 18 and the ten
// claims column 37, so claim n sits at position 6 + n and row 12 + n. A field added to the screen
// needs its cell here, and the loop bound in markedField has to follow.
constexpr MarkerCell markerCells[] = {{10, 18}, {11, 18}, {12, 18}, {13, 18}, {14, 18}, {15, 18},
                                      {12, 37}, {13, 37}, {14, 37}, {15, 37}, {16, 37}, {17, 37},
                                      {18, 37}, {19, 37}, {20, 37}, {21, 37}};

// The one field whose marker is drawn; every other marker cell is blank.
int markedField(const Harness& h) {
    // The result is -1 when no marker is drawn, as during a refusal message, -2 for two markers
    // and -3 for a cell that is neither arrow nor blank. None of these equals a position, so a
    // comparison with an expected field fails on a badly drawn screen.
    int marked = -1;
    for (int i = 0; i < 16; ++i) {
        std::string cell = h.textAt(markerCells[i].row, markerCells[i].col, 1);
        if (cell == "←") {
            if (marked != -1) return -2;
            marked = i;
        } else if (cell != " ") {
            return -3;
        }
    }
    return marked;
}

// The two help lines are joined with a slash so that one comparison covers both. Each is the 14
// columns inside the panel's frame, padding included.
std::string helpPanel(const Harness& h) { return h.textAt(17, 4, 14) + "/" + h.textAt(18, 4, 14); }

// Members are compared one by one so that a failure names the one that differs. A member not
// listed here is not compared, so a new parameter has to be added for the Esc and refusal tests to
// notice it.
void expectSameParameters(const StationParameters& a, const StationParameters& b) {
    EXPECT_EQ(a.ownCall, b.ownCall);
    EXPECT_EQ(a.contestYear, b.contestYear);
    EXPECT_EQ(a.timeZone, b.timeZone);
    EXPECT_EQ(a.category, b.category);
    EXPECT_EQ(a.powerClass, b.powerClass);
    EXPECT_EQ(a.powerMultiplier, b.powerMultiplier);
    EXPECT_EQ(a.bonusClaims, b.bonusClaims);
    EXPECT_EQ(a.bonusTotal, b.bonusTotal);
}

TEST(ParametersScreen, FirstOpeningAfterStartUpShowsTheDefaultsOverTheMainMenu) {
    Harness h;
    h.start(Next::mainMenu, true);
    h.press(keys::Enter);  // leaves the about screen
    h.press("1");
    // No time is set in this test, so the expected TIME row asks the platform for it instead of
    // holding fixed digits.
    const std::string rows[] = {
        "╔═══════════════════════════════════╗",
        "║            PARAMETERS             ║░",
        "╟───────────────────────────────────╢░",
        "║ CALL·········?←    BONUS POINTS   ║░",
        "║ YEAR······1993        ( 0 )       ║░",
        "║ TIME··" + h.platform.timeOfDay() + "   EMERGENCY PWR··N ║░",
        "║ TIME ZONE··CDT   MEDIA PUB······N ║░",
        "║ CATEGORY·····B   PUBLIC PLACE···N ║░",
        "║ POWER···5W-BAT   INFO BOOTH·····N ║░",
        "║┌──────────────┐  MESSAGE TO SM··N ║░",
        "║│  enter your  │  WIAW MESSAGE···N ║░",
        "║│   callsign   │  # MESSAGES·····0 ║░",
        "║├──────────────┤  SATELLITE······N ║░",
        "║│F1·update/exit│  NATURAL PWR····N ║░",
        "║└──────────────┘  PACKET·········N ║░",
        "╚═══════════════════════════════════╝░",
    };
    // The top edge has no shadow and is 37 columns wide; the rows below it carry one shadow cell
    // more. The shadow under the box is checked after the loop, one column further right.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(h.textAt(7 + i, 2, i == 0 ? 37 : 38), rows[i]) << "row " << 7 + i;
    EXPECT_EQ(h.textAt(23, 3, 37), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
    EXPECT_EQ(h.textAt(5, 13, 15), "\"FIELD DAY LOG\"");  // the main menu's title stays
    EXPECT_TRUE(sameColours(h.cellAt(12, 10), colours(7, 0)));
    EXPECT_TRUE(sameColours(h.cellAt(10, 18), colours(7, 0, true)));
    EXPECT_FALSE(h.platform.screen.cursorShown());

    h.clearTunes();
    h.press(keys::F1);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    // The expected record is a default one with the year filled in: F1 stores the year the screen
    // showed even though no field was edited.
    StationParameters expected;
    expected.contestYear = "1993";
    expectSameParameters(h.sys.stationParameters, expected);
    EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
    // Without a call the title starts at the year. It is 20 columns wide and begins at column 11;
    // with N0CALL in front it is 27 wide and begins at column 7, so the line is centred anew for
    // its length.
    EXPECT_EQ(h.textAt(5, 11, 20), "1993 \"FIELD DAY LOG\"");
}

// Both keys wait in the queue when the screen starts. Had they been read, the K would stand in
// CALL and F1 would have committed and left for the menu.
TEST(ParametersScreen, KeysTypedBeforeOpeningAreDropped) {
    Harness h;
    h.keyboard.typeAhead("K");
    h.keyboard.typeAhead(keys::F1);
    h.start(Next::parameters);
    EXPECT_EQ(h.textAt(10, 4, 14), "CALL·········?");
    EXPECT_EQ(markedField(h), callAt);
    EXPECT_TRUE(h.tunes().empty());
}

TEST(ParametersScreen, DownVisitsEveryFieldInOrderWithItsHelpAndWraps) {
    // These are the texts of the six left fields, by position. The claims share one text, apart
    // from # MESSAGES, and are told apart in the loop.
    const char* help[] = {
        "  enter your  /   callsign   ", "  → increase  /  ← decrease  ", "    ← or →    /   set time   ",
        "    ← or →    /    select    ", "    ← or →    /    select    ", "    ← or →    /    select    ",
    };
    Harness h;
    h.start(Next::parameters);
    // The seventeenth pass checks the wrap from the last field back to CALL. Even passes move on
    // with Down and odd ones with Enter, so both keys are tried, and the wrap itself is made with
    // Enter.
    for (int field = 0; field <= 16; ++field) {
        SCOPED_TRACE(field);
        int expected = field % 16;
        EXPECT_EQ(markedField(h), expected);
        const MarkerCell& m = markerCells[expected];
        EXPECT_TRUE(h.cellAt(m.row, m.col).blink);
        // Position 12 is # MESSAGES, a count among the yes/no claims, so its help speaks of
        // increase and decrease.
        if (expected == 12) {
            EXPECT_EQ(helpPanel(h), "  → increase  /  ← decrease  ");
        } else if (expected >= firstClaimAt) {
            EXPECT_EQ(helpPanel(h), "    answer    /    Y or N    ");
        } else {
            EXPECT_EQ(helpPanel(h), help[expected]);
        }
        h.press(field % 2 ? keys::Enter : keys::Down);
    }
    EXPECT_TRUE(h.tunes().empty());  // moving plays nothing
}

TEST(ParametersScreen, UpWrapsFromCallToPacket) {
    Harness h;
    h.start(Next::parameters);
    h.press(keys::Up);
    EXPECT_EQ(markedField(h), 15);
    h.press(keys::Up);
    EXPECT_EQ(markedField(h), 14);
    // From position 14 two steps down pass PACKET and wrap to CALL, so the wrap is tried in both
    // directions.
    down(h, 2);
    EXPECT_EQ(markedField(h), callAt);
    EXPECT_TRUE(h.tunes().empty());
}

TEST(ParametersScreen, CallEditing) {
    struct Case {
        std::string keysTyped;
        std::string shown;  // row 10, columns 4 to 17
        Tunes tunes;
    };
    // A call holds nine characters. The first nine keys are acknowledged and the tenth is refused,
    // leaving the text as it was.
    const Tunes nine(9, "tuneAcknowledge");
    Tunes tenth = nine;
    tenth.push_back("tuneKeyRejected");
    // The call is drawn in upper case at the right edge with dots before it, and an empty one as a
    // question mark. Letters, digits and the slash are taken. A backspace that deletes plays
    // nothing, so "AB\b" gives two tunes for three keys; on an empty call it is refused.
    const Case cases[] = {
        {"n0call", "CALL····N0CALL", Tunes(6, "tuneAcknowledge")},
        {"W1/AB9", "CALL····W1/AB9", Tunes(6, "tuneAcknowledge")},
        {"ABCDEFGHIJ", "CALL·ABCDEFGHI", tenth},
        {"-. ", "CALL·········?", Tunes(3, "tuneKeyRejected")},
        {"\b", "CALL·········?", {"tuneKeyRejected"}},
        {"AB\b", "CALL·········A", Tunes(2, "tuneAcknowledge")},
        {"AB\b\b", "CALL·········?", Tunes(2, "tuneAcknowledge")},
        {"ABCDEFGHI\b", "CALL··ABCDEFGH", nine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keysTyped);
        // A new harness for each case starts with an empty call and an empty tune list, so neither
        // carries over.
        Harness h;
        h.start(Next::parameters);
        h.type(c.keysTyped);
        EXPECT_EQ(h.textAt(10, 4, 14), c.shown);
        EXPECT_EQ(h.tunes(), c.tunes);
        EXPECT_EQ(markedField(h), callAt);
    }
}

TEST(ParametersScreen, CallLeftDeletesAndRightIsRefused) {
    Harness h;
    h.start(Next::parameters);
    h.type("K9X");
    h.clearTunes();
    h.press(keys::Left);
    h.press(keys::Right);
    EXPECT_EQ(h.textAt(10, 4, 14), "CALL········K9");
    // Two keys were pressed but one tune is expected: Left deletes silently, and the refusal
    // belongs to Right.
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    // These two presses empty the remaining "K9", so the next Left finds nothing to delete and is
    // refused.
    h.press(keys::Left);
    h.press(keys::Left);
    h.clearTunes();
    h.press(keys::Left);
    EXPECT_EQ(h.textAt(10, 4, 14), "CALL·········?");
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
}

// Neither value was set beforehand, so the year steps from its opening value 1993 to 1994. F1
// stores both and returns to the menu, whose title is built from the stored values.
TEST(ParametersScreen, CommittedCallAndYearReachTheTitleLine) {
    Harness h;
    h.start(Next::parameters);
    h.type("n0call");
    h.press(keys::Down);
    h.press(keys::Right);
    h.press(keys::F1);
    EXPECT_EQ(h.sys.stationParameters.ownCall, "N0CALL");
    EXPECT_EQ(h.sys.stationParameters.contestYear, "1994");
    EXPECT_EQ(h.textAt(5, 7, 27), "N0CALL 1994 \"FIELD DAY LOG\"");
}

TEST(ParametersScreen, YearStepsWithinItsLimits) {
    struct Case {
        std::string year;
        std::string opensAs;
        std::vector<std::string> keys;
        std::string shown;
        Tunes tunes;
    };
    // The year runs from 1993 to 9999. An empty or earlier one opens as 1993, so 1990 with one
    // Right gives 1994, not 1991. A step beyond either limit is refused and leaves the year alone,
    // and so are typed letters and backspace.
    const Case cases[] = {
        {"", "1993", {keys::Left}, "1993", {"tuneKeyRejected"}},
        {"1990", "1993", {keys::Right}, "1994", {"tuneAcknowledge"}},
        {"2024", "2024", {keys::Left, keys::Left}, "2022", {"tuneAcknowledge", "tuneAcknowledge"}},
        {"1994", "1994", {keys::Left, keys::Left}, "1993", {"tuneAcknowledge", "tuneKeyRejected"}},
        {"9999", "9999", {keys::Right}, "9999", {"tuneKeyRejected"}},
        {"9998", "9998", {keys::Right, keys::Left}, "9998", {"tuneAcknowledge", "tuneAcknowledge"}},
        // Only a loaded file holds such a year: a step lands on the lower limit.
        {"19x3", "19x3", {keys::Right}, "1993", {"tuneKeyRejected"}},
        {"2024", "2024", {"Y", "\b"}, "2024", {"tuneKeyRejected", "tuneKeyRejected"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        Harness h;
        h.sys.stationParameters.contestYear = c.year;
        h.start(Next::parameters);
        EXPECT_EQ(h.textAt(11, 14, 4), c.opensAs);
        h.press(keys::Down);
        for (const auto& k : c.keys) h.press(k);
        EXPECT_EQ(h.textAt(11, 14, 4), c.shown);
        EXPECT_EQ(h.tunes(), c.tunes);
        // Committing checks that the record gets the year shown, also where the last key was
        // refused or the opening year was corrected.
        h.press(keys::F1);
        EXPECT_EQ(h.sys.stationParameters.contestYear, c.shown);
    }
}

TEST(ParametersScreen, RunningTimeFollowsTheClockUntilItIsBeingSet) {
    Harness h;
    h.setTime("08:00:00");
    h.start(Next::parameters);
    EXPECT_EQ(h.textAt(12, 10, 8), "08:00:00");
    // Seconds are shown whole: three and a half seconds after 08:00:00 the field reads 08:00:03.
    h.wait(3.5);
    EXPECT_EQ(h.textAt(12, 10, 8), "08:00:03");
    down(h, 2);
    // This press comes at 08:00:03 and starts the setting, which drops the seconds and gives
    // 08:00:00. A clock still running would read 08:01:18 after the wait.
    h.press(keys::Right);
    h.wait(75);
    EXPECT_EQ(h.textAt(12, 10, 8), "08:00:00");  // frozen, and the first press changed nothing
}

TEST(ParametersScreen, SettingTheClockStepsHourAndMinuteAndCommits) {
    Harness h;
    h.setTime("14:37:52");
    h.start(Next::parameters);
    down(h, 2);
    EXPECT_EQ(h.textAt(12, 10, 8), "14:37:52");
    // The first arrow in the field changes neither hour nor minute. It freezes the time, clears
    // the seconds and switches the help, and it plays the accepted tune instead of the
    // acknowledging one.
    h.press(keys::Left);
    EXPECT_EQ(h.textAt(12, 10, 8), "14:37:00");
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(helpPanel(h), "    ← hour    /   → minute   ");
    h.clearTunes();
    // From the second press on, Left adds an hour and Right a minute; both go up only. One Left
    // and three Rights take 14:37 to 15:40 and play four tunes.
    h.press(keys::Left);
    EXPECT_EQ(h.textAt(12, 10, 8), "15:37:00");
    pressTimes(h, keys::Right, 3);
    EXPECT_EQ(h.textAt(12, 10, 8), "15:40:00");
    EXPECT_EQ(h.tunes(), Tunes(4, "tuneAcknowledge"));
    // Away and back: the time stays as set and the help still reads hour and minute.
    h.press(keys::Down);
    // The wait is spent in another field: if leaving TIME had set the clock running again, ten
    // seconds would show on return.
    h.wait(10);
    h.press(keys::Up);
    EXPECT_EQ(h.textAt(12, 10, 8), "15:40:00");
    EXPECT_EQ(helpPanel(h), "    ← hour    /   → minute   ");
    h.press(keys::F1);
    EXPECT_EQ(h.platform.timeOfDay(), "15:40:00");
    // The fraction of a second after the commit shows that F1 set a running clock and did not
    // leave it frozen.
    h.wait(2.5);
    EXPECT_EQ(h.platform.timeOfDay(), "15:40:02");  // and runs on from there
}

TEST(ParametersScreen, ClockHourAndMinuteWrapOnTheirOwn) {
    struct Case {
        std::string now;
        std::vector<std::string> steps;  // after the first press
        std::string shown;
    };
    // Hour and minute do not carry into each other: 09:59 plus a minute is 09:00, and 23:15 plus
    // an hour is 00:15. In the third case the minute wraps first, giving 23:00, and then the hour,
    // giving 00:00. With no further steps the commit still sets the time with its seconds cleared.
    const Case cases[] = {
        {"23:15:40", {keys::Left}, "00:15:00"},
        {"09:59:59", {keys::Right}, "09:00:00"},
        {"23:59:30", {keys::Right, keys::Left}, "00:00:00"},
        {"00:00:00", {}, "00:00:00"},
        {"09:10:00", {keys::Left}, "10:10:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        Harness h;
        h.setTime(c.now);
        h.start(Next::parameters);
        down(h, 2);
        // Right serves here as the first press that starts the setting, so it does not count as a
        // minute.
        h.press(keys::Right);
        for (const auto& k : c.steps) h.press(k);
        EXPECT_EQ(h.textAt(12, 10, 8), c.shown);
        h.press(keys::F1);
        EXPECT_EQ(h.platform.timeOfDay(), c.shown);
    }
}

TEST(ParametersScreen, EscDropsEveryChangeAndTheClockBeingSet) {
    Harness h;
    h.setTime("10:00:00");
    h.sys.stationParameters.ownCall = "K9XYZ";
    h.sys.stationParameters.contestYear = "2001";
    // This is a copy, taken before the screen starts, so that later changes to the record cannot
    // reach the values compared against.
    const StationParameters before = h.sys.stationParameters;
    h.start(Next::parameters);
    h.type("AB");
    h.press(keys::Down);
    h.press(keys::Right);  // year
    h.press(keys::Down);
    // The first press starts the setting at 10:00 and the other two add an hour each.
    pressTimes(h, keys::Left, 3);  // clock: 12:00:00
    h.press(keys::Down);
    h.press(keys::Right);  // zone
    h.press(keys::Down);
    h.press(keys::Left);  // category
    h.press(keys::Down);
    h.press(keys::Right);  // power
    h.press(keys::Down);
    h.press("Y");  // claim 1
    h.wait(2.5);
    h.clearTunes();
    h.press(keys::Esc);
    EXPECT_TRUE(h.tunes().empty());
    expectSameParameters(h.sys.stationParameters, before);
    // The platform clock has run on from 10:00:00 during the wait, untouched by the 12:00:00 that
    // stood on the screen.
    EXPECT_EQ(h.platform.timeOfDay(), "10:00:02");
    EXPECT_EQ(h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
}

TEST(ParametersScreen, CycleFieldsStepAndWrap) {
    struct Case {
        int field;
        std::string_view start;  // CP437, as the record holds it
        std::string key;
        int presses;
        std::string_view shown;
    };
    // Full turns prove the lengths of the cycles: 13 presses bring a zone back to itself, five a
    // category and three a power class. The single steps at the ends check the wrap, such as HST
    // to UTC and E to A.
    const Case cases[] = {
        {zoneAt, "CDT", keys::Right, 1, "MDT"},
        {zoneAt, "CDT", keys::Left, 3, "HST"},
        {zoneAt, "HST", keys::Right, 1, "UTC"},
        {zoneAt, "EST", keys::Right, 13, "EST"},
        {zoneAt, "EST", keys::Left, 13, "EST"},
        {categoryAt, "E", keys::Right, 1, "A"},
        {categoryAt, "A", keys::Left, 1, "E"},
        {categoryAt, "B", keys::Right, 5, "B"},
        {powerAt, "5W-BAT", keys::Right, 1, "··150W"_cp},
        {powerAt, "5W-BAT", keys::Left, 1, "·1500W"_cp},
        {powerAt, "··150W"_cp, keys::Right, 3, "··150W"_cp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cp437ToUtf8(c.start) + " x" + std::to_string(c.presses));
        Harness h;
        auto& p = h.sys.stationParameters;
        // The reference is bound to the member of the record that belongs to the field. It sets
        // the starting value here and serves at the end to show that stepping left the record
        // alone.
        std::string& value = c.field == zoneAt ? p.timeZone : c.field == categoryAt ? p.category : p.powerClass;
        value = c.start;
        h.start(Next::parameters);
        down(h, c.field);
        pressTimes(h, c.key, c.presses);
        // The three fields lie on rows 13 to 15 and end at column 17, so the starting column
        // depends on the width: three characters for a zone, one for a category, six for a power
        // class.
        const int row = 13 + (c.field - zoneAt);
        const int col = c.field == zoneAt ? 15 : c.field == categoryAt ? 17 : 12;
        // The screen's own CP437 text is compared, where a character is one byte, so the size of
        // the value equals its columns. In UTF-8 the middle dot takes two bytes and the width
        // would be wrong.
        EXPECT_EQ(h.platform.screen.text(row, col, static_cast<int>(c.shown.size())), c.shown);
        EXPECT_EQ(h.tunes(), Tunes(static_cast<std::size_t>(c.presses), "tuneAcknowledge"));
        EXPECT_EQ(p.powerMultiplier, 5);  // only a commit derives it
        EXPECT_EQ(value, c.start);        // nor does anything reach the record before it
    }
}

// A value that is not in its cycle has no neighbours, so both arrows are refused. It is shown and
// committed as it was loaded. "150W  " counts as unknown because the cycle pads with dots in
// front.
TEST(ParametersScreen, ValuesFromALoadedFileOutsideTheCyclesCannotBeStepped) {
    Harness h;
    auto& p = h.sys.stationParameters;
    p.timeZone = "GMT";
    p.category = "F";
    p.powerClass = "150W  ";
    // The multiplier is 2, not the 5 of a default record, so a commit that fell back to the
    // default would be noticed.
    p.powerMultiplier = 2;
    h.start(Next::parameters);
    for (int field : {zoneAt, categoryAt, powerAt}) {
        SCOPED_TRACE(field);
        while (markedField(h) != field) h.press(keys::Down);
        h.clearTunes();
        h.press(keys::Left);
        h.press(keys::Right);
        EXPECT_EQ(h.tunes(), Tunes(2, "tuneKeyRejected"));
    }
    EXPECT_EQ(h.textAt(13, 15, 3), "GMT");
    EXPECT_EQ(h.textAt(14, 17, 1), "F");
    EXPECT_EQ(h.textAt(15, 12, 6), "150W  ");
    h.press(keys::F1);
    EXPECT_EQ(p.timeZone, "GMT");
    EXPECT_EQ(p.powerClass, "150W  ");
    EXPECT_EQ(p.powerMultiplier, 2);  // an unknown class keeps the multiplier
}

TEST(ParametersScreen, YesNoClaimsShowTheirAnswerAndTheTotal) {
    // Claim 6 is left out because # MESSAGES takes a count, not a Y or N.
    const int claimFields[] = {0, 1, 2, 3, 4, 5, 7, 8, 9};
    for (int claim : claimFields) {
        SCOPED_TRACE(claim);
        Harness h;
        h.start(Next::parameters);
        down(h, firstClaimAt + claim);
        const int row = 12 + claim;
        h.press("y");
        EXPECT_EQ(h.textAt(row, 36, 1), "Y");
        EXPECT_EQ(h.textAt(11, 21, 16), "    ( 100 )     ");
        // A second Y must not add another hundred: the answer sets the claim, it does not add to
        // it. It is still acknowledged, which makes three tunes with the N.
        h.press("Y");
        EXPECT_EQ(h.textAt(11, 21, 16), "    ( 100 )     ");
        h.press("n");
        EXPECT_EQ(h.textAt(row, 36, 1), "N");
        EXPECT_EQ(h.textAt(11, 21, 16), "     ( 0 )      ");
        EXPECT_EQ(h.tunes(), Tunes(3, "tuneAcknowledge"));
        EXPECT_EQ(markedField(h), firstClaimAt + claim);  // the answer does not move on
    }
}

TEST(ParametersScreen, OtherKeysInAClaimAreRefused) {
    Harness h;
    h.start(Next::parameters);
    down(h, firstClaimAt);
    // Left and Backspace delete in CALL, and Left steps most other fields, but in a yes/no claim
    // they are refused like any other wrong key.
    for (const std::string& key : {std::string("x"), std::string("1"), keys::Left, keys::Backspace}) {
        h.clearTunes();
        h.press(key);
        EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    }
    EXPECT_EQ(h.textAt(12, 36, 1), "N");
}

// Each message is worth ten points, and the record holds the points, not the count: nine messages
// are stored as 90. The count stops at 0 and at 10, where a further step is refused and changes
// nothing.
TEST(ParametersScreen, MessageCountRunsFromNoneToTen) {
    Harness h;
    h.start(Next::parameters);
    down(h, firstClaimAt + messageCount);
    h.press(keys::Left);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(h.textAt(18, 35, 2), "·0");
    h.clearTunes();
    pressTimes(h, keys::Right, 3);
    EXPECT_EQ(h.textAt(18, 35, 2), "·3");
    EXPECT_EQ(h.textAt(11, 21, 16), "     ( 30 )     ");
    // Seven more presses after the three reach the limit of ten, which fills both columns of the
    // count.
    pressTimes(h, keys::Right, 7);
    EXPECT_EQ(h.textAt(18, 35, 2), "10");
    EXPECT_EQ(h.textAt(11, 21, 16), "    ( 100 )     ");
    EXPECT_EQ(h.tunes(), Tunes(10, "tuneAcknowledge"));
    h.clearTunes();
    h.press(keys::Right);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(h.textAt(18, 35, 2), "10");
    h.press(keys::Left);
    EXPECT_EQ(h.textAt(18, 35, 2), "·9");
    EXPECT_EQ(h.textAt(11, 21, 16), "     ( 90 )     ");
    h.press(keys::F1);
    EXPECT_EQ(h.sys.stationParameters.bonusClaims[messageCount], 90);
    EXPECT_EQ(h.sys.stationParameters.bonusTotal, 90);
}

TEST(ParametersScreen, MessageClaimsBetweenStepsFromAFileAreSettledWithTheTotal) {
    struct Case {
        int loaded;
        std::string countOnOpening;
        std::string key;  // pressed in # MESSAGES
        int claim;        // after the key
        std::string count;
        std::string total;
    };
    // The count shows the whole tens, ten at most. Before a step 5 acts as 0 and 250 as 100, which
    // gives 10 after Right and 90 after Left. A claim in between keeps its odd points, so 35 goes
    // down to 25 and still shows as 2, while 95 plus ten stops at 100.
    const Case cases[] = {
        {5, "·0", keys::Left, 0, "·0", "     ( 0 )      "},
        {5, "·0", keys::Right, 10, "·1", "     ( 10 )     "},
        {95, "·9", keys::Right, 100, "10", "    ( 100 )     "},
        {35, "·3", keys::Left, 25, "·2", "     ( 25 )     "},
        {250, "10", keys::Left, 90, "·9", "     ( 90 )     "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loaded);
        Harness h;
        h.sys.stationParameters.bonusClaims[messageCount] = c.loaded;
        h.start(Next::parameters);
        EXPECT_EQ(h.textAt(18, 35, 2), c.countOnOpening);
        down(h, firstClaimAt + messageCount);
        h.press(c.key);
        EXPECT_EQ(h.textAt(18, 35, 2), c.count);
        EXPECT_EQ(h.textAt(11, 21, 16), c.total);
        h.press(keys::F1);
        EXPECT_EQ(h.sys.stationParameters.bonusClaims[messageCount], c.claim);
        // No other claim is set, so the total must equal this claim; a total still holding the
        // loaded points would differ.
        EXPECT_EQ(h.sys.stationParameters.bonusTotal, c.claim);
    }
}

TEST(ParametersScreen, EveryClaimInCategoryACommitsAThousandPoints) {
    Harness h;
    // Category A may claim bonus points; in C, D and E the commit would be refused.
    h.sys.stationParameters.category = "A";
    h.start(Next::parameters);
    down(h, firstClaimAt);
    // Nine answers of 100 points and ten messages of ten points make 1000. An answer does not move
    // the marker, so Enter goes on to the next claim.
    for (int claim = 0; claim < bonusClaimCount; ++claim) {
        if (claim == messageCount) {
            pressTimes(h, keys::Right, 10);
        } else {
            h.press("Y");
        }
        h.press(keys::Enter);
    }
    EXPECT_EQ(h.textAt(11, 21, 16), "    ( 1000 )    ");
    h.clearTunes();
    h.press(keys::F1);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
    EXPECT_EQ(h.sys.stationParameters.bonusTotal, 1000);
    EXPECT_EQ(h.sys.stationParameters.bonusClaims[packet], 100);
}

TEST(ParametersScreen, PowerInCategoryDIsRefusedAndEditingGoesOnInPower) {
    Harness h;
    h.setTime("09:00:00");
    h.sys.stationParameters.category = "D";
    const StationParameters before = h.sys.stationParameters;
    h.start(Next::parameters);
    // F1 is pressed from YEAR, so that finding the marker in POWER afterwards proves that the
    // refusal moved it there.
    h.press(keys::Down);
    h.press(keys::F1);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(h.textAt(17, 3, 16), "│ 5W-BAT power │");
    EXPECT_EQ(h.textAt(18, 3, 16), "│not allowed in│");
    EXPECT_EQ(h.textAt(19, 3, 16), "│ category \"D\" │");
    EXPECT_EQ(h.textAt(20, 3, 16), "│strike any key│");
    // Columns 4 to 10 hold the power class with the blank before it. That part blinks, and the
    // word "power" behind it does not.
    for (int col = 4; col <= 17; ++col) EXPECT_EQ(h.cellAt(17, col).blink, col <= 10) << col;
    EXPECT_EQ(markedField(h), -1);
    h.wait(2.5);
    EXPECT_EQ(h.textAt(12, 10, 8), "09:00:02");  // the clock runs during the message
    h.clearTunes();
    // Any key answers the message and is used up by that: q plays nothing, not even the refusal it
    // would earn in POWER.
    h.press("q");
    EXPECT_TRUE(h.tunes().empty());  // the answering key is dropped
    EXPECT_EQ(markedField(h), powerAt);
    EXPECT_EQ(helpPanel(h), "    ← or →    /    select    ");
    EXPECT_EQ(h.textAt(19, 3, 16), "├──────────────┤");
    EXPECT_EQ(h.textAt(20, 3, 16), "│F1·update/exit│");
    // The refused F1 wrote nothing, so the record still equals the copy made before the screen
    // opened.
    expectSameParameters(h.sys.stationParameters, before);
    // One step leaves 5W-BAT for 150W, which category D may use, so the same commit now goes
    // through and sets the multiplier to 2.
    h.press(keys::Right);
    h.press(keys::F1);
    EXPECT_EQ(h.sys.stationParameters.powerClass, "··150W"_cp);
    EXPECT_EQ(h.sys.stationParameters.powerMultiplier, 2);
}

// This record breaks both rules at once: 5W-BAT power in category D and a bonus claim in D. The
// power rule is tested first, and the claim is reported once the power is right.
TEST(ParametersScreen, OnlyTheFirstBrokenRuleIsShownThenTheBonusRule) {
    Harness h;
    h.sys.stationParameters.category = "D";
    h.sys.stationParameters.bonusClaims[mediaPublicity] = 100;
    h.start(Next::parameters);
    h.press(keys::F1);
    EXPECT_EQ(h.textAt(19, 3, 16), "│ category \"D\" │");
    h.press(keys::Enter);
    EXPECT_EQ(markedField(h), powerAt);
    // Left from 5W-BAT wraps to 1500W, which satisfies the power rule and leaves the bonus rule as
    // the one still broken.
    h.press(keys::Left);
    h.clearTunes();
    h.press(keys::F1);
    EXPECT_EQ(h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(h.textAt(17, 3, 16), "│ BONUS POINTS │");
    EXPECT_EQ(h.textAt(18, 3, 16), "│not allowed in│");
    EXPECT_EQ(h.textAt(19, 3, 16), "│category \"C-E\"│");
    EXPECT_EQ(h.textAt(20, 3, 16), "│strike any key│");
    // The whole heading blinks here, unlike the power message, where part of the line does.
    for (int col = 4; col <= 17; ++col) EXPECT_TRUE(h.cellAt(17, col).blink) << col;
    h.press(keys::Esc);  // answers the message; it does not leave the screen
    EXPECT_EQ(markedField(h), firstClaimAt + mediaPublicity);
    // The 1500W chosen above is still an edit on the screen; with both commits refused the record
    // keeps the old class.
    EXPECT_EQ(h.sys.stationParameters.powerClass, "5W-BAT");
}

TEST(ParametersScreen, BonusRuleGoesToTheFirstClaimedField) {
    struct Case {
        std::string category;
        int claim;
        int points;
        bool refused;
    };
    // What counts is points in a claim, not the claim itself, so category C passes with 0 points.
    // In C, D and E a claim with points is refused, while A and B may have them.
    const Case cases[] = {
        {"C", messageCount, 30, true}, {"E", packet, 100, true}, {"D", emergencyPower, 100, true},
        {"A", satellite, 100, false},  {"B", messageCount, 10, false}, {"C", emergencyPower, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category + std::to_string(c.claim));
        Harness h;
        auto& p = h.sys.stationParameters;
        p.category = c.category;
        // With 1500W the power rule cannot be the one that refuses, not even in category D.
        p.powerClass = "·1500W"_cp;
        p.bonusClaims[c.claim] = c.points;
        h.start(Next::parameters);
        h.press(keys::F1);
        if (c.refused) {
            EXPECT_EQ(h.textAt(17, 4, 14), " BONUS POINTS ");
            h.press(keys::Enter);
            EXPECT_EQ(markedField(h), firstClaimAt + c.claim);
            // The default multiplier of 5 is still there; a commit at 1500W would have made it 1,
            // as the accepted cases show.
            EXPECT_EQ(p.powerMultiplier, 5);  // nothing committed
        } else {
            EXPECT_EQ(h.tunes(), Tunes{"tuneKeyAccepted"});
            EXPECT_EQ(p.bonusTotal, c.points);
            EXPECT_EQ(p.powerMultiplier, 1);
        }
    }
}

// What the LOG screen's score is made of: the multiplier times the QSO points, plus the
// ten claims one by one.
int scoreOf(const StationParameters& p, int ssbQsos, int cwQsos) {
    // An SSB contact counts one point and a CW contact two, so 10 and 5 of them make 20. Claims
    // are added after the multiplication and are not multiplied themselves.
    int score = p.powerMultiplier * (ssbQsos + 2 * cwQsos);
    for (int claim : p.bonusClaims) score += claim;
    return score;
}

TEST(ParametersScreen, CommitSetsTheMultiplierAndTheClaimsTheScoreIsMadeOf) {
    struct Case {
        int rights;  // in POWER, from 5W-BAT
        bool claimEmergency;
        int multiplier;
        int score;  // 10 SSB and 5 CW QSOs
    };
    // With 20 contact points the scores are 5 × 20 = 100, 2 × 20 = 40, 1 × 20 + 100 = 120 and 5 ×
    // 20 + 100 = 200. Three steps go round the power cycle back to 5W-BAT, so the last case has
    // the multiplier of the first.
    const Case cases[] = {
        {0, false, 5, 100},
        {1, false, 2, 40},
        {2, true, 1, 120},
        {3, true, 5, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        Harness h;
        h.start(Next::parameters);
        down(h, powerAt);
        pressTimes(h, keys::Right, c.rights);
        EXPECT_EQ(h.sys.stationParameters.powerMultiplier, 5);
        if (c.claimEmergency) {
            // The first claim, emergency power, comes right after POWER, so one Down reaches it.
            h.press(keys::Down);
            h.press("Y");
        }
        h.press(keys::F1);
        EXPECT_EQ(h.sys.stationParameters.powerMultiplier, c.multiplier);
        EXPECT_EQ(scoreOf(h.sys.stationParameters, 10, 5), c.score);
    }
}

TEST(ParametersScreen, ColourSchemeColoursTheFrameAndTheMarker) {
    Harness h;
    h.sys.displayMode = displayColour;
    // The mode is applied before the screen starts, so its first drawing already has the scheme's
    // colours: 15 on 4 here, where the default record's screen is drawn in 7 on 0.
    applyDisplayMode(h.sys);
    h.start(Next::parameters);
    EXPECT_TRUE(sameColours(h.cellAt(8, 2), colours(15, 4)));
    EXPECT_TRUE(sameColours(h.cellAt(10, 18), colours(15, 4, true)));
    EXPECT_EQ(h.platform.screen.border(), 1);
    h.press(keys::Down);
    // The marker cell in CALL must lose its blinking when the marker moves on but keep the
    // scheme's colours. The clock's cell is checked as well, since the time is redrawn while it
    // runs.
    EXPECT_TRUE(sameColours(h.cellAt(10, 18), colours(15, 4)));
    EXPECT_TRUE(sameColours(h.cellAt(12, 10), colours(15, 4)));
}

}  // namespace
}  // namespace qx0z::test
