// The log: one text of CP437 bytes holding the 200-character header and then one
// 20-character QSO record per contact, oldest first, plus the band/mode counters.
// Pure functions only; positions are counted from 1, as in the record layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "log/rule_set.h"

namespace qx0z {

using LogText = std::string;

inline constexpr std::size_t LOG_HEADER_LENGTH = 200;
inline constexpr std::size_t QSO_RECORD_LENGTH = 20;
inline constexpr std::size_t APPEND_MARGIN = 1200;
inline constexpr std::size_t firstRecord = LOG_HEADER_LENGTH + 1;  // position 201
// The band/modes of the classic rules; a rule set has its own count.
inline constexpr int bandModeCount = 16;
inline constexpr std::string_view logSignature = "qx0z";

// A cell of the LOG screen: the marker under the current band/mode.
struct ScreenPos {
    int row = 8;
    int col = 15;
    friend bool operator==(const ScreenPos&, const ScreenPos&) = default;
};

// One counter per band/mode code, in code order; a rule set uses the first of them and
// the others stay 0.
struct BandModeCounts {
    std::array<int, maxBandModes> counts{};
    int& operator[](std::size_t k) { return counts[k]; }
    int operator[](std::size_t k) const { return counts[k]; }
    auto begin() { return counts.begin(); }
    auto end() { return counts.end(); }
    auto begin() const { return counts.begin(); }
    auto end() const { return counts.end(); }
    friend bool operator==(const BandModeCounts&, const BandModeCounts&) = default;
};

struct QsoLog {
    LogText logText;
    BandModeCounts bandModeCounts{};
    int qsoTotal = 0;
    char currentBandMode = 'E';
    ScreenPos bandModeMarker{8, 15};
    // What the records cannot hold under a rule set with details: one detail record per
    // QSO, in the records' order. Empty under the classic rules.
    std::string details;
};

// "xxx...xqx0z": 196 fill characters and the signature (the rule set's code).
LogText makeEmptyLogText(const RuleSet& rules = classicRules);

// 0..15 for 'A'..'P' under the classic rules, -1 for anything else.
int bandModeIndex(char code, const RuleSet& rules = classicRules);
// The marker cell of a code: row 8 under the first mode's cells, two rows lower for each
// mode after it (10 for CW); column 7 + 4 x band.
ScreenPos bandModePosition(int index, const RuleSet& rules = classicRules);
// The code index of a marker cell, -1 for a cell outside the grid.
int bandModeIndexAt(ScreenPos pos, const RuleSet& rules = classicRules);

// Appends one record for `call` with the time of day "HH:MM:SS", and `detail` to the
// details. Refuses (returns false, nothing changed) when `freeTextSpace` is below the
// texts' length + APPEND_MARGIN.
bool appendQsoRecord(QsoLog& log, std::string_view call, std::string_view timeOfDay,
                     std::uint64_t freeTextSpace, std::string_view detail = {});
void countQso(QsoLog& log, const RuleSet& rules = classicRules);
void recomputeQsoTotal(QsoLog& log);

// The band and mode labels of the screens. A code of no band/mode keeps the previous ones.
struct BandModeLabels {
    std::string band = "   ";
    std::string mode = "   ";
    void lookup(char code, const RuleSet& rules = classicRules);
};

// The band of a code index as the printouts name it, "160m" to "10m", and its mode,
// "SSB" or "CW".
std::string_view bandNameOf(int index, const RuleSet& rules = classicRules);
std::string_view modeNameOf(int index, const RuleSet& rules = classicRules);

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
