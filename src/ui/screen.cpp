// The shared screen helpers over the platform's cell grid, keyboard and clock.
#include "ui/screen.h"

#include <cmath>

#include "platform/cp437.h"
#include "ui/keys.h"
#include "ui/status_line.h"

namespace qx0z {

namespace {
int nearest(float v) { return static_cast<int>(std::lround(v)); }
constexpr double pauseShortSeconds = 0.2;
}  // namespace

std::string keys::upperCase(std::string key) {
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
    return key;
}

void setColours(System& sys, int pair, Look look) {
    int fg = nearest(sys.colourScheme[pair].fg);
    int bg = nearest(sys.colourScheme[pair].bg);
    switch (look) {
    case Look::plain: sys.platform.screen.setColours(fg, bg); break;
    case Look::blink: sys.platform.screen.setColours(fg + 16, bg); break;
    case Look::reversed: sys.platform.screen.setColours(bg, fg); break;
    case Look::blinkReversed: sys.platform.screen.setColours(bg + 16, fg); break;
    }
}

void setMixedColours(System& sys, int fgPair, int bgPair, bool blink) {
    int fg = nearest(sys.colourScheme[fgPair].fg) + (blink ? 16 : 0);
    sys.platform.screen.setColours(fg, nearest(sys.colourScheme[bgPair].bg));
}

void setRawColours(System& sys, int fg, int bg) { sys.platform.screen.setColours(fg, bg); }

void setBorderColour(System& sys, int pair) { sys.platform.screen.setBorder(nearest(sys.colourScheme[pair].bg)); }

void clearScreen(System& sys, int pair) {
    setColours(sys, pair);
    setBorderColour(sys, pair);
    sys.platform.screen.clear();
}

void openScreen(System& sys, int titleRow, bool leadingBlank) {
    clearScreen(sys, pair1);
    setColours(sys, pair3);
    drawTitleLine(sys, titleRow, leadingBlank);
    setColours(sys, pair2);
}

void locate(System& sys, int row, int col) { sys.platform.screen.locate(row, col); }

void write(System& sys, std::string_view cp437) { sys.platform.screen.write(cp437); }

void writeAt(System& sys, int row, int col, std::string_view cp437) {
    locate(sys, row, col);
    write(sys, cp437);
}

void showCursor(System& sys, bool shown) { sys.platform.screen.showCursor(shown); }

void drawLines(System& sys, int row, int col, std::span<const std::string_view> lines) {
    for (std::string_view line : lines) writeAt(sys, row++, col, line);
}

void drawBox(System& sys, int row, int col, std::span<const std::string_view> lines) {
    if (lines.empty()) return;
    drawLines(sys, row, col, lines.first(lines.size() - 1));
    writeAt(sys, row + static_cast<int>(lines.size()) - 1, col + 1, lines.back());
}

void drawKeyHelp(System& sys, int row, int col, std::string_view cp437, int bgPair) {
    setMixedColours(sys, pair7, bgPair);
    writeAt(sys, row, col, cp437);
    setColours(sys, pair7);
    constexpr std::string_view keyMark = "·"_cp;
    for (std::size_t mark = cp437.find(keyMark); mark != std::string_view::npos; mark = cp437.find(keyMark, mark + 1)) {
        std::size_t start = cp437.find_last_of(' ', mark);
        start = start == std::string_view::npos ? 0 : start + 1;
        if (start < mark) writeAt(sys, row, col + static_cast<int>(start), cp437.substr(start, mark - start));
    }
}

void drawTitleLine(System& sys, int row, bool leadingBlank) {
    const auto& params = sys.stationParameters;
    std::string callPart;
    if (!params.ownCall.empty()) callPart = (leadingBlank ? " " : "") + params.ownCall + " ";
    std::string yearPart = params.contestYear.empty() ? "" : params.contestYear + " ";
    int length = static_cast<int>(callPart.size() + yearPart.size());
    int col = static_cast<int>(std::floor((25 - length) / 2.0 + 1));
    writeAt(sys, row, col, callPart + yearPart + "\"FIELD DAY LOG\"");
}

void drawReturnKeyBox(System& sys, int row) {
    static constexpr std::string_view box[] = {
        "┌──────────────────────────┐"_cp,
        "│ Strike any key to return │"_cp,
        "└──────────────────────────┘"_cp,
    };
    setColours(sys, pair7);
    drawLines(sys, row, 7, box);
}

void drawEnterSymbol(System& sys) { write(sys, "◄┘"_cp); }

std::string readKey(System& sys) { return sys.platform.readKey(); }

void flushKeys(System& sys) {
    while (!readKey(sys).empty()) {
    }
}

// The listeners run before the program sleeps as well as after: a wait may last until the
// next key, and what the last key changed (a QSO to share, a display mode for the panel)
// or a device handed over meanwhile must reach the devices and the display now.
void idle(System& sys, double seconds) {
    for (std::size_t i = 0; i < sys.listeners.size(); ++i) sys.listeners[i]->woken(sys);
    expireStatuses(sys);
    // A state on the status line that is over changes the screen too.
    double statusLeft = statusSecondsLeft(sys);
    if (statusLeft >= 0 && (seconds < 0 || statusLeft < seconds)) seconds = statusLeft;
    sys.platform.idle(seconds);
    for (std::size_t i = 0; i < sys.listeners.size(); ++i) sys.listeners[i]->woken(sys);
    expireStatuses(sys);
}

std::string nextKey(System& sys) {
    for (;;) {
        std::string key = readKey(sys);
        if (!key.empty()) return key;
        idle(sys);
    }
}

void waitForKey(System& sys) {
    flushKeys(sys);
    nextKey(sys);
}

double secondsToNext(double now, double period) { return (std::floor(now / period) + 1) * period - now; }

// One sleep to the end, and another short one when a signal or rounding ended it early.
// The listeners are let in first: the club's index fills while the about screen slides in.
void pauseShort(System& sys) {
    for (std::size_t i = 0; i < sys.listeners.size(); ++i) sys.listeners[i]->woken(sys);
    Clock& clock = sys.platform.clock;
    double start = clock.secondsSinceMidnight();
    for (;;) {
        double now = clock.secondsSinceMidnight();
        if (now - start > pauseShortSeconds || now < start) return;
        clock.sleep(static_cast<int>(std::floor((start + pauseShortSeconds - now) * 1000)) + 1);
    }
}

std::string decimal(long long value) { return std::to_string(value); }

std::string centred(std::string_view text, std::size_t width) {
    if (text.size() >= width) return std::string(text.substr(0, width));
    std::size_t left = (width - text.size()) / 2;
    return std::string(left, ' ') + std::string(text) + std::string(width - text.size() - left, ' ');
}

std::string lastDigits(long long value, std::size_t width) {
    std::string text = decimal(value);
    return text.size() > width ? text.substr(text.size() - width) : text;
}

std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace qx0z
