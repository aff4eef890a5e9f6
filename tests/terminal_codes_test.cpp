// The terminal face's pure translations: keys and escape sequences, colour pairs, the
// grid's place in the terminal and the farewell lines.
#define NCURSES_NOMACROS
#include "platform/terminal/terminal_codes.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "platform/cp437.h"
#include "ui/keys.h"

namespace qx0z::terminal {
namespace {

TEST(TerminalKeys, CursesCodesBecomeDosKeys) {
    struct Case {
        int code;
        std::string key;
    };
    const Case cases[] = {
        {KEY_F(1), keys::F1},
        {KEY_F(2), keys::F2},
        {KEY_F(3), keys::F3},
        {KEY_F(9), keys::extended(67)},
        {KEY_F(10), keys::F10},
        {KEY_F(11), keys::extended(133)},
        {KEY_F(12), keys::extended(134)},
        {KEY_UP, keys::Up},
        {KEY_DOWN, keys::Down},
        {KEY_LEFT, keys::Left},
        {KEY_RIGHT, keys::Right},
        {KEY_HOME, keys::extended(71)},
        {KEY_END, keys::extended(79)},
        {KEY_PPAGE, keys::extended(73)},
        {KEY_NPAGE, keys::extended(81)},
        {KEY_IC, keys::extended(82)},
        {KEY_DC, keys::extended(83)},
        {KEY_FIND, keys::extended(71)},  // the vt220's Home
        {KEY_SELECT, keys::extended(79)},
        {KEY_A1, ""},  // a keypad key that entries name variously: its sequence tells
        {KEY_ENTER, keys::Enter},
        {KEY_BACKSPACE, keys::Backspace},
        {KEY_F(13), ""},
        {KEY_MOUSE, ""},
        {KEY_BTAB, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(keyForCode(c.code), c.key);
    }
}

// The bytes after the Esc, as xterm, the vt220 family, rxvt, the Linux console and tmux
// send them, in normal and in application mode.
TEST(TerminalKeys, EscapeSequencesBecomeDosKeys) {
    struct Case {
        std::string_view sequence;
        std::string key;
    };
    const Case cases[] = {
        // The application keypad: what the main keyboard's keys give.
        {"OM", keys::Enter},
        {"Op", "0"},
        {"Oq", "1"},
        {"Ou", "5"},
        {"Ow", "7"},
        {"Oy", "9"},
        {"On", "."},
        {"Oj", "*"},
        {"Ok", "+"},
        {"Ol", ","},
        {"Om", "-"},
        {"Oo", "/"},
        {"OE", ""},  // the centre key, which has no DOS key
        // Cursor keys in application mode and in normal mode, from the keypad or not.
        {"OA", keys::Up},
        {"OB", keys::Down},
        {"OC", keys::Right},
        {"OD", keys::Left},
        {"[A", keys::Up},
        {"[B", keys::Down},
        {"[C", keys::Right},
        {"[D", keys::Left},
        {"OH", keys::extended(71)},
        {"[H", keys::extended(71)},
        {"[1~", keys::extended(71)},
        {"[7~", keys::extended(71)},  // rxvt
        {"OF", keys::extended(79)},
        {"[4~", keys::extended(79)},
        {"[8~", keys::extended(79)},
        {"[5~", keys::extended(73)},
        {"[6~", keys::extended(81)},
        {"[2~", keys::extended(82)},
        {"[3~", keys::extended(83)},  // Del, the keypad's too
        {"[E", ""},
        {"[G", ""},  // the Linux console's centre key
        // Function keys.
        {"OP", keys::F1},
        {"OS", keys::extended(62)},
        {"[11~", keys::F1},
        {"[15~", keys::extended(63)},
        {"[17~", keys::extended(64)},
        {"[21~", keys::F10},
        {"[24~", keys::extended(134)},
        {"[[A", keys::F1},
        {"[[E", keys::extended(63)},
        // Keys the DOS keyboard lacks, and what is not a whole sequence.
        {"[1;5A", ""},
        {"[3;2~", ""},
        {"[Z", ""},
        {"[25~", ""},
        {"[", ""},
        {"[3", ""},
        {"O", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sequence));
        EXPECT_EQ(keyForSequence(c.sequence), c.key);
    }
}

TEST(TerminalKeys, SequenceEndsAtItsFinalCharacter) {
    struct Case {
        std::string_view sequence;
        bool complete;
    };
    const Case cases[] = {
        {"", false},   {"O", false},   {"OM", true},    {"Op", true},    {"[", false},  {"[A", true},
        {"[1", false}, {"[1;", false}, {"[1;5", false}, {"[1;5A", true}, {"[3~", true}, {"[[", false},
        {"[[A", true}, {"[24~", true}, {"[24", false},  {"x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sequence));
        EXPECT_EQ(sequenceComplete(c.sequence), c.complete);
    }
}

TEST(TerminalKeys, TypedCharactersBecomeDosKeys) {
    struct Case {
        char32_t ch;
        std::string key;
    };
    const Case cases[] = {
        {U'\r', keys::Enter},
        {U'\n', keys::Enter},
        {0x7F, keys::Backspace},
        {U'\b', keys::Backspace},
        {0x1B, keys::Esc},
        {0x03, "\x03"},
        {U'a', "a"},
        {U'7', "7"},
        {U' ', " "},
        {U'é', "\x82"},
        {U'░', "\xB0"},
        {U'ß', "\xE1"},
        {U'€', ""},
        {U'\u4E00', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.ch));
        EXPECT_EQ(keyForCharacter(c.ch), c.key);
    }
}

TEST(TerminalColours, DepthFollowsColoursAndPairs) {
    EXPECT_EQ(colourDepthFor(true, 256, 65536), ColourDepth::sixteen);
    EXPECT_EQ(colourDepthFor(true, 16, 256), ColourDepth::sixteen);
    EXPECT_EQ(colourDepthFor(true, 8, 64), ColourDepth::eight);
    EXPECT_EQ(colourDepthFor(true, 16, 64), ColourDepth::eight);
    EXPECT_EQ(colourDepthFor(true, 8, 8), ColourDepth::none);
    EXPECT_EQ(colourDepthFor(false, 256, 65536), ColourDepth::none);
}

TEST(TerminalColours, DosNumbersAreNotCursesNumbers) {
    EXPECT_EQ(cursesColour(0), COLOR_BLACK);
    EXPECT_EQ(cursesColour(1), COLOR_BLUE);
    EXPECT_EQ(cursesColour(3), COLOR_CYAN);
    EXPECT_EQ(cursesColour(4), COLOR_RED);
    EXPECT_EQ(cursesColour(6), COLOR_YELLOW);  // brown
    EXPECT_EQ(cursesColour(7), COLOR_WHITE);
    EXPECT_EQ(cursesColour(9), 8 + COLOR_BLUE);
    EXPECT_EQ(cursesColour(14), 8 + COLOR_YELLOW);
    EXPECT_EQ(cursesColour(15), 8 + COLOR_WHITE);
}

// Every DOS combination must show its own colours: its pair is registered with exactly
// those colours (or is pair 0, white on black), and no two combinations share a look.
TEST(TerminalColours, EveryCombinationHasItsOwnLook) {
    for (ColourDepth depth : {ColourDepth::sixteen, ColourDepth::eight}) {
        SCOPED_TRACE(depth == ColourDepth::sixteen ? "sixteen" : "eight");
        std::map<short, std::pair<short, short>> registered;
        for (const auto& p : pairsFor(depth)) {
            EXPECT_GT(p.pair, 0);
            EXPECT_TRUE(registered.emplace(p.pair, std::make_pair(p.fg, p.bg)).second) << "pair " << p.pair;
        }
        registered.emplace(0, std::make_pair(short{COLOR_WHITE}, short{COLOR_BLACK}));
        std::set<std::pair<short, bool>> looks;
        for (int fg = 0; fg < 16; ++fg) {
            for (int bg = 0; bg < 8; ++bg) {
                SCOPED_TRACE(fg * 100 + bg);
                CellStyle style = styleFor(depth, fg, bg);
                ASSERT_TRUE(registered.count(style.pair));
                auto [pairFg, pairBg] = registered[style.pair];
                bool brightByBold = depth == ColourDepth::eight && fg >= 8;
                EXPECT_EQ(pairFg, cursesColour(brightByBold ? fg - 8 : fg));
                EXPECT_EQ(pairBg, cursesColour(bg));
                EXPECT_EQ(style.bold, brightByBold);
                EXPECT_FALSE(style.reverse);
                EXPECT_TRUE(looks.emplace(style.pair, style.bold).second);
            }
        }
    }
}

TEST(TerminalColours, WithoutColoursWhiteBackgroundIsReverse) {
    EXPECT_EQ(styleFor(ColourDepth::none, 0, 7), (CellStyle{0, false, true}));
    EXPECT_EQ(styleFor(ColourDepth::none, 7, 0), (CellStyle{0, false, false}));
    EXPECT_EQ(styleFor(ColourDepth::none, 15, 4), (CellStyle{0, true, false}));
}

TEST(TerminalFarewell, PlainLinesTrimBlanksAndTrailingRows) {
    TextScreen screen;
    screen.locate(1, 1);
    screen.write("█ █   "_cp);
    screen.locate(3, 5);
    screen.write(std::string("A\0B", 3));
    screen.locate(4, 40);
    screen.write(" ");
    const std::vector<std::string> expected = {"█ █", "", "    A B"};
    EXPECT_EQ(plainLines(screen), expected);
    EXPECT_TRUE(plainLines(TextScreen{}).empty());
}

// Centred as far as the terminal allows; a terminal of exactly 24 rows shows rows 1 to 24
// and not the status line; a smaller one gets the request to enlarge it.
TEST(TerminalPlacement, GridCentredOrRowsOneTo24OrTheRequest) {
    struct Case {
        int rows, cols;
        Placement placement;
    };
    const Case cases[] = {
        {25, 40, {true, 0, 0, 25}},
        {24, 80, {true, 0, 20, 24}},
        {24, 40, {true, 0, 0, 24}},
        {24, 41, {true, 0, 0, 24}},
        {26, 41, {true, 0, 0, 25}},
        {27, 42, {true, 1, 1, 25}},
        {50, 132, {true, 12, 46, 25}},
        {24, 39, {}},
        {23, 80, {}},
        {20, 80, {}},
        {25, 39, {}},
        {0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        EXPECT_EQ(placeScreen(c.rows, c.cols), c.placement);
    }
}

// With a panel, 80 columns or more put the grid at the left and the panel in the rest; a
// narrower terminal centres the grid as it would without one.
TEST(TerminalPlacement, PanelBesideTheGridFrom80Columns) {
    struct Case {
        int rows, cols;
        Placement placement;
    };
    const Case cases[] = {
        {24, 80, {true, 0, 0, 24, 40, 40}},
        {25, 80, {true, 0, 0, 25, 40, 40}},
        {30, 132, {true, 2, 0, 25, 40, 92}},
        {25, 79, {true, 0, 19, 25}},
        {25, 40, {true, 0, 0, 25}},
        {24, 40, {true, 0, 0, 24}},
        {23, 80, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        EXPECT_EQ(placeScreen(c.rows, c.cols, true), c.placement);
    }
}

TEST(TerminalTooSmall, RequestWrapsAtBlanksToTheWidth) {
    using Lines = std::vector<std::string>;
    struct Case {
        int width;
        Lines lines;
    };
    const std::string_view request = "Please enlarge the terminal to 40 x 24";
    const Case cases[] = {
        {80, {"Please enlarge the terminal to 40 x 24"}},
        {38, {"Please enlarge the terminal to 40 x 24"}},
        {37, {"Please enlarge the terminal to 40 x", "24"}},
        {30, {"Please enlarge the terminal to", "40 x 24"}},
        {14, {"Please enlarge", "the terminal", "to 40 x 24"}},
        {4, {"Plea", "enla", "the", "term", "to", "40 x", "24"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(wrapWords(request, c.width), c.lines);
    }
    EXPECT_EQ(wrapWords("  two  blanks ", 20), Lines{"two blanks"});
}

}  // namespace
}  // namespace qx0z::terminal
