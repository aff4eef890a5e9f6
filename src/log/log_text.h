// The log: one text of CP437 bytes holding the 200-character header and then one
// 20-character QSO record per contact, oldest first, plus the band/mode counters.
// Pure functions only; positions are counted from 1, as in the record layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx0z {

using LogText = std::string;

inline constexpr std::size_t LOG_HEADER_LENGTH = 200;
inline constexpr std::size_t QSO_RECORD_LENGTH = 20;
inline constexpr std::size_t APPEND_MARGIN = 1200;
inline constexpr std::size_t firstRecord = LOG_HEADER_LENGTH + 1;  // position 201
inline constexpr int bandModeCount = 16;
inline constexpr std::string_view logSignature = "qx0z";

// A cell of the LOG screen: the marker under the current band/mode.
struct ScreenPos {
    int row = 8;
    int col = 15;
    friend bool operator==(const ScreenPos&, const ScreenPos&) = default;
};

struct QsoLog {
    LogText logText;
    std::array<int, bandModeCount> bandModeCounts{};
    int qsoTotal = 0;
    char currentBandMode = 'E';
    ScreenPos bandModeMarker{8, 15};
};

// "xxx...xqx0z": 196 fill characters and the signature.
LogText makeEmptyLogText();

// 0..15 for 'A'..'P', -1 for anything else.
int bandModeIndex(char code);
// The marker cell of a code: row 8 for SSB, 10 for CW; column 7 + 4 x band.
ScreenPos bandModePosition(int index);
// The code index of a marker cell, -1 for a cell outside the grid.
int bandModeIndexAt(ScreenPos pos);

// Appends one record for `call` with the time of day "HH:MM:SS". Refuses (returns false,
// nothing changed) when `freeTextSpace` is below the text's length + APPEND_MARGIN.
bool appendQsoRecord(QsoLog& log, std::string_view call, std::string_view timeOfDay,
                     std::uint64_t freeTextSpace);
void countQso(QsoLog& log);
void recomputeQsoTotal(QsoLog& log);

// The band and mode labels of the screens. A code outside A..P keeps the previous ones.
struct BandModeLabels {
    std::string band = "   ";
    std::string mode = "   ";
    void lookup(char code);
};

// The band of a code index as the printouts name it, "160m" to "10m", and its mode,
// "SSB" or "CW".
std::string_view bandNameOf(int index);
std::string_view modeNameOf(int index);

// Number of whole records (the text may be any length when it came from a file).
std::size_t recordCount(const LogText& text);
// 1-based character access; '\0' outside the text.
char charAt(const LogText& text, std::size_t pos);
// Up to `len` characters from 1-based `pos`, fewer at the end of the text.
std::string_view slice(const LogText& text, std::size_t pos, std::size_t len);

// Fields of the record whose first character is at position p. Readers never read past
// the end: a short or strange record reads as its characters allow.
char recordCode(const LogText& text, std::size_t p);
std::string recordCall(const LogText& text, std::size_t p);
int recordNumber(const LogText& text, std::size_t p);
std::string recordHour(const LogText& text, std::size_t p);
std::string recordMinute(const LogText& text, std::size_t p);

// Position of the first ">" + call + "<" at or after `start`, 0 when there is none.
std::size_t findCall(const LogText& text, std::string_view call, std::size_t start);

// The decimal digits at the start of `field`, as a number (12xx gives 12, xxxx gives 0).
// A run of digits too long for an int stops growing at its largest value.
int leadingNumber(std::string_view field);

}  // namespace qx0z
