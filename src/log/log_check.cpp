// The checks of a loaded log, one pass over its records.
#include "log/log_check.h"

#include <optional>
#include <unordered_map>

#include "log/call_sign_rule.h"
#include "log/qso_details.h"
#include "platform/cp437.h"

namespace qx0z {

namespace {

constexpr char fill = 'x';
constexpr std::size_t callWidth = 9;
constexpr std::size_t numberWidth = 4;
constexpr int numberModulus = 10000;  // the QSO numbered 10000 is stored as 0000
constexpr int minutesPerDay = 24 * 60;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isCallCharacter(char c) { return (c >= 'A' && c <= 'Z') || isDigit(c) || c == '/'; }

std::string bandModeName(int k, const RuleSet& rules) {
    return std::string(bandNameOf(k, rules)) + " " + std::string(modeNameOf(k, rules));
}

std::string quoted(std::string_view cp437) { return "\"" + cp437ToUtf8(cp437) + "\""; }

// The call between ">" and "<" in the 11 characters from position 2 of the record, the
// rest "x"; nothing when the field has another shape.
std::optional<std::string_view> callOf(std::string_view record) {
    std::string_view field = record.substr(1, callWidth + 2);
    if (field[0] != '>') return std::nullopt;
    std::size_t close = field.find('<');
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    std::string_view call = field.substr(1, close - 1);
    for (char c : call)
        if (!isCallCharacter(c)) return std::nullopt;
    for (char c : field.substr(close + 1))
        if (c != fill) return std::nullopt;
    return call;
}

// The digits of the number field, then "x"; nothing for any other shape.
std::optional<int> numberOf(std::string_view record) {
    std::string_view field = record.substr(12, numberWidth);
    std::size_t digits = 0;
    while (digits < field.size() && isDigit(field[digits])) ++digits;
    if (digits == 0) return std::nullopt;
    for (char c : field.substr(digits))
        if (c != fill) return std::nullopt;
    return leadingNumber(field);
}

// Minutes since midnight of "HHMM"; nothing when it is no time of day.
std::optional<int> minutesOf(std::string_view hhmm) {
    for (char c : hhmm)
        if (!isDigit(c)) return std::nullopt;
    int hour = (hhmm[0] - '0') * 10 + (hhmm[1] - '0');
    int minute = (hhmm[2] - '0') * 10 + (hhmm[3] - '0');
    if (hour > 23 || minute > 59) return std::nullopt;
    return hour * 60 + minute;
}

std::string clockText(int minutes) {
    std::string hh = std::to_string(minutes / 60), mm = std::to_string(minutes % 60);
    return (hh.size() < 2 ? "0" : "") + hh + ":" + (mm.size() < 2 ? "0" : "") + mm;
}

std::string durationText(int minutes) {
    if (minutes < 60) return std::to_string(minutes) + " min";
    std::string text = std::to_string(minutes / 60) + " h";
    return minutes % 60 == 0 ? text : text + " " + std::to_string(minutes % 60) + " min";
}

// Why `record` (a whole one, the `qso`-th) is not well formed; empty when it is.
std::string malformation(std::string_view record, std::size_t qso, const RuleSet& rules) {
    if (rules.indexOf(record[0]) < 0)
        return "band/mode code " + quoted(record.substr(0, 1)) + " is not A to " +
               std::string(1, rules.codeOf(rules.bandModeCount() - 1));
    if (!callOf(record)) return "call field " + quoted(record.substr(1, callWidth + 2)) + " is not >CALL< filled with x";
    std::optional<int> number = numberOf(record);
    if (!number) return "number field " + quoted(record.substr(12, numberWidth)) + " is not digits filled with x";
    int expected = static_cast<int>(qso % numberModulus);
    if (*number != expected) return "number field reads " + std::to_string(*number) + ", not " + std::to_string(expected);
    if (!minutesOf(record.substr(16, 4))) return "time " + quoted(record.substr(16, 4)) + " is not a time of day";
    return {};
}

// The detail record of a QSO: its form, and the exchange as the LOG screen would take it.
void checkDetail(std::vector<LogFinding>& findings, std::size_t qso, std::string_view call, std::string_view detail,
                 const RuleSet& rules) {
    if (std::string why = detailMalformation(detail); !why.empty()) {
        findings.push_back({qso, "detail not well formed: " + why + ": " + cp437ToUtf8(detail)});
        return;
    }
    QsoDetail d = readDetail(detail);
    Exchange exchange;
    ExchangeVerdict verdict = readExchange(d.qsoClass + " " + d.section, rules, exchange);
    if (verdict != ExchangeVerdict::accepted)
        findings.push_back({qso, cp437ToUtf8(call) + " " + d.qsoClass + " " + d.section + ": " +
                                     std::string(refusalText(verdict))});
}

}  // namespace

std::vector<LogFinding> checkLog(const LogText& text, const LogHeaderValues& header, const RuleSet& rules,
                                 std::string_view details) {
    std::vector<LogFinding> findings;
    std::size_t records = recordCount(text);
    BandModeCounts counted{};
    std::unordered_map<std::string, std::size_t> firstOnBandMode;  // code + call -> QSO
    std::optional<int> previousTime;
    std::size_t previousQso = 0;

    for (std::size_t qso = 1; qso <= records; ++qso) {
        std::string_view record = std::string_view(text).substr(LOG_HEADER_LENGTH + (qso - 1) * QSO_RECORD_LENGTH,
                                                                QSO_RECORD_LENGTH);
        int code = rules.indexOf(record[0]);
        if (code >= 0) ++counted[static_cast<std::size_t>(code)];
        if (std::string why = malformation(record, qso, rules); !why.empty()) {
            findings.push_back({qso, "record not well formed: " + why + ": " + cp437ToUtf8(record)});
            continue;
        }
        std::string_view call = *callOf(record);
        CallVerdict verdict = callFormatVerdict(call, header.stationParameters.ownCall, rules);
        if (verdict != CallVerdict::accepted)
            findings.push_back({qso, cp437ToUtf8(call) + ": " + std::string(refusalText(verdict))});
        if (rules.detailLength > 0) {
            std::size_t at = std::min(details.size(), (qso - 1) * rules.detailLength);
            checkDetail(findings, qso, call, details.substr(at, rules.detailLength), rules);
        }
        auto [first, isNew] = firstOnBandMode.try_emplace(std::string(record.substr(0, 1)) + std::string(call), qso);
        if (!isNew)
            findings.push_back({qso, cp437ToUtf8(call) + ": dupe of QSO " + std::to_string(first->second) + " on " +
                                         bandModeName(code, rules)});
        int time = *minutesOf(record.substr(16, 4));
        if (previousTime) {
            int back = (*previousTime - time + minutesPerDay) % minutesPerDay;
            if (back > toleratedMinutesBack && back < minutesPerHalfDay)
                findings.push_back({qso, "time " + clockText(time) + " is " + durationText(back) + " before QSO " +
                                             std::to_string(previousQso) + " (" + clockText(*previousTime) + ")"});
        }
        previousTime = time;
        previousQso = qso;
    }

    for (int k = 0; k < rules.bandModeCount(); ++k) {
        int says = header.bandModeCounts[static_cast<std::size_t>(k)], holds = counted[static_cast<std::size_t>(k)];
        if (says != holds)
            findings.push_back({0, "the " + bandModeName(k, rules) + " counter says " + std::to_string(says) +
                                       ", the log holds " + std::to_string(holds)});
    }
    return findings;
}

std::string findingLine(const LogFinding& finding) {
    return (finding.qso == 0 ? std::string("header") : "QSO " + std::to_string(finding.qso)) + ": " + finding.text;
}

}  // namespace qx0z
