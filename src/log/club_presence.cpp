// Writing and checking a station's presence record.
#include "log/club_presence.h"

#include <charconv>
#include <vector>

#include "log/club_message.h"
#include "log/club_run.h"
#include "log/log_header.h"
#include "log/log_text.h"

namespace qx0z {

namespace {

// The record's first word, so that a later form of it is told apart.
constexpr std::string_view versionWord = "1";
constexpr int maxQsos = 99999;
// The fields before the parameters' header: version, station, run, band/mode, screen,
// QSOs, clock.
constexpr std::size_t wordCount = 7;

std::optional<std::int64_t> parseNumber(std::string_view text, std::int64_t most) {
    if (text.empty() || text.size() > 15 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > most) return std::nullopt;
    return value;
}

// The station parameters as the panel names them; one table, compared field by field.
struct ParameterField {
    const char* name;
    bool (*same)(const StationParameters&, const StationParameters&);
};
constexpr ParameterField parameterFields[] = {
    {"CALL", [](const StationParameters& a, const StationParameters& b) { return a.ownCall == b.ownCall; }},
    {"YEAR", [](const StationParameters& a, const StationParameters& b) { return a.contestYear == b.contestYear; }},
    {"CATEGORY", [](const StationParameters& a, const StationParameters& b) { return a.category == b.category; }},
    {"POWER", [](const StationParameters& a, const StationParameters& b) { return a.powerClass == b.powerClass; }},
    {"BONUS", [](const StationParameters& a, const StationParameters& b) { return a.bonusClaims == b.bonusClaims; }},
    {"CLASS", [](const StationParameters& a, const StationParameters& b) { return a.transmitters == b.transmitters; }},
    {"SECTION", [](const StationParameters& a, const StationParameters& b) { return a.section == b.section; }},
};

}  // namespace

const std::vector<std::string_view> parameterFieldNames = [] {
    std::vector<std::string_view> names;
    for (const ParameterField& f : parameterFields) names.emplace_back(f.name);
    return names;
}();

std::vector<std::string> parameterFieldsDiffering(const StationParameters& a, const StationParameters& b) {
    std::vector<std::string> fields;
    for (const ParameterField& f : parameterFields)
        if (!f.same(a, b)) fields.emplace_back(f.name);
    return fields;
}

std::string presenceKey(std::string_view station) { return std::string(station); }

std::string encodePresence(const PresenceRecord& r) {
    LogText header = makeEmptyLogText();
    buildLogHeader(header, r.parameters, BandModeCounts{});
    std::string out(versionWord);
    out += " " + r.station + " " + runIdText(r.run) + " " + std::string(1, r.code == 0 ? '-' : r.code) + " " +
           (r.onLogScreen ? "L" : "-") + " " + std::to_string(r.qsos) + " " + std::to_string(r.clockMs) + " ";
    out.append(header, 0, LOG_HEADER_LENGTH);
    return out;
}

std::optional<PresenceRecord> decodePresence(std::string_view key, std::string_view value) {
    std::vector<std::string_view> w;
    while (w.size() < wordCount) {
        std::size_t blank = value.find(' ');
        if (blank == std::string_view::npos) return std::nullopt;
        w.push_back(value.substr(0, blank));
        value.remove_prefix(blank + 1);
    }
    if (w[0] != versionWord || !isStationName(w[1]) || w[1] != key) return std::nullopt;
    PresenceRecord r;
    r.station = std::string(w[1]);
    std::optional<std::uint64_t> run = parseRunId(w[2]);
    if (!run || *run == 0) return std::nullopt;
    r.run = *run;
    if (w[3].size() != 1 || (w[3][0] != '-' && (w[3][0] < 'A' || w[3][0] > 'P'))) return std::nullopt;
    r.code = w[3][0] == '-' ? 0 : w[3][0];
    if (w[4] != "L" && w[4] != "-") return std::nullopt;
    r.onLogScreen = w[4] == "L";
    std::optional<std::int64_t> qsos = parseNumber(w[5], maxQsos);
    std::optional<std::int64_t> clock = parseNumber(w[6], 999'999'999'999'999);
    if (!qsos || !clock) return std::nullopt;
    r.qsos = static_cast<int>(*qsos);
    r.clockMs = *clock;
    if (value.size() != LOG_HEADER_LENGTH) return std::nullopt;
    std::optional<LogHeaderValues> header = parseLogHeader(value, StationParameters{}.powerMultiplier);
    if (!header) return std::nullopt;
    r.parameters = header->stationParameters;
    return r;
}

}  // namespace qx0z
