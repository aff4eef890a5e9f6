// The terminal face's translations, free of curses state: curses key codes and typed
// characters into the program's key strings, DOS colours into curses colours and pairs,
// and the last screen into plain UTF-8 lines.
#pragma once

#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace qx0z::terminal {

// The key string for a curses key code (KEY_F(1), KEY_UP, KEY_ENTER, ...): "\0" plus the
// scan code, Enter or Backspace in their one-character form, or "" for a code that has
// no key on the DOS keyboard.
std::string keyForCode(int cursesCode);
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

}  // namespace qx0z::terminal
