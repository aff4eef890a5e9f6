// The removal of a record: calls and times shift forward, numbers stay in place.
#include "log/remove_record.h"

#include <algorithm>

namespace qx0z {

namespace {
constexpr std::size_t codeAndCallLength = 12;  // record characters 1..12
constexpr std::size_t timeOffset = 16;         // record characters 17..20
constexpr std::size_t timeLength = 4;
}  // namespace

bool removeQsoRecord(LogText& text, std::size_t p) {
    if (p < firstRecord || p + QSO_RECORD_LENGTH - 1 > text.size()) return false;
    for (; p + 2 * QSO_RECORD_LENGTH - 1 <= text.size(); p += QSO_RECORD_LENGTH) {
        auto record = text.begin() + static_cast<std::ptrdiff_t>(p - 1);
        auto next = record + QSO_RECORD_LENGTH;
        std::copy_n(next, codeAndCallLength, record);
        std::copy_n(next + timeOffset, timeLength, record + timeOffset);
    }
    text.resize(text.size() - QSO_RECORD_LENGTH);
    return true;
}

void uncountQso(QsoLog& log, char code, const RuleSet& rules) {
    int k = rules.indexOf(code);
    if (k >= 0) {
        int& count = log.bandModeCounts[static_cast<std::size_t>(k)];
        if (--count < 0) count = 0;
    }
    recomputeQsoTotal(log);
}

bool removeQsoAt(QsoLog& log, std::size_t p, const RuleSet& rules) {
    char code = recordCode(log.logText, p);
    if (!removeQsoRecord(log.logText, p)) return false;
    std::size_t at = (p - firstRecord) / QSO_RECORD_LENGTH * rules.detailLength;
    if (at < log.details.size()) log.details.erase(at, rules.detailLength);
    uncountQso(log, code, rules);
    return true;
}

}  // namespace qx0z
