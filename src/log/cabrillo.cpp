// Writing the Cabrillo entry.
#include "log/cabrillo.h"

#include <algorithm>

namespace qx0z {

namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr std::size_t frequencyWidth = 5, callWidth = 13, classWidth = 3, sectionWidth = 3;

std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.resize(width, ' ');
    return out;
}

std::string rightAligned(std::string_view text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

// Below 30 MHz the frequency in kHz when the radio gave it, else the band as Cabrillo
// names it (1800, 50, 144).
std::string frequencyOf(const Band& band, const QsoDetail& detail) {
    if (band.cabrilloKhz && detail.kilohertz) return std::to_string(*detail.kilohertz);
    return std::string(band.cabrilloBand);
}

// "2025-06-28" of "20250628"; a date of another shape as it is.
std::string dateOf(std::string_view yyyymmdd) {
    if (yyyymmdd.size() != 8) return std::string(yyyymmdd);
    return std::string(yyyymmdd.substr(0, 4)) + "-" + std::string(yyyymmdd.substr(4, 2)) + "-" +
           std::string(yyyymmdd.substr(6, 2));
}

std::string exchangeOf(std::string_view qsoClass, std::string_view section) {
    return padded(qsoClass, classWidth) + " " + padded(section, sectionWidth);
}

std::string trimmedRight(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The power class's Cabrillo category; nothing for a class the rule set has not.
std::string_view powerCategory(const RuleSet& rules, const std::string& powerClass) {
    for (const PowerClass& p : rules.powerClasses)
        if (p.label == powerClass) return p.cabrillo;
    return {};
}

}  // namespace

std::vector<CabrilloQso> cabrilloQsos(const LogText& text, std::string_view details, const RuleSet& rules) {
    std::vector<CabrilloQso> qsos;
    std::size_t n = recordCount(text);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t p = firstRecord + i * QSO_RECORD_LENGTH;
        std::size_t at = i * rules.detailLength;
        std::string_view detail = at < details.size() ? details.substr(at, rules.detailLength) : std::string_view();
        qsos.push_back({recordCode(text, p), recordCall(text, p), recordHour(text, p) + recordMinute(text, p),
                        readDetail(detail)});
    }
    return qsos;
}

std::string cabrilloLog(const RuleSet& rules, const StationParameters& station, const std::vector<CabrilloQso>& qsos,
                        long long claimedScore, std::string_view createdBy) {
    std::string out;
    auto field = [&out](std::string_view name, std::string_view value) {
        out += trimmedRight(std::string(name) + ": " + std::string(value)) + std::string(lineEnd);
    };
    field("START-OF-LOG", "3.0");
    field("CREATED-BY", createdBy);
    field("CONTEST", rules.cabrilloContest);
    field("CALLSIGN", station.ownCall);
    field("LOCATION", station.section);
    field("ARRL-SECTION", station.section);
    field("CATEGORY-POWER", powerCategory(rules, station.powerClass));
    field("CLAIMED-SCORE", std::to_string(claimedScore));
    const std::string sent = exchangeOf(classText(station), station.section);
    for (const CabrilloQso& q : qsos) {
        int k = rules.indexOf(q.code);
        if (k < 0) continue;  // no band/mode of these rules: nothing to say of it
        std::string line = "QSO: " + rightAligned(frequencyOf(rules.bandOf(k), q.detail), frequencyWidth) + " " +
                           std::string(rules.modeOf(k).cabrillo) + " " + dateOf(q.detail.date) + " " + q.hhmm + " " +
                           padded(station.ownCall, callWidth) + " " + sent + " " + padded(q.call, callWidth) + " " +
                           exchangeOf(q.detail.qsoClass, q.detail.section);
        out += trimmedRight(line) + std::string(lineEnd);
    }
    field("END-OF-LOG", "");
    return out;
}

}  // namespace qx0z
