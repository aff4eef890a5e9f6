// Building and parsing the log header.
#include "log/log_header.h"

#include <cassert>
#include <string>

#include "log/log_file.h"

namespace qx0z {

namespace {

constexpr char fill = 'x';
constexpr std::size_t signaturePosition = LOG_HEADER_LENGTH - 3;  // 197

// Where each field of the header lives (1-based position, width).
struct Field {
    std::size_t pos;
    std::size_t width;
};
constexpr Field ownCallField{1, 9};
constexpr Field contestYearField{10, 4};
constexpr Field timeZoneField{14, 3};
constexpr Field categoryField{17, 1};
constexpr Field powerClassField{18, 6};
constexpr Field bonusTotalField{24, 4};
constexpr Field bonusClaimField(int k) { return {28 + 3 * static_cast<std::size_t>(k), 3}; }
constexpr Field counterField(int k) { return {101 + 4 * static_cast<std::size_t>(k), 4}; }

// The first `width` characters of `value` + fill.
void putText(LogText& text, Field f, std::string_view value) {
    std::string field(value.substr(0, f.width));
    field.resize(f.width, fill);
    text.replace(f.pos - 1, f.width, field);
}

// Shortest decimal digits, cut to the width (12345 in four places is 1234); below 1 the
// field is fill only, so a 0 is never written as a digit.
void putNumber(LogText& text, Field f, int value) { putText(text, f, value < 1 ? "" : std::to_string(value)); }

std::string_view fieldOf(std::string_view line, Field f) {
    if (f.pos > line.size()) return {};
    return line.substr(f.pos - 1, f.width);
}

bool isFill(std::string_view field) { return field.empty() || field[0] == fill; }

int numberOf(std::string_view line, Field f) {
    std::string_view field = fieldOf(line, f);
    return isFill(field) ? 0 : leadingNumber(field);
}

std::string textOr(std::string_view line, Field f, std::string_view otherwise) {
    std::string_view field = fieldOf(line, f);
    return isFill(field) ? std::string(otherwise) : std::string(field);
}

}  // namespace

void buildLogHeader(LogText& text, const StationParameters& params, const BandModeCounts& counts) {
    assert(text.size() >= LOG_HEADER_LENGTH);
    putText(text, ownCallField, params.ownCall);
    putText(text, contestYearField, params.contestYear);
    putText(text, timeZoneField, params.timeZone);
    putText(text, categoryField, params.category);
    putText(text, powerClassField, params.powerClass);
    putNumber(text, bonusTotalField, params.bonusTotal);
    for (int k = 0; k < bonusClaimCount; ++k) putNumber(text, bonusClaimField(k), params.bonusClaims[k]);
    for (int k = 0; k < bandModeCount; ++k) putNumber(text, counterField(k), counts[k]);
}

std::optional<LogHeaderValues> parseLogHeader(std::string_view line, int previousPowerMultiplier) {
    if (line.size() < LOG_HEADER_LENGTH || line.substr(signaturePosition - 1, logSignature.size()) != logSignature)
        return std::nullopt;

    LogHeaderValues values;
    StationParameters& params = values.stationParameters;
    // The call drops every fill character, so "N0CALLxxx" reads N0CALL; a fill in the
    // first place means no call at all.
    if (!isFill(fieldOf(line, ownCallField)))
        for (char c : fieldOf(line, ownCallField))
            if (c != fill) params.ownCall += c;
    params.contestYear = textOr(line, contestYearField, "");
    params.timeZone = textOr(line, timeZoneField, "CDT");
    params.category = textOr(line, categoryField, "B");
    params.powerClass = textOr(line, powerClassField, "5W-BAT");
    params.powerMultiplier = previousPowerMultiplier;
    derivePowerMultiplier(params);
    params.bonusTotal = numberOf(line, bonusTotalField);
    for (int k = 0; k < bonusClaimCount; ++k) params.bonusClaims[k] = numberOf(line, bonusClaimField(k));
    for (int k = 0; k < bandModeCount; ++k) values.bandModeCounts[k] = numberOf(line, counterField(k));
    return values;
}

LogFileRead readLogFileBytes(std::string_view bytes, std::size_t room, int previousPowerMultiplier) {
    using Problem = LogFileRead::Problem;
    std::optional<std::string_view> line = logFileLine(bytes);
    if (!line) return {Problem::nothingToRead, {}, {}};
    if (line->size() > room) return {Problem::tooBig, {}, {}};
    std::optional<LogHeaderValues> header = parseLogHeader(*line, previousPowerMultiplier);
    if (!header || !holdsWholeRecords(*line)) return {Problem::notALog, {}, {}};
    return {Problem::none, *line, *header};
}

QsoLog logFromLoadedLine(LogText line, const BandModeCounts& counts) {
    QsoLog log;
    log.logText = std::move(line);
    log.bandModeCounts = counts;
    log.currentBandMode = 'E';
    log.bandModeMarker = bandModePosition(bandModeIndex('E'));
    recomputeQsoTotal(log);
    return log;
}

}  // namespace qx0z
