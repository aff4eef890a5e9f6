// Key codes, colours and plain lines of the terminal face, as tables.
#define NCURSES_NOMACROS
#include "platform/terminal/terminal_codes.h"

#include <curses.h>

#include <array>

#include "platform/cp437.h"

namespace qx0z::terminal {

namespace {

struct ScanCode {
    int cursesCode;
    int scan;
};

// The extended keys of the DOS keyboard. The keypad's corner keys (A1, A3, C1, C3) and
// the vt220 Find/Select pair stand for Home, PgUp, End and PgDn on the terminals that send
// them instead.
constexpr ScanCode scanCodes[] = {
    {KEY_F(1), 59}, {KEY_F(2), 60},  {KEY_F(3), 61},  {KEY_F(4), 62},   {KEY_F(5), 63},   {KEY_F(6), 64},
    {KEY_F(7), 65}, {KEY_F(8), 66},  {KEY_F(9), 67},  {KEY_F(10), 68},  {KEY_F(11), 133}, {KEY_F(12), 134},
    {KEY_HOME, 71}, {KEY_UP, 72},    {KEY_PPAGE, 73}, {KEY_LEFT, 75},   {KEY_RIGHT, 77},  {KEY_END, 79},
    {KEY_DOWN, 80}, {KEY_NPAGE, 81}, {KEY_IC, 82},    {KEY_DC, 83},     {KEY_A1, 71},     {KEY_A3, 73},
    {KEY_C1, 79},   {KEY_C3, 81},    {KEY_FIND, 71},  {KEY_SELECT, 79},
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

}  // namespace qx0z::terminal
