// Helpers that every screen draws and reads keys with.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ui/system.h"

namespace qx0z {

enum class Look { plain, blink, reversed, blinkReversed };

// pairN in one of its looks: blinking is foreground + 16, reversed swaps the two.
void setColours(System& sys, int pair, Look look = Look::plain);
// pairF's foreground on pairB's background ("pair5's foreground on pair2's background").
void setMixedColours(System& sys, int fgPair, int bgPair, bool blink = false);
// Fixed colour numbers, for the screen that does not use the scheme.
void setRawColours(System& sys, int fg, int bg);
// pairN's background becomes the border; the cells keep what they show.
void setBorderColour(System& sys, int pair);
// pairN becomes the current colours and the border, and the screen is cleared.
void clearScreen(System& sys, int pair);
// How most screens start: cleared in pair1, the title line in pair3, then pair2 for the box.
void openScreen(System& sys, int titleRow, bool leadingBlank = false);

void writeAt(System& sys, int row, int col, std::string_view cp437);
void locate(System& sys, int row, int col);
void write(System& sys, std::string_view cp437);
void showCursor(System& sys, bool shown);
// `lines` one under the other from `row`, all starting at `col`.
void drawLines(System& sys, int row, int col, std::span<const std::string_view> lines);
// A box whose last line is its bottom shadow, which stands one column further right.
void drawBox(System& sys, int row, int col, std::span<const std::string_view> lines);
// A line of key help: the text in pair7's foreground on `bgPair`'s background, then the
// key name in front of each "·" in pair7 itself ("F1·return to LOG").
void drawKeyHelp(System& sys, int row, int col, std::string_view cp437, int bgPair = pair1);

// The centred "FIELD DAY LOG" title with the own call and year in front.
void drawTitleLine(System& sys, int row, bool leadingBlank);
// The boxed "Strike any key to return" of the report screens, three rows from `row` at
// column 7, in pair7.
void drawReturnKeyBox(System& sys, int row);
// The picture of the Enter key at the cursor.
void drawEnterSymbol(System& sys);

// "" when no key waits; never blocks.
std::string readKey(System& sys);
void flushKeys(System& sys);
// Between empty polls: lets the listeners take their news (StateListener::woken) and the
// display catch up, then sleeps until a key arrives, a device wakes the program, or
// `seconds` have passed on the program's clock: the moment the loop's screen must next
// change (without `seconds`, until a key or a wake), or a state on the status line is
// over; then lets the listeners in again and takes away the states that are over.
void idle(System& sys, double seconds = -1);
// The seconds from the clock reading `now` to its next whole multiple of `period` (the
// next second, the next minute), when a clock on the screen changes.
double secondsToNext(double now, double period);
// Polls until a key arrives and returns it.
std::string nextKey(System& sys);
// flushKeys, then waits for a key and drops it.
void waitForKey(System& sys);
// A little more than 0.2 s on the program's clock; ends at once when midnight passes.
void pauseShort(System& sys);

// Decimal text without blanks.
std::string decimal(long long value);
// `text` centred in `width` columns (cut to them when longer), blanks either side.
std::string centred(std::string_view text, std::size_t width);
// The decimal text of `value`, at most its last `width` characters.
std::string lastDigits(long long value, std::size_t width);
// `text` `times` times over.
std::string repeat(std::string_view text, int times);
// Lower-case copy of an ASCII text (zone labels over time columns).
std::string lowerCase(std::string_view text);

}  // namespace qx0z
