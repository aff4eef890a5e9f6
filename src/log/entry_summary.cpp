// The figures of the entry form, and their two written forms.
#include "log/entry_summary.h"

#include <algorithm>
#include <cstdio>

#include "log/json_text.h"
#include "platform/cp437.h"

namespace qx0z {

namespace {

// A text of the log as the reader sees it; "(not set)" when the log holds none.
std::string shown(const std::string& cp437) { return cp437.empty() ? "(not set)" : cp437ToUtf8(cp437); }

std::string padded(std::string_view label, std::size_t width) {
    std::string s(label);
    if (s.size() < width) s.resize(width, ' ');
    return s;
}

std::string rightAligned(long long value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%*lld", width, value);
    return buffer;
}

long long& qsosOfKind(EntrySummary& s, ModeKind kind) {
    switch (kind) {
    case ModeKind::phone: return s.phoneQsos;
    case ModeKind::cw: return s.cwQsos;
    case ModeKind::digital: return s.digitalQsos;
    }
    return s.phoneQsos;
}

long long qsosOfKind(const EntrySummary& s, ModeKind kind) {
    switch (kind) {
    case ModeKind::phone: return s.phoneQsos;
    case ModeKind::cw: return s.cwQsos;
    case ModeKind::digital: return s.digitalQsos;
    }
    return 0;
}

// The JSON member of a kind's total.
std::string_view jsonKeyOf(ModeKind kind) {
    switch (kind) {
    case ModeKind::phone: return "phoneQsos";
    case ModeKind::cw: return "cwQsos";
    case ModeKind::digital: return "digitalQsos";
    }
    return {};
}

// The QSOs of mode `m` on every band.
long long qsosOfMode(const EntrySummary& s, int m) {
    long long qsos = 0;
    for (int k = m; k < s.rules->bandModeCount(); k += s.rules->modeCount())
        qsos += s.bandModeCounts[static_cast<std::size_t>(k)];
    return qsos;
}

}  // namespace

EntrySummary entrySummary(const BandModeCounts& counts, const StationParameters& params, const RuleSet& rules) {
    EntrySummary s;
    s.rules = &rules;
    s.ownCall = params.ownCall;
    s.contestYear = params.contestYear;
    s.category = params.category;
    s.powerClass = params.powerClass;
    s.section = params.section;
    s.transmitters = params.transmitters;
    s.powerMultiplier = params.powerMultiplier;
    s.bandModeCounts = counts;
    long long points = 0;
    for (int k = 0; k < rules.bandModeCount(); ++k) {
        const Mode& mode = rules.modeOf(k);
        qsosOfKind(s, mode.kind) += counts[static_cast<std::size_t>(k)];
        points += static_cast<long long>(mode.points) * counts[static_cast<std::size_t>(k)];
    }
    s.qsoPoints = s.powerMultiplier * points;
    s.bonusClaims = params.bonusClaims;
    for (int k = 0; k < rules.bonusClaimCount(); ++k) s.bonusPoints += s.bonusClaims[static_cast<std::size_t>(k)];
    s.claimedScore = s.qsoPoints + s.bonusPoints;
    return s;
}

std::string entrySummaryText(const EntrySummary& s) {
    const RuleSet& rules = *s.rules;
    constexpr std::size_t labelWidth = 16;
    std::size_t modeWidth = std::string_view("QSOs       ").size();
    for (const Mode& mode : rules.modes) modeWidth = std::max(modeWidth, mode.summaryLabel.size());
    std::string out;
    out += padded("Station", labelWidth) + shown(s.ownCall) + " " + shown(s.contestYear) + "\n";
    if (rules.exchange) {
        out += padded("Class", labelWidth) + std::to_string(s.transmitters) + shown(s.category) + "\n";
        out += padded("Section", labelWidth) + shown(s.section) + "\n";
    } else {
        out += padded("Category", labelWidth) + shown(s.category) + "\n";
    }
    out += padded("Power class", labelWidth) + shown(s.powerClass) + ", multiplier " +
           std::to_string(s.powerMultiplier) + "\n\n";

    out += padded("QSOs", modeWidth);
    for (const Band& band : rules.bands) out += std::string(5 - band.name.size(), ' ') + std::string(band.name);
    out += "  total\n";
    const int modes = rules.modeCount();
    for (int m = 0; m < modes; ++m) {
        out += padded(rules.modes[static_cast<std::size_t>(m)].summaryLabel, modeWidth);
        for (int k = m; k < rules.bandModeCount(); k += modes)
            out += rightAligned(s.bandModeCounts[static_cast<std::size_t>(k)], 5);
        out += rightAligned(qsosOfMode(s, m), 7) + "\n";
    }
    out += "\n";

    // "5 × (2 SSB + 2 × 0 CW) = 10": each mode's QSOs with its points.
    std::string points;
    for (int m = 0; m < modes; ++m) {
        const Mode& mode = rules.modes[static_cast<std::size_t>(m)];
        if (m > 0) points += " + ";
        if (mode.points != 1) points += std::to_string(mode.points) + " × ";
        points += std::to_string(qsosOfMode(s, m)) + " " + std::string(mode.name);
    }
    out += padded("QSO points", labelWidth) + std::to_string(s.powerMultiplier) + " × (" + points +
           ") = " + std::to_string(s.qsoPoints) + "\n";
    if (s.bonusPoints == 0) {
        out += padded("Bonus points", labelWidth) + "0, none claimed\n";
    } else {
        out += "Bonus points\n";
        for (int k = 0; k < rules.bonusClaimCount(); ++k) {
            int claimed = s.bonusClaims[static_cast<std::size_t>(k)];
            if (claimed == 0) continue;
            const BonusClaimRule& claim = rules.bonusClaims[static_cast<std::size_t>(k)];
            out += "  " + padded(claim.label, labelWidth) + rightAligned(claimed, 5);
            if (claim.counted())
                out += "  (" + std::to_string(claimed / claim.pointsEach) + " " + std::string(claim.units) + ")";
            out += "\n";
        }
        out += "  " + padded("total", labelWidth) + rightAligned(s.bonusPoints, 5) + "\n";
    }
    out += padded("Claimed score", labelWidth) + std::to_string(s.claimedScore) + "\n";
    return out;
}

std::string entrySummaryJson(const EntrySummary& s) {
    const RuleSet& rules = *s.rules;
    std::string out = "{\n";
    auto member = [&out](std::string_view name, const std::string& value) {
        out += "  \"" + std::string(name) + "\": " + value + ",\n";
    };
    member("call", jsonString(cp437ToUtf8(s.ownCall)));
    member("year", jsonString(cp437ToUtf8(s.contestYear)));
    if (rules.exchange) {
        member("class", jsonString(std::to_string(s.transmitters) + cp437ToUtf8(s.category)));
        member("section", jsonString(cp437ToUtf8(s.section)));
    } else {
        member("category", jsonString(cp437ToUtf8(s.category)));
    }
    member("powerClass", jsonString(cp437ToUtf8(s.powerClass)));
    // The class's text keeps the screen's filler dots; the watts are for a program.
    int watts = powerWattsOf(s.powerClass, rules);
    member("powerWatts", watts > 0 ? std::to_string(watts) : "null");
    member("powerMultiplier", std::to_string(s.powerMultiplier));
    std::string qsos = "[\n";
    const int count = rules.bandModeCount();
    for (int k = 0; k < count; ++k) {
        qsos += "    {\"band\": " + jsonString(bandNameOf(k, rules)) +
                ", \"mode\": " + jsonString(modeNameOf(k, rules)) +
                ", \"qsos\": " + std::to_string(s.bandModeCounts[static_cast<std::size_t>(k)]) + "}" +
                (k + 1 < count ? ",\n" : "\n");
    }
    member("bandModes", qsos + "  ]");
    for (const Mode& mode : rules.modes) member(jsonKeyOf(mode.kind), std::to_string(qsosOfKind(s, mode.kind)));
    member("qsoPoints", std::to_string(s.qsoPoints));
    std::string bonuses = "[";
    const char* separator = "\n";
    for (int k = 0; k < rules.bonusClaimCount(); ++k) {
        int claimed = s.bonusClaims[static_cast<std::size_t>(k)];
        if (claimed == 0) continue;
        bonuses += separator;
        bonuses += "    {\"claim\": " + jsonString(rules.bonusClaims[static_cast<std::size_t>(k)].label) +
                   ", \"points\": " + std::to_string(claimed) + "}";
        separator = ",\n";
    }
    member("bonuses", bonuses + (bonuses.size() > 1 ? "\n  ]" : "]"));
    member("bonusPoints", std::to_string(s.bonusPoints));
    out += "  \"claimedScore\": " + std::to_string(s.claimedScore) + "\n}\n";
    return out;
}

}  // namespace qx0z
