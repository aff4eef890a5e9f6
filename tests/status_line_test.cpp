// Row 25 and the panel: the facts composed into 40 columns with the urgent ones whole and
// first, the panel's lines at length, and both handed to the display without touching the
// screens' grid.
#include "ui/status_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "club_station.h"
#include "harness.h"
#include "logging/radio_follower.h"
#include "ui/status_facts.h"

namespace qx0z {
namespace {

template <class Cells>
std::string textOf(const Cells& row) {
    std::string out;
    for (const StatusCell& c : row) out += static_cast<char>(c.ch);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return cp437ToUtf8(out);
}

std::vector<std::string> linesOf(const Panel& panel) {
    std::vector<std::string> lines;
    for (const PanelLine& line : panel.content) lines.push_back(cp437ToUtf8(line.text));
    return lines;
}

// A club station on one server, as the status line's tests of the club have it.
ClubStatus club(std::string station, int servers = 1) {
    ClubStatus c;
    c.station = std::move(station);
    c.connected = servers > 0;
    c.servers = servers;
    c.stationsHeard = 1;
    c.total = 2;
    c.score = 15;
    return c;
}

ClubStatus offline(std::string station, int waiting, std::string problem = "") {
    ClubStatus c = club(std::move(station), 0);
    c.waiting = waiting;
    c.problem = std::move(problem);
    return c;
}

RadioReading tuned(std::int64_t hertz, std::string mode) {
    return {RadioReading::State::tuned, hertz, std::move(mode)};
}
const RadioReading lost{RadioReading::State::lost, 0, ""};

// The slots' groups as the parts set them.
struct Slots {
    std::array<StatusGroup, statusSlotCount> groups;
    Slots& journal() { return set(StatusSlot::journal, journalStatus()); }
    Slots& printed(std::string note) { return set(StatusSlot::printer, printedStatus(note)); }
    Slots& club(const ClubStatus& c) { return set(StatusSlot::club, clubStatus(c)); }
    Slots& radio(const RadioReading& r) { return set(StatusSlot::radio, radioStatus(r)); }
    Slots& set(StatusSlot slot, StatusGroup g) {
        groups[static_cast<std::size_t>(slot)] = std::move(g);
        return *this;
    }
};

TEST(StatusRow, TheUrgentFactsComeFirstAndWhole) {
    ClubStatus sharing = club("SSB1", 2);
    sharing.bandMode = 'G';
    sharing.alsoAt = {"CW1"};
    sharing.stationsHeard = 3;
    sharing.total = 120;
    sharing.score = 400;
    ClubStatus big = offline("SSB1", 3, "NO STREAM");
    big.stationsHeard = 4;
    big.total = 1234;
    big.score = 3702;
    ClubStatus taken = offline("A", 0);
    taken.inUse = true;
    taken.stationsHeard = 0;
    taken.total = 0;
    taken.score = 0;
    ClubStatus refused = offline("C", 1, "NOT AUTHORIZED");
    refused.stationsHeard = 0;
    refused.total = 1;
    refused.score = 5;
    ClubStatus otherRules = club("A");
    otherRules.otherRules = {{"B", "classic", 3}};
    ClubStatus forged = club("A");
    forged.dropped = {{"B", 2}};
    ClubStatus everything = offline("GOTA5", 12);
    everything.inUse = true;
    everything.bandMode = 'G';
    everything.alsoAt = {"CW1", "SSB2"};
    struct Case {
        const char* name;
        Slots slots;
        std::string row;
    } cases[] = {
        {"nothing set", Slots{}, ""},
        {"the journal alone, at length", Slots{}.journal(), "LOG NOT PROTECTED: JOURNAL NOT WRITTEN"},
        {"the club alone", Slots{}.club(club("A")), "A·1 SRV·1 STN·2 QSO·15 PTS"},
        {"the club and the radio: the radio's frequency shortens",
         Slots{}.club(club("A")).radio(tuned(14'025'000, "CW")), "A·1 SRV·1 STN·2 QSO·15 PTS RIG 14.025 CW"},
        {"a refused token: the reason, the QSOs and the score stay, the stations heard go", Slots{}.club(refused),
         "C·OFFLINE 1·NOT AUTHORIZED·1 QSO·5 PTS"},
        {"club, radio and a failing journal at once", Slots{}.journal().club(big).radio(lost),
         "NO JOURNAL RIG LOST SSB1·OFFLINE 3"},
        {"the journal shortens rather than hide the club", Slots{}.journal().club(club("A")),
         "NO JOURNAL A·1 SRV·1 STN·2 QSO·15 PTS"},
        {"in use while offline", Slots{}.club(taken), "A·IN USE·OFFLINE 0·0 STN·0 QSO·0 PTS"},
        {"a shared band/mode", Slots{}.club(sharing), "SSB1·2 SRV·ALSO AT CW1·120 QSO·400 PTS"},
        {"a station of other rules: named on the panel", Slots{}.club(otherRules),
         "A·1 SRV·RULES DIFFER·1 STN·2 QSO·15 PTS"},
        {"messages not believed", Slots{}.club(forged), "A·1 SRV·DROPPED 2 B·1 STN·2 QSO·15 PTS"},
        {"a radio the log cannot follow goes ahead of the club",
         Slots{}.club(club("A")).radio(tuned(50'125'000, "USB")), "RIG 50.125: not a band A·1 SRV·2 QSO"},
        {"the printout's note", Slots{}.printed("PRINTED TO FILE day1.txt").club(club("A")),
         "PRINTED TO FILE day1.txt A·1 SRV·2 QSO"},
        {"urgent facts too many for the width: the least urgent go, none stands cut",
         Slots{}.journal().club(everything).set(StatusSlot::radio, radioNotOpenedStatus("IO error")),
         "NO JOURNAL NO RIG GOTA5·OFFLINE 12"},
        {"a reason too long for the row: the shorter form",
         Slots{}.set(StatusSlot::radio, radioNotOpenedStatus("Communication timed out after 3 tries")),
         "RIG NOT OPENED"},
        {"one fact with no shorter form is cut at the row's end",
         Slots{}.printed("PRINTED TO FILE /media/usb/field-day-2026/day1.txt"),
         "PRINTED TO FILE /media/usb/field-day-202"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StatusCell> row = composeStatusRow(c.slots.groups, screenColumns);
        ASSERT_EQ(row.size(), static_cast<std::size_t>(screenColumns));
        EXPECT_EQ(textOf(row), c.row);
    }
}

// A station of other rules at length: who, by which rules, how much was left out.
TEST(StatusRow, RulesDifferNamesTheStationsAndTheirRules) {
    ClubStatus c = club("A");
    c.otherRules = {{"B", "classic", 3}, {"W", "", 1}};
    StatusGroup group = clubStatus(c);
    auto fact = std::find_if(group.facts.begin(), group.facts.end(),
                             [](const StatusFact& f) { return f.name == FactName::clubRulesDiffer; });
    ASSERT_NE(fact, group.facts.end());
    EXPECT_EQ(fact->forms, (std::vector<std::string>{"RULES DIFFER: B,W", "RULES DIFFER"}));
    EXPECT_EQ(fact->lines, (std::vector<std::string>{"RULES DIFFER: B,W", "B: CLASSIC RULES, 3 LEFT OUT",
                                                     "W: UNKNOWN RULES, 1 LEFT OUT"}));
}

// The club's characters, its separators too, in the colours it was given; the blank
// between two groups is the screen's own cell.
TEST(StatusRow, EachGroupInItsColours) {
    Slots slots;
    slots.club(club("A")).radio(tuned(14'025'000, "CW"));
    slots.groups[static_cast<std::size_t>(StatusSlot::club)].fg = 14;
    slots.groups[static_cast<std::size_t>(StatusSlot::club)].bg = 1;
    std::vector<StatusCell> row = composeStatusRow(slots.groups, screenColumns);
    EXPECT_EQ(row[0], (StatusCell{'A', StatusCell::Look::own, 14, 1}));
    EXPECT_EQ(row[1], (StatusCell{0xFA, StatusCell::Look::own, 14, 1}));  // ·
    EXPECT_EQ(row[26], StatusCell{});
    EXPECT_EQ(row[27], (StatusCell{'R', StatusCell::Look::screenColours, 7, 0}));
}

// Row 25 as drawn: the screen's own cells where nothing is set, a group's characters in
// the colours of the screen they stand on (read when drawn, so they follow the screen),
// and a group with colours of its own in those.
TEST(StatusRow, StandsOnTheScreensOwnRow) {
    TextScreen screen;
    screen.setColours(0, 7);
    screen.clear();
    screen.setColours(14, 1);
    screen.locate(screenRows, 3);
    screen.write("x");
    StatusGroup groups[] = {printedStatus("AB"), {}, {"", {{FactName::radioTuned, {"C"}, {}}}, 15, 4}, {}};
    std::vector<StatusCell> cells = composeStatusRow(groups, screenColumns);
    StatusRow row{};
    std::copy(cells.begin(), cells.end(), row.begin());
    struct Case {
        int col;
        Cell shown;
    } cases[] = {
        {1, {'A', 0, 7, false}},  {2, {'B', 0, 7, false}}, {3, {'x', 14, 1, false}},
        {4, {'C', 15, 4, false}}, {5, {' ', 0, 7, false}}, {40, {' ', 0, 7, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        EXPECT_EQ(statusLineCell(screen, row, c.col), c.shown);
    }
}

// The panel holds every fact at length, the urgent ones on top in the warning colours, the
// station table last; what does not fit its rows is counted on its last line.
TEST(StatusPanel, EveryFactAtLengthTheUrgentOnTop) {
    ClubStatus c = club("SSB1", 3);
    c.stationsHeard = 2;
    c.total = 1234;
    c.score = 3702;
    c.bandMode = 'G';
    c.alsoAt = {"CW1"};
    c.parameterDifferences = {{"POWER", {"CW1", "GOTA"}}};
    c.stations = {
        {"CW1", 'G', 412, 3, true, 125}, {"SSB1", 'G', 300, 0, true, 0}, {"GOTA", 'E', 12, 95, false, std::nullopt}};
    Slots slots;
    slots.journal().club(c).radio(tuned(14'250'000, "USB"));
    const PanelColours colours{14, 1, 15, 4};
    Panel panel = composeStatusPanel(slots.groups, colours, 24);
    EXPECT_TRUE(panel.shown);
    EXPECT_EQ(panel.fg, 14);
    EXPECT_EQ(panel.bg, 1);
    const std::vector<std::string> expected = {
        "LOG NOT PROTECTED: JOURNAL NOT WRITTEN",
        "20 SSB ALSO AT CW1",
        "CW1 CLOCK 2 MIN AHEAD OF THE SERVERS",
        "POWER DIFFERS AT CW1, GOTA",
        "RIG 14.250 MHz USB, 20 SSB",
        "SSB1 CONNECTED, 3 SERVERS",
        "CLUB: 1234 QSOs, 3702 POINTS",
        "2 OTHER STATIONS HEARD",
        "",
        "STN   BAND    QSOs    LAST",
        "CW1   20 SSB*  412   3 MIN LIVE +2 MIN",
        "SSB1  20 SSB*  300   0 MIN LIVE",
        "GOTA  40 SSB    12  95 MIN GONE",
    };
    EXPECT_EQ(linesOf(panel), expected);
    for (std::size_t i = 0; i < panel.content.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        bool warns = i < 4;
        EXPECT_EQ(panel.content[i].fg, warns ? 15 : 14);
        EXPECT_EQ(panel.content[i].bg, warns ? 4 : 1);
    }
    for (const std::string& line : expected) EXPECT_LE(line.size(), static_cast<std::size_t>(panelTextColumns));

    std::vector<std::string> firstSix(expected.begin(), expected.begin() + 5);
    firstSix.push_back("+ 8 MORE");
    EXPECT_EQ(linesOf(composeStatusPanel(slots.groups, colours, 6)), firstSix);
}

// Without options nothing is set: row 25 as drawn is each screen's own row 25, in every
// display mode (the screens with a coloured backdrop keep it to the last row), and no
// panel stands beside the screen.
TEST(StatusLine, EveryScreenKeepsItsOwnRow25WithoutOptions) {
    test::TempFolder folder;
    test::Harness h(test::onDisk(folder));
    h.start(Next::mainMenu, true);
    std::string shown = "about";
    auto expectOwnRow = [&] {
        for (int col = 1; col <= screenColumns; ++col)
            ASSERT_EQ(h.shownRow25(col), h.display.shown.cell(screenRows, col)) << shown << ", column " << col;
        ASSERT_FALSE(h.display.shownPanel.shown) << shown;
    };
    auto step = [&](std::string what, const std::vector<std::string>& keys) {
        shown = std::move(what);
        for (const std::string& key : keys) {
            h.press(key);
            expectOwnRow();
        }
    };
    expectOwnRow();
    using namespace keys;
    for (const char* mode : {"1", "3", "2"}) {
        SCOPED_TRACE(std::string("display ") + mode);
        step("main menu", {Enter});
        step("display", {"4", mode});
        step("sound", {"5", Esc});
        step("parameters", {"1", Down, Esc});
        step("load file", {"2", F3, Space, "X", Enter, Enter, Space, Esc});
        step("log", {"3", "W", "1", "A", "W", Enter, Enter, "W", "1", "A", "W", Enter, Esc});
        step("band/mode", {F2, Esc});
        step("log options", {F3, "2", Space, F3, "3", Esc, F3, "4", F10, Esc, Esc, F3, "5", Space});
        step("save file", {F1, "D", "1", Enter});
        h.wait(2);
        expectOwnRow();
        step("main menu", {F3, "6"});
        step("print log", {"6", "1"});
        h.wait(2);
        expectOwnRow();
        step("print log", {"2"});
        step("exit", {"7", Esc});
    }
}

// A radio read on a thread of its own while the MAIN MENU sleeps with no time limit:
// only the device's wake can end that sleep, and the reading then stands on row 25 while
// the menu's cells stay as they were.
TEST(StatusLine, ADevicesNewsWakeTheSleepingProgramAndStandOnRow25) {
    test::Harness h;
    HeadlessRadio radio(h.keyboard);
    RadioFollower follower(h.sys, radio);
    h.start();
    TextScreen before = h.platform.screen;
    std::thread device([&] { radio.tune(14'025'000, "CW"); });
    device.join();
    ASSERT_TRUE(h.keyboard.settle());
    EXPECT_EQ(textOf(h.platform.statusRow()), "RIG 14.025 MHz CW");
    EXPECT_TRUE(h.platform.screen == before);
}

// The headless display is shown the panel with --rig: the radio's line in the LOG screen's
// colours, its loss on top in the warning colours, and the colours of a display mode
// chosen on the main menu.
TEST(StatusPanel, TheRadiosPanelReachesTheDisplay) {
    test::Harness h;
    HeadlessRadio radio{h.keyboard};
    RadioFollower follower{h.sys, radio};
    h.start(Next::logScreen);
    radio.tune(14'025'000, "CW");
    ASSERT_TRUE(h.keyboard.settle());
    const Panel& panel = h.display.shownPanel;
    ASSERT_TRUE(panel.shown);
    EXPECT_EQ(linesOf(panel), std::vector<std::string>{"RIG 14.025 MHz CW, 20 CW"});
    EXPECT_EQ(panel.bg, h.cellAt(1, 1).bg);  // the LOG screen's backdrop: pair 4 in B/W
    EXPECT_EQ(panel.content[0].fg, panel.fg);

    radio.lose();
    ASSERT_TRUE(h.keyboard.settle());
    EXPECT_EQ(linesOf(panel), std::vector<std::string>{"RIG LOST: THE RADIO DOES NOT ANSWER"});
    EXPECT_NE(panel.content[0].bg, panel.bg);

    h.press(keys::F3);
    h.press("6");  // the main menu
    h.press("4");
    h.press("3");  // COLOR
    EXPECT_EQ(panel.fg, 15);
    EXPECT_EQ(panel.bg, 1);
    EXPECT_EQ(panel.content[0].bg, 4);
}

// With --club the panel says where the station stands: offline with the QSOs waiting, then
// on the servers; row 25 carries the same, for a terminal too narrow for the panel.
TEST(StatusPanel, TheClubsConnectionOnThePanel) {
    test::ClubStation a;
    a.startQuietly();
    a.logCall("K1ABC");
    a.logCall("W2DEF");
    const Panel& panel = a.h.display.shownPanel;
    ASSERT_TRUE(panel.shown);
    EXPECT_EQ(linesOf(panel), (std::vector<std::string>{"A OFFLINE, 2 QSOs WAITING", "CLUB: 2 QSOs, 10 POINTS",
                                                        "0 OTHER STATIONS HEARD"}));
    EXPECT_EQ(textOf(a.h.display.shownStatus), "A·OFFLINE 2·0 STN·2 QSO·10 PTS");

    a.stream.link(3);
    a.storeAll();
    EXPECT_EQ(linesOf(panel).front(), "A CONNECTED, 3 SERVERS");
    EXPECT_EQ(textOf(a.h.display.shownStatus), "A·3 SRV·0 STN·2 QSO·10 PTS");
}

}  // namespace
}  // namespace qx0z
