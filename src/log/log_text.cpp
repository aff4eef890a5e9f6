// Building, appending and reading QSO records.
#include "log/log_text.h"

#include <algorithm>
#include <limits>

namespace qx0z {

namespace {
constexpr char fill = 'x';
// The marker's cell under the grid's first cell, and the steps to the next mode's and
// band's cells.
constexpr ScreenPos firstMarker{8, 7};
constexpr int modeRows = 2, bandColumns = 4;
}  // namespace

LogText makeEmptyLogText(const RuleSet& rules) {
    LogText text(LOG_HEADER_LENGTH - logSignature.size(), fill);
    text += rules.code;
    return text;
}

int bandModeIndex(char code, const RuleSet& rules) { return rules.indexOf(code); }

ScreenPos bandModePosition(int index, const RuleSet& rules) {
    int modes = rules.modeCount();
    return {firstMarker.row + modeRows * (index % modes), firstMarker.col + bandColumns * (index / modes)};
}

int bandModeIndexAt(ScreenPos pos, const RuleSet& rules) {
    int modes = rules.modeCount();
    int bands = static_cast<int>(rules.bands.size());
    int row = pos.row - firstMarker.row, col = pos.col - firstMarker.col;
    if (row < 0 || row % modeRows != 0 || row / modeRows >= modes) return -1;
    if (col < 0 || col % bandColumns != 0 || col / bandColumns >= bands) return -1;
    return col / bandColumns * modes + row / modeRows;
}

bool appendQsoRecord(QsoLog& log, std::string_view call, std::string_view timeOfDay, std::uint64_t freeTextSpace,
                     std::string_view detail) {
    if (freeTextSpace < log.logText.size() + log.details.size() + APPEND_MARGIN) return false;
    std::string record(QSO_RECORD_LENGTH, fill);
    record[0] = log.currentBandMode;
    std::string framed = ">" + std::string(call.substr(0, 9)) + "<";
    record.replace(1, framed.size(), framed);
    std::string number = std::to_string(log.qsoTotal + 1);
    if (number.size() > 4) number = number.substr(number.size() - 4);
    record.replace(12, number.size(), number);
    std::string time(timeOfDay);
    time.resize(8, '0');
    record[16] = time[0];
    record[17] = time[1];
    record[18] = time[3];
    record[19] = time[4];
    log.logText += record;
    log.details += detail;
    return true;
}

void countQso(QsoLog& log, const RuleSet& rules) {
    int k = rules.indexOf(log.currentBandMode);
    if (k >= 0) ++log.bandModeCounts[static_cast<std::size_t>(k)];
    recomputeQsoTotal(log);
}

void recomputeQsoTotal(QsoLog& log) {
    int sum = 0;
    for (int c : log.bandModeCounts) sum += c;
    log.qsoTotal = sum;
}

void BandModeLabels::lookup(char code, const RuleSet& rules) {
    int k = rules.indexOf(code);
    if (k < 0) return;
    band = rules.bandOf(k).label;
    mode = rules.modeOf(k).label;
}

std::string_view bandNameOf(int index, const RuleSet& rules) { return rules.bandOf(index).name; }
std::string_view modeNameOf(int index, const RuleSet& rules) { return rules.modeOf(index).name; }

std::size_t recordCount(const LogText& text) {
    return text.size() < LOG_HEADER_LENGTH ? 0 : (text.size() - LOG_HEADER_LENGTH) / QSO_RECORD_LENGTH;
}

char charAt(const LogText& text, std::size_t pos) {
    return pos >= 1 && pos <= text.size() ? text[pos - 1] : '\0';
}

std::string_view slice(const LogText& text, std::size_t pos, std::size_t len) {
    if (pos < 1 || pos > text.size()) return {};
    return std::string_view(text).substr(pos - 1, len);
}

char recordCode(const LogText& text, std::size_t p) { return charAt(text, p); }

std::string recordCall(const LogText& text, std::size_t p) {
    std::string_view field = slice(text, p + 2, 10);
    std::size_t end = field.find('<');
    if (end == std::string_view::npos) return {};  // no "<": no call
    return std::string(field.substr(0, end));
}

int recordNumber(const LogText& text, std::size_t p) { return leadingNumber(slice(text, p + 12, 4)); }

std::string recordHour(const LogText& text, std::size_t p) { return std::string(slice(text, p + 16, 2)); }

std::string recordMinute(const LogText& text, std::size_t p) { return std::string(slice(text, p + 18, 2)); }

std::size_t findCall(const LogText& text, std::string_view call, std::size_t start) {
    if (start < 1) start = 1;
    if (start > text.size()) return 0;
    std::string needle = ">" + std::string(call) + "<";
    std::size_t at = text.find(needle, start - 1);
    return at == std::string::npos ? 0 : at + 1;
}

int leadingNumber(std::string_view field) {
    constexpr int largest = std::numeric_limits<int>::max();
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        int digit = c - '0';
        value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
    }
    return value;
}

}  // namespace qx0z
