// Building and parsing the log header.
#include "log/log_header.h"

#include <cassert>
#include <string>

#include "log/log_file.h"

namespace qx0z {

namespace {

constexpr char fill = 'x';
constexpr std::size_t signaturePosition = LOG_HEADER_LENGTH - 3;  // 197

using Field = HeaderField;
constexpr std::size_t counterWidth = 4;

Field bonusClaimField(const HeaderLayout& h, int k) {
    return {h.claimsAt + h.claimWidth * static_cast<std::size_t>(k), h.claimWidth};
}
Field counterField(const HeaderLayout& h, int k) {
    return {h.countersAt + counterWidth * static_cast<std::size_t>(k), counterWidth};
}

// The first `width` characters of `value` + fill; nothing for a field the header lacks.
void putText(LogText& text, Field f, std::string_view value) {
    if (f.width == 0) return;
    std::string field(value.substr(0, f.width));
    field.resize(f.width, fill);
    text.replace(f.pos - 1, f.width, field);
}

// Shortest decimal digits, cut to the width (12345 in four places is 1234); below 1 the
// field is fill only, so a 0 is never written as a digit.
void putNumber(LogText& text, Field f, int value) { putText(text, f, value < 1 ? "" : std::to_string(value)); }

std::string_view fieldOf(std::string_view line, Field f) {
    if (f.width == 0 || f.pos > line.size()) return {};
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

std::string_view signatureOf(std::string_view line) {
    if (line.size() < LOG_HEADER_LENGTH) return {};
    return line.substr(signaturePosition - 1, logSignature.size());
}

}  // namespace

void buildLogHeader(LogText& text, const StationParameters& params, const BandModeCounts& counts,
                    const RuleSet& rules) {
    assert(text.size() >= LOG_HEADER_LENGTH);
    const HeaderLayout& h = rules.header;
    putText(text, h.ownCall, params.ownCall);
    putText(text, h.contestYear, params.contestYear);
    putText(text, h.timeZone, params.timeZone);
    putText(text, h.category, params.category);
    putText(text, h.powerClass, params.powerClass);
    putNumber(text, h.bonusTotal, params.bonusTotal);
    for (int k = 0; k < rules.bonusClaimCount(); ++k) {
        int points = params.bonusClaims[static_cast<std::size_t>(k)];
        putNumber(text, bonusClaimField(h, k), h.claimsInUnits ? points / rules.bonusClaims[k].pointsEach : points);
    }
    if (h.transmitters.width > 0) putNumber(text, h.transmitters, params.transmitters);
    putText(text, h.section, params.section);
    for (int k = 0; k < rules.bandModeCount(); ++k)
        putNumber(text, counterField(h, k), counts[static_cast<std::size_t>(k)]);
}

std::optional<LogHeaderValues> parseLogHeader(std::string_view line, int previousPowerMultiplier,
                                              const RuleSet& rules) {
    if (signatureOf(line) != rules.code) return std::nullopt;

    const HeaderLayout& h = rules.header;
    // A field that holds nothing reads as its start-up value.
    const StationParameters startup = startupParameters(rules, 0);
    LogHeaderValues values;
    StationParameters& params = values.stationParameters;
    // The call drops every fill character, so "N0CALLxxx" reads N0CALL; a fill in the
    // first place means no call at all.
    if (!isFill(fieldOf(line, h.ownCall)))
        for (char c : fieldOf(line, h.ownCall))
            if (c != fill) params.ownCall += c;
    params.contestYear = textOr(line, h.contestYear, "");
    params.timeZone = textOr(line, h.timeZone, startup.timeZone);
    params.category = textOr(line, h.category, startup.category);
    params.powerClass = textOr(line, h.powerClass, startup.powerClass);
    params.powerMultiplier = previousPowerMultiplier;
    derivePowerMultiplier(params, rules);
    params.bonusTotal = numberOf(line, h.bonusTotal);
    for (int k = 0; k < rules.bonusClaimCount(); ++k) {
        int stored = numberOf(line, bonusClaimField(h, k));
        params.bonusClaims[static_cast<std::size_t>(k)] =
            h.claimsInUnits ? stored * rules.bonusClaims[static_cast<std::size_t>(k)].pointsEach : stored;
    }
    if (h.transmitters.width > 0) params.transmitters = numberOf(line, h.transmitters);
    if (h.section.width > 0) {
        // Like the call: "CTx" is CT.
        for (char c : fieldOf(line, h.section))
            if (c != fill) params.section += c;
    }
    for (int k = 0; k < rules.bandModeCount(); ++k)
        values.bandModeCounts[static_cast<std::size_t>(k)] = numberOf(line, counterField(h, k));
    return values;
}

const RuleSet* ruleSetOfLogFile(std::string_view bytes) {
    std::optional<std::string_view> line = logFileLine(bytes);
    return line ? ruleSetOfCode(signatureOf(*line)) : nullptr;
}

LogFileRead readLogFileBytes(std::string_view bytes, std::size_t room, int previousPowerMultiplier,
                             const RuleSet& rules) {
    using Problem = LogFileRead::Problem;
    LogFileRead read;
    std::optional<std::string_view> line = logFileLine(bytes);
    if (!line) {
        read.problem = Problem::nothingToRead;
        return read;
    }
    if (const RuleSet* other = ruleSetOfCode(signatureOf(*line)); other != nullptr && other != &rules) {
        read.problem = Problem::otherRules;
        read.otherRules = other;
        return read;
    }
    std::optional<std::string_view> details;
    if (rules.detailLength > 0) details = logFileDetailLine(bytes, line->size());
    if (line->size() + (details ? details->size() : 0) > room) {
        read.problem = Problem::tooBig;
        return read;
    }
    std::optional<LogHeaderValues> header = parseLogHeader(*line, previousPowerMultiplier, rules);
    // Under a rule set with details every record has its detail record, or the file was
    // cut or made by hand.
    bool detailsWhole = rules.detailLength == 0 ||
                        (details && details->size() == (line->size() - LOG_HEADER_LENGTH) / QSO_RECORD_LENGTH *
                                                           rules.detailLength);
    if (!header || !holdsWholeRecords(*line) || !detailsWhole) {
        read.problem = Problem::notALog;
        return read;
    }
    read.line = *line;
    read.header = *header;
    read.details = details.value_or(std::string_view());
    return read;
}

QsoLog logFromLoadedLine(LogText line, const BandModeCounts& counts, const RuleSet& rules, std::string details) {
    QsoLog log;
    log.logText = std::move(line);
    log.bandModeCounts = counts;
    log.details = std::move(details);
    log.currentBandMode = rules.codeOf(rules.startBandMode);
    log.bandModeMarker = bandModePosition(rules.startBandMode, rules);
    recomputeQsoTotal(log);
    return log;
}

}  // namespace qx0z
