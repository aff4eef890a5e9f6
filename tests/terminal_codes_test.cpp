// The terminal face's pure translations: keys, colour pairs and the farewell lines.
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
        {KEY_A1, keys::extended(71)},  // keypad Home on terminals that send it apart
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

}  // namespace
}  // namespace qx0z::terminal
