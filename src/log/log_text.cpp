// Building, appending and reading QSO records.
#include "log/log_text.h"

#include <algorithm>
#include <limits>

namespace qx0z {

namespace {
constexpr char fill = 'x';
constexpr std::string_view bandLabels[8] = {"160", "80 ", "40 ", "20 ", "17 ", "15 ", "12 ", "10 "};
constexpr std::string_view bandNames[8] = {"160m", "80m", "40m", "20m", "17m", "15m", "12m", "10m"};
}  // namespace

LogText makeEmptyLogText() {
    LogText text(LOG_HEADER_LENGTH - logSignature.size(), fill);
    text += logSignature;
    return text;
}

int bandModeIndex(char code) { return code >= 'A' && code <= 'P' ? code - 'A' : -1; }

ScreenPos bandModePosition(int index) { return {index % 2 == 0 ? 8 : 10, 7 + 4 * (index / 2)}; }

int bandModeIndexAt(ScreenPos pos) {
    if (pos.row != 8 && pos.row != 10) return -1;
    if (pos.col < 7 || pos.col > 35 || (pos.col - 7) % 4 != 0) return -1;
    return (pos.col - 7) / 4 * 2 + (pos.row == 10 ? 1 : 0);
}

bool appendQsoRecord(QsoLog& log, std::string_view call, std::string_view timeOfDay, std::uint64_t freeTextSpace) {
    if (freeTextSpace < log.logText.size() + APPEND_MARGIN) return false;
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
    return true;
}

void countQso(QsoLog& log) {
    int k = bandModeIndex(log.currentBandMode);
    if (k >= 0) ++log.bandModeCounts[k];
    recomputeQsoTotal(log);
}

void recomputeQsoTotal(QsoLog& log) {
    int sum = 0;
    for (int c : log.bandModeCounts) sum += c;
    log.qsoTotal = sum;
}

void BandModeLabels::lookup(char code) {
    int k = bandModeIndex(code);
    if (k < 0) return;
    band = bandLabels[k / 2];
    mode = k % 2 == 0 ? "SSB" : "CW ";
}

std::string_view bandNameOf(int index) { return bandNames[index / 2]; }
std::string_view modeNameOf(int index) { return index % 2 == 0 ? "SSB" : "CW"; }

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
