// Key codes, escape sequences, colours, placement and plain lines of the terminal face,
// as tables.
#define NCURSES_NOMACROS
#include "platform/terminal/terminal_codes.h"

#include <curses.h>

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace qx0z::terminal {

namespace {

struct ScanCode {
    int cursesCode;
    int scan;
};

// The extended keys of the DOS keyboard. The vt220 Find/Select pair stands for Home and
// End on the terminals that send them instead. The keypad's corner keys (A1, C3, ...) are
// not here: terminfo entries give these names to different keys (the VT100's A1 is its
// keypad 1, xterm's its keypad 7), and the sequence a code is bound to tells which it is.
constexpr ScanCode scanCodes[] = {
    {KEY_F(1), 59}, {KEY_F(2), 60},  {KEY_F(3), 61},  {KEY_F(4), 62},   {KEY_F(5), 63},   {KEY_F(6), 64},
    {KEY_F(7), 65}, {KEY_F(8), 66},  {KEY_F(9), 67},  {KEY_F(10), 68},  {KEY_F(11), 133}, {KEY_F(12), 134},
    {KEY_HOME, 71}, {KEY_UP, 72},    {KEY_PPAGE, 73}, {KEY_LEFT, 75},   {KEY_RIGHT, 77},  {KEY_END, 79},
    {KEY_DOWN, 80}, {KEY_NPAGE, 81}, {KEY_IC, 82},    {KEY_DC, 83},     {KEY_FIND, 71},   {KEY_SELECT, 79},
};

// The sequences that xterm, the vt220 family, rxvt and the Linux console send for the
// keys the program knows, by the curses code of their key. Terminfo describes only the
// terminal that TERM names, so a terminal that sends another's keys (TERM=xterm-256color
// inside tmux, say), or keys missing from its entry, still reads right.
struct SequenceCode {
    std::string_view sequence;  // after the Esc
    int cursesCode;
};
constexpr SequenceCode sequenceCodes[] = {
    {"[A", KEY_UP},      {"[B", KEY_DOWN},   {"[C", KEY_RIGHT},  {"[D", KEY_LEFT},    {"OA", KEY_UP},
    {"OB", KEY_DOWN},    {"OC", KEY_RIGHT},  {"OD", KEY_LEFT},   {"[H", KEY_HOME},    {"[F", KEY_END},
    {"OH", KEY_HOME},    {"OF", KEY_END},    {"[1~", KEY_HOME},  {"[4~", KEY_END},    {"[7~", KEY_HOME},
    {"[8~", KEY_END},    {"[2~", KEY_IC},    {"[3~", KEY_DC},    {"[5~", KEY_PPAGE},  {"[6~", KEY_NPAGE},
    {"OP", KEY_F(1)},    {"OQ", KEY_F(2)},   {"OR", KEY_F(3)},   {"OS", KEY_F(4)},    {"[11~", KEY_F(1)},
    {"[12~", KEY_F(2)},  {"[13~", KEY_F(3)}, {"[14~", KEY_F(4)}, {"[15~", KEY_F(5)},  {"[17~", KEY_F(6)},
    {"[18~", KEY_F(7)},  {"[19~", KEY_F(8)}, {"[20~", KEY_F(9)}, {"[21~", KEY_F(10)}, {"[23~", KEY_F(11)},
    {"[24~", KEY_F(12)}, {"[[A", KEY_F(1)},  {"[[B", KEY_F(2)},  {"[[C", KEY_F(3)},   {"[[D", KEY_F(4)},
    {"[[E", KEY_F(5)},   {"OM", KEY_ENTER},
};

// The application keypad's keys other than Enter (ESC O and the letter), as the
// characters their main-keyboard keys type. Its arrows, Home, End and Del send the
// cursor keys' own sequences; the centre key (ESC O E) has no DOS key and is dropped.
constexpr struct {
    char letter;
    char typed;
} keypadCharacters[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'}, {'w', '7'},
    {'x', '8'}, {'y', '9'}, {'n', '.'}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'o', '/'},
};

constexpr int dosToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Pairs for 16 colours: 1 + fg * 8 + bg, so pair 0 (the terminal's own default colours,
// whatever they are) is never used.
short sixteenPair(int fg, int bg) { return static_cast<short>(1 + fg * 8 + bg); }

// 8 colours give exactly 64 combinations for 63 free pairs, so one combination has to
// be pair 0. White on black is the one curses assumes pair 0 shows.
short eightPair(int fg, int bg) { return static_cast<short>(((fg & 7) * 8 + bg + 8) % 64); }

}  // namespace

std::string keyForCode(int cursesCode) {
    if (cursesCode == KEY_ENTER) return "\r";
    if (cursesCode == KEY_BACKSPACE) return "\b";
    for (const ScanCode& s : scanCodes)
        if (s.cursesCode == cursesCode) return std::string{'\0', static_cast<char>(s.scan)};
    return "";
}

bool sequenceComplete(std::string_view afterEscape) {
    if (afterEscape.empty()) return false;
    if (afterEscape[0] == 'O') return afterEscape.size() >= 2;
    if (afterEscape[0] != '[') return true;
    if (afterEscape.size() >= 2 && afterEscape[1] == '[') return afterEscape.size() >= 3;
    char last = afterEscape.back();
    return afterEscape.size() >= 2 && last >= 0x40 && last <= 0x7E;
}

std::string keyForSequence(std::string_view afterEscape) {
    for (const SequenceCode& s : sequenceCodes)
        if (s.sequence == afterEscape) return keyForCode(s.cursesCode);
    if (afterEscape.size() == 2 && afterEscape[0] == 'O')
        for (const auto& k : keypadCharacters)
            if (k.letter == afterEscape[1]) return std::string(1, k.typed);
    return "";
}

std::string keyForCharacter(char32_t ch) {
    if (ch == U'\r' || ch == U'\n') return "\r";
    if (ch == 0x7F || ch == U'\b') return "\b";
    if (ch < 0x80) return std::string(1, static_cast<char>(ch));
    for (int b = 0x80; b < 256; ++b)
        if (cp437ToUnicode[b] == ch) return std::string(1, static_cast<char>(b));
    return "";
}

ColourDepth colourDepthFor(bool hasColours, int colours, int pairs) {
    if (!hasColours) return ColourDepth::none;
    if (colours >= 16 && pairs > 128) return ColourDepth::sixteen;
    if (colours >= 8 && pairs >= 64) return ColourDepth::eight;
    return ColourDepth::none;
}

int cursesColour(int dosColour) {
    int base = dosToCurses[dosColour & 7];
    return dosColour >= 8 ? base + 8 : base;
}

CellStyle styleFor(ColourDepth depth, int fg, int bg) {
    fg &= 15;
    bg &= 7;
    switch (depth) {
    case ColourDepth::sixteen: return {sixteenPair(fg, bg), false, false};
    case ColourDepth::eight: return {eightPair(fg, bg), fg >= 8, false};
    case ColourDepth::none: break;
    }
    // Without colours a white background reads as reverse video, a bright text as bold.
    return {0, fg >= 8, bg == 7};
}

std::vector<PairColours> pairsFor(ColourDepth depth) {
    std::vector<PairColours> pairs;
    if (depth == ColourDepth::none) return pairs;
    int foregrounds = depth == ColourDepth::sixteen ? 16 : 8;
    for (int fg = 0; fg < foregrounds; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            short pair = styleFor(depth, fg, bg).pair;
            if (pair == 0) continue;
            pairs.push_back({pair, static_cast<short>(cursesColour(fg)), static_cast<short>(cursesColour(bg))});
        }
    }
    return pairs;
}

std::vector<std::string> plainLines(const TextScreen& screen) {
    std::vector<std::string> lines;
    for (int row = 1; row <= screenRows; ++row) {
        std::string text = cp437ToUtf8(screen.text(row, 1, screenColumns));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        lines.push_back(std::move(text));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

Placement placeScreen(int rows, int cols, bool panel) {
    if (cols < screenColumns || rows < screenRows - 1) return {};
    int shown = rows >= screenRows ? screenRows : screenRows - 1;
    if (panel && cols >= panelTerminalColumns) return {true, (rows - shown) / 2, 0, shown, screenColumns, cols - screenColumns};
    return {true, (rows - shown) / 2, (cols - screenColumns) / 2, shown};
}

std::vector<std::string> wrapWords(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width < 1) return lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(at, std::min<std::size_t>(end - at, width));
        at = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(width)) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace qx0z::terminal
