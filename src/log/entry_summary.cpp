// The figures of the entry form, and their two written forms.
#include "log/entry_summary.h"

#include <cstdio>

#include "log/json_text.h"
#include "platform/cp437.h"

namespace qx0z {

const std::array<std::string_view, bonusClaimCount> bonusClaimLabels = {
    "EMERGENCY PWR", "MEDIA PUB",  "PUBLIC PLACE", "INFO BOOTH",  "MESSAGE TO SM",
    "WIAW MESSAGE",  "# MESSAGES", "SATELLITE",    "NATURAL PWR", "PACKET",
};

namespace {

constexpr int pointsPerMessage = 10;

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

}  // namespace

EntrySummary entrySummary(const BandModeCounts& counts, const StationParameters& params) {
    EntrySummary s;
    s.ownCall = params.ownCall;
    s.contestYear = params.contestYear;
    s.category = params.category;
    s.powerClass = params.powerClass;
    s.powerMultiplier = params.powerMultiplier;
    s.bandModeCounts = counts;
    for (int k = 0; k < bandModeCount; ++k) (k % 2 == 0 ? s.phoneQsos : s.cwQsos) += counts[k];
    s.qsoPoints = s.powerMultiplier * s.phoneQsos + s.cwQsos * 2 * s.powerMultiplier;
    s.bonusClaims = params.bonusClaims;
    for (int claim : s.bonusClaims) s.bonusPoints += claim;
    s.claimedScore = s.qsoPoints + s.bonusPoints;
    return s;
}

std::string entrySummaryText(const EntrySummary& s) {
    constexpr std::size_t labelWidth = 16;
    std::string out;
    out += padded("Station", labelWidth) + shown(s.ownCall) + " " + shown(s.contestYear) + "\n";
    out += padded("Category", labelWidth) + shown(s.category) + "\n";
    out += padded("Power class", labelWidth) + shown(s.powerClass) + ", multiplier " +
           std::to_string(s.powerMultiplier) + "\n\n";

    out += "QSOs       ";
    for (int band = 0; band < 8; ++band) {
        std::string_view name = bandNameOf(2 * band);
        out += std::string(5 - name.size(), ' ') + std::string(name);
    }
    out += "  total\n";
    for (int mode = 0; mode < 2; ++mode) {
        out += padded(mode == 0 ? "SSB (phone)" : "CW", 11);
        for (int band = 0; band < 8; ++band) out += rightAligned(s.bandModeCounts[2 * band + mode], 5);
        out += rightAligned(mode == 0 ? s.phoneQsos : s.cwQsos, 7) + "\n";
    }
    out += "\n";

    out += padded("QSO points", labelWidth) + std::to_string(s.powerMultiplier) + " × (" + std::to_string(s.phoneQsos) +
           " SSB + 2 × " + std::to_string(s.cwQsos) + " CW) = " + std::to_string(s.qsoPoints) + "\n";
    if (s.bonusPoints == 0) {
        out += padded("Bonus points", labelWidth) + "0, none claimed\n";
    } else {
        out += "Bonus points\n";
        for (int k = 0; k < bonusClaimCount; ++k) {
            if (s.bonusClaims[k] == 0) continue;
            out += "  " + padded(bonusClaimLabels[k], labelWidth) + rightAligned(s.bonusClaims[k], 5);
            if (k == messageCount)
                out += "  (" + std::to_string(s.bonusClaims[k] / pointsPerMessage) + " messages)";
            out += "\n";
        }
        out += "  " + padded("total", labelWidth) + rightAligned(s.bonusPoints, 5) + "\n";
    }
    out += padded("Claimed score", labelWidth) + std::to_string(s.claimedScore) + "\n";
    return out;
}

std::string entrySummaryJson(const EntrySummary& s) {
    std::string out = "{\n";
    auto member = [&out](std::string_view name, const std::string& value) {
        out += "  \"" + std::string(name) + "\": " + value + ",\n";
    };
    member("call", jsonString(cp437ToUtf8(s.ownCall)));
    member("year", jsonString(cp437ToUtf8(s.contestYear)));
    member("category", jsonString(cp437ToUtf8(s.category)));
    member("powerClass", jsonString(cp437ToUtf8(s.powerClass)));
    // The class's text keeps the screen's filler dots; the watts are for a program.
    int watts = powerWattsOf(s.powerClass);
    member("powerWatts", watts > 0 ? std::to_string(watts) : "null");
    member("powerMultiplier", std::to_string(s.powerMultiplier));
    std::string qsos = "[\n";
    for (int k = 0; k < bandModeCount; ++k) {
        qsos += "    {\"band\": " + jsonString(bandNameOf(k)) + ", \"mode\": " + jsonString(modeNameOf(k)) +
                ", \"qsos\": " + std::to_string(s.bandModeCounts[k]) + "}" + (k + 1 < bandModeCount ? ",\n" : "\n");
    }
    member("bandModes", qsos + "  ]");
    member("phoneQsos", std::to_string(s.phoneQsos));
    member("cwQsos", std::to_string(s.cwQsos));
    member("qsoPoints", std::to_string(s.qsoPoints));
    std::string bonuses = "[";
    const char* separator = "\n";
    for (int k = 0; k < bonusClaimCount; ++k) {
        if (s.bonusClaims[k] == 0) continue;
        bonuses += separator;
        bonuses += "    {\"claim\": " + jsonString(bonusClaimLabels[k]) + ", \"points\": " +
                   std::to_string(s.bonusClaims[k]) + "}";
        separator = ",\n";
    }
    member("bonuses", bonuses + (bonuses.size() > 1 ? "\n  ]" : "]"));
    member("bonusPoints", std::to_string(s.bonusPoints));
    out += "  \"claimedScore\": " + std::to_string(s.claimedScore) + "\n}\n";
    return out;
}

}  // namespace qx0z
