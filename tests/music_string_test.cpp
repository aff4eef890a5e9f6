// The music-string parser against the exact notes of every string the program plays.
#include <gtest/gtest.h>

#include "platform/audio/music_string.h"
#include "ui/tunes.h"

namespace qx0z::test {
namespace {

// Feeds music strings to parseMusicString and compares the result with a play mode and an exact
// list of notes. A note is a frequency in Hz, its sounding time and its silent time in ms; the
// constants below are named by pitch or rest and length. The first test covers the strings of the
// program, the later ones the limits of the notation and the texts that must give no result.
constexpr PlayMode bg = PlayMode::background, fg = PlayMode::foreground;

// Notes by length: sounding 7/8 and silent 1/8 of 2/n s, in whole ms.
constexpr Note e10{1319, 175, 25}, e27{1319, 65, 9}, e30{1319, 58, 9}, e40{1319, 44, 6};
// The silent part is what the rounded total leaves after the rounded sounding part: e30 lasts
// 66.67 ms, so 67 in all, 58 sounding and 9 silent.
constexpr Note b35{1976, 50, 7}, c50{1047, 35, 5};
// A rest has no frequency and is silent for its full length: p7 is 2000 / 7 = 285.7, rounded to
// 286.
constexpr Note p5{0, 0, 400}, p7{0, 0, 286}, p8{0, 0, 250}, p10{0, 0, 200}, p15{0, 0, 133}, p40{0, 0, 50},
    p60{0, 0, 33}, p64{0, 0, 31};
Note c64(int hz) { return {hz, 27, 4}; }

struct Case {
    std::string_view text;
    MusicString expected;
};

TEST(MusicString, EveryStringOfTheProgramGivesItsNotes) {
    const Case cases[] = {
        {musicStringOf(Tune::keyAccepted), {bg, {b35, p64, b35}}},
        {musicStringOf(Tune::keyRejected), {bg, {c64(262), c64(1047), c64(523), c64(1047), c64(262)}}},
        {musicStringOf(Tune::acknowledge), {bg, {e40}}},
        {musicStringOf(Tune::callCleared), {bg, {c50, p60, c50, p15}}},
        {musicStringOf(Tune::dupe),
         {bg, {e30, p40, e30, p40, e30, p40, e30, p40, e30, p40, e30, p40, e30, p40, e30, p15}}},
        {musicStringOf(Tune::success), {bg, {e30, p40, e10, p40, e30, p15}}},
        {musicStringOf(Tune::warning), {fg, {e30, p40, e30, p40, e10, p40, e10, p40, e30, p40, e30, p15}}},
        {musicStringOf(Tune::exit), {bg, {e30, p40, e30, p40, e10, p40, e10, p40, e30, p40, e30, p15}}},
        {farewellSeven, {fg, {e10, p40, e10, p40, e27, p40, e27, p40, e27, p10}}},
        {farewellThree, {fg, {e27, p40, e27, p40, e27, p40, e10, p40, e10, p8, p8}}},
        {aboutFanfare[0], {bg, {e10, p40, e30, p40, e30, p10, e30, p7}}},
        {aboutFanfare[1], {bg, {e30, p40, e10, p40, e10, p10, e30, p40, e10, p40, e30, p10}}},
        {aboutFanfare[2], {bg, {e10, p40, e10, p40, e10, p40, e10, p40, e30, p10}}},
        {aboutFanfare[3], {bg, {e10, p40, e30, p40, e10, p40, e10, p5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The parser returns an optional; an empty one never equals a MusicString, so an
        // unreadable string fails here too.
        EXPECT_EQ(parseMusicString(c.text), c.expected);
    }
}

// ">" and "<" stop at the ends and the excess is not remembered: after "O0 <<<", a single ">"
// already gives octave 1, C at 131 Hz.
TEST(MusicString, OctavesStayWithinZeroToSix) {
    const Case cases[] = {
        {"MB O6 C64 >C64 >>>C64", {bg, {c64(4186), c64(4186), c64(4186)}}},
        {"MB O6 >>B64 <B64", {bg, {{7902, 27, 4}, {3951, 27, 4}}}},
        {"MB O0 C64 <C64 <<<C64 >C64", {bg, {c64(65), c64(65), c64(65), c64(131)}}},
        {"MB O0 B64", {bg, {{123, 27, 4}}}},  // 7902 / 64 = 123.47
        {"MB O1 A64 O5 A64", {bg, {{220, 27, 4}, {3520, 27, 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseMusicString(c.text), c.expected);
    }
}

// Leading zeros are ignored, "+" equals "#", and a mode holds for the whole string wherever it
// stands, so a trailing MF turns earlier notes to foreground too.
TEST(MusicString, LengthsRestsSharpsAndModes) {
    const Case cases[] = {
        {"MB P08 P8 P0008", {bg, {p8, p8, p8}}},
        {"MB O4 E1 E2 E64", {bg, {{1319, 1750, 250}, {1319, 875, 125}, {1319, 27, 4}}}},
        {"MB O4 C#40 C+40 F#40 A#40", {bg, {{1109, 44, 6}, {1109, 44, 6}, {1480, 44, 6}, {1865, 44, 6}}}},
        {"O4E40", {fg, {e40}}},       // no mode: foreground; blanks are optional
        {"MB O4 E40 MF", {fg, {e40}}},  // the last mode counts
        {"MF", {fg, {}}},
        {"", {fg, {}}},
        {"  MB  O4  E40  ", {bg, {e40}}},
        {"MB E40", {bg, {e40}}},  // each string starts in octave 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseMusicString(c.text), c.expected);
    }
}

// One bad item voids the whole string, including the notes before it. Lengths run from 1 to 64,
// and "O7" is refused although ">" in octave 6 is merely held there. A tab does not count as a
// blank.
TEST(MusicString, AnythingOutsideTheNotationMakesTheStringUnreadable) {
    for (std::string_view text : {
             "MB O4 E",          // a note needs its length
             "MB O4 E 40",       // ... right after it
             "MB O4 E0",  "MB O4 E65", "MB P0", "MB P65", "MB O4 E99999999999",
             "MB O7 E40", "MB O E40", "MB O-1 E40",
             "MB O4 E#40", "MB O4 B+40", "MB O4 D-40",  // no E sharp, no B sharp; no flats
             "MB O4 E40.",       // dotted notes
             "MB L8 E",  "MB T120 O4 E40", "MB N40", "MN O4 E40", "MS O4 E40", "M",
             "mb o4 e40",        // lower case
             "MB O4 E40 X", "MB\tO4 E40",
         }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseMusicString(text), std::nullopt);
    }
}

}  // namespace
}  // namespace qx0z::test
