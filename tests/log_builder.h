// Small builders of log texts for the tests of the log options.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "log/log_header.h"
#include "log/log_text.h"

namespace qx0z::test {

// Appends one QSO of `code` at "HHMM" the way the LOG screen does, counters included.
inline void addQso(QsoLog& log, char code, std::string_view call, std::string_view hhmm) {
    log.currentBandMode = code;
    std::string time = std::string(hhmm.substr(0, 2)) + ":" + std::string(hhmm.substr(2, 2)) + ":00";
    appendQsoRecord(log, call, time, ~std::uint64_t{0});
    countQso(log);
}

// A log of one QSO per time, calls W1 W2 ..., all on 20 m CW.
inline QsoLog logAt(const std::vector<std::string>& times) {
    QsoLog log;
    log.logText = makeEmptyLogText();
    for (std::size_t i = 0; i < times.size(); ++i) addQso(log, 'H', "W" + std::to_string(i + 1), times[i]);
    return log;
}

// A call of its own for every number that the LOG screen's format check takes: K, a
// digit, three letters.
inline std::string callNumbered(int i) {
    std::string call = "K" + std::to_string(i % 10);
    for (int n = i / 10, k = 0; k < 3; ++k, n /= 26) call += static_cast<char>('A' + n % 26);
    return call;
}

// As logAt, with calls that the format check takes.
inline QsoLog wellFormedLogAt(const std::vector<std::string>& times) {
    QsoLog log;
    log.logText = makeEmptyLogText();
    for (std::size_t i = 0; i < times.size(); ++i) addQso(log, 'H', callNumbered(static_cast<int>(i) + 1), times[i]);
    return log;
}

// Five QSOs on five band/modes, 10:01 to 10:05, calls of every length up to nine.
inline QsoLog fiveQsos() {
    QsoLog log;
    log.logText = makeEmptyLogText();
    addQso(log, 'A', "K1A", "1001");
    addQso(log, 'B', "K2BB", "1002");
    addQso(log, 'H', "K3CCC", "1003");
    addQso(log, 'O', "KA4DDDDDD", "1004");
    addQso(log, 'P', "W5E", "1005");
    return log;
}

// The text of `log` as a save writes it: the header filled from `params` and the counters.
inline LogText savedText(QsoLog log, const StationParameters& params) {
    buildLogHeader(log.logText, params, log.bandModeCounts);
    return log.logText;
}

// `count` QSOs at the same time.
inline std::vector<std::string> repeated(std::string_view hhmm, int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count), std::string(hhmm));
}

// `a` followed by `b`.
inline std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace qx0z::test
