// The terminal face's translations, free of curses state: curses key codes and typed
// characters and escape sequences into the program's key strings, DOS colours into curses
// colours and pairs, where the grid stands in the terminal, the last screen into plain
// UTF-8 lines, and a message wrapped to the terminal's width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace qx0z::terminal {

// The key string for a curses key code (KEY_F(1), KEY_UP, KEY_ENTER, ...): "\0" plus the
// scan code, Enter or Backspace in their one-character form, or "" for a code that has
// no key on the DOS keyboard.
std::string keyForCode(int cursesCode);
// The key an escape sequence stands for, given the bytes after its Esc ("[A", "OM",
// "[3~"): the same key string as the key's own curses code or character would give, so
// that a key reads alike whether terminfo knows its sequence or not. The application
// keypad's sequences give what the main keyboard's keys give (ESC O M is Enter, ESC O p to
// ESC O y the digits). "" for a sequence the DOS keyboard has no key for.
std::string keyForSequence(std::string_view afterEscape);
// True when the bytes after an Esc are a whole sequence: "O" and one character, "[[" and
// one (the Linux console's F1 to F5), or "[", parameters and a final character.
bool sequenceComplete(std::string_view afterEscape);

// The key string for a typed character: CR and LF are Enter, DEL and BS are Backspace,
// other ASCII (control characters included) stands for itself, anything else becomes
// its CP437 byte, or "" when CP437 lacks it.
std::string keyForCharacter(char32_t ch);

// How many colours the terminal can show, which decides how a cell's colours are sent.
enum class ColourDepth {
    none,     // attributes only: reverse for a light background, bold for bright text
    eight,    // 8 colours in 64 pairs: bright foregrounds through bold
    sixteen,  // 16 foregrounds of their own on 8 backgrounds
};
ColourDepth colourDepthFor(bool hasColours, int colours, int pairs);

// The curses colour of a DOS colour 0..15 (DOS 1 is blue where curses 1 is red).
int cursesColour(int dosColour);

// How one cell's colours are drawn: the colour pair and the attributes on top of it.
struct CellStyle {
    short pair = 0;
    bool bold = false;
    bool reverse = false;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};
CellStyle styleFor(ColourDepth depth, int fg, int bg);

// The pairs `styleFor` relies on, to register with init_pair at start.
struct PairColours {
    short pair;
    short fg;  // curses colours
    short bg;
};
std::vector<PairColours> pairsFor(ColourDepth depth);

// The screen as UTF-8 lines for the normal screen: trailing blanks trimmed, trailing
// empty rows dropped.
std::vector<std::string> plainLines(const TextScreen& screen);

// Where the 40 x 25 grid stands in a terminal of `rows` x `cols`: centred, row 25 (the
// status line) left out on a terminal of exactly 24 rows, or nowhere when it is too small
// and the request to enlarge it is shown instead. With `panel`, a terminal of 80 columns
// or more puts the grid at its left edge and the panel in the columns to its right, level
// with the grid's rows; row 25 is then the screen's own, the panel telling its news.
struct Placement {
    bool fits = false;
    int top = 0, left = 0;  // the terminal's row and column (0-based) of the grid's row 1, column 1
    int rows = 0;           // rows of the grid shown: 25, or 24
    int panelLeft = 0;      // the terminal's column (0-based) of the panel's first column
    int panelColumns = 0;   // 0: no panel
    friend bool operator==(const Placement&, const Placement&) = default;
};
Placement placeScreen(int rows, int cols, bool panel = false);

// An ASCII text broken at blanks into lines of at most `width` characters (a word
// longer than that is cut), so that a message still reads whole on a narrow terminal.
std::vector<std::string> wrapWords(std::string_view text, int width);

}  // namespace qx0z::terminal
