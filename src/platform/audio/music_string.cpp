// Reading music strings into notes.
#include "platform/audio/music_string.h"

#include <array>

namespace qx0z {

namespace {

constexpr std::array<int, 12> octave6Hz = {4186, 4435, 4699, 4978, 5274, 5588,
                                           5920, 6272, 6645, 7040, 7459, 7902};

// Semitone of each letter A .. G within its octave (C = 0), and whether a sharp follows
// it in the scale.
constexpr std::array<int, 7> letterSemitone = {9, 11, 0, 2, 4, 5, 7};
constexpr std::array<bool, 7> letterHasSharp = {true, false, true, true, false, true, true};

constexpr int lowestOctave = 0, highestOctave = 6, startOctave = 4;
constexpr int shortestLength = 64;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the decimal number at `pos`; none when there are no digits there.
std::optional<int> readNumber(std::string_view text, std::size_t& pos) {
    if (pos >= text.size() || !isDigit(text[pos])) return std::nullopt;
    int value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        // Anything past the largest length is out of range anyway; stop growing there.
        if (value <= shortestLength) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return value;
}

std::optional<int> readLength(std::string_view text, std::size_t& pos) {
    auto n = readNumber(text, pos);
    if (!n || *n < 1 || *n > shortestLength) return std::nullopt;
    return n;
}

}  // namespace

int noteFrequency(int octave, int semitone) {
    const int halvings = highestOctave - octave;
    const int hz = octave6Hz[static_cast<std::size_t>(semitone)];
    return halvings == 0 ? hz : (hz + (1 << (halvings - 1))) >> halvings;
}

// 2000/n and 1750/n ms, rounded to the nearest ms, halves upward. The silent part is
// what is left, so that a note's two parts add up to its rounded length.
int lengthMs(int n) { return (4000 + n) / (2 * n); }
int soundingMs(int n) { return (3500 + n) / (2 * n); }

std::optional<MusicString> parseMusicString(std::string_view text) {
    MusicString result;
    int octave = startOctave;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c == ' ') continue;
        if (c == 'M') {
            if (pos >= text.size()) return std::nullopt;
            const char m = text[pos++];
            if (m == 'B') {
                result.mode = PlayMode::background;
            } else if (m == 'F') {
                result.mode = PlayMode::foreground;
            } else {
                return std::nullopt;
            }
        } else if (c == 'O') {
            auto n = readNumber(text, pos);
            if (!n || *n > highestOctave) return std::nullopt;
            octave = *n;
        } else if (c == '>') {
            if (octave < highestOctave) ++octave;
        } else if (c == '<') {
            if (octave > lowestOctave) --octave;
        } else if (c >= 'A' && c <= 'G') {
            const auto letter = static_cast<std::size_t>(c - 'A');
            int semitone = letterSemitone[letter];
            if (pos < text.size() && (text[pos] == '#' || text[pos] == '+')) {
                if (!letterHasSharp[letter]) return std::nullopt;
                ++semitone;
                ++pos;
            }
            auto n = readLength(text, pos);
            if (!n) return std::nullopt;
            result.notes.push_back({noteFrequency(octave, semitone), soundingMs(*n), lengthMs(*n) - soundingMs(*n)});
        } else if (c == 'P') {
            auto n = readLength(text, pos);
            if (!n) return std::nullopt;
            result.notes.push_back({0, 0, lengthMs(*n)});
        } else {
            return std::nullopt;
        }
    }
    return result;
}

}  // namespace qx0z
