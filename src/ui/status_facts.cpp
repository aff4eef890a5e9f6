// The words of row 25 and the panel, from what the parts of the program know.
#include "ui/status_facts.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "log/log_text.h"
#include "log/radio_band_mode.h"
#include "platform/cp437.h"
#include "ui/journal_state.h"
#include "ui/status_line.h"

namespace qx0z {

namespace {

std::string plural(long long n, std::string_view one, std::string_view more) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : more);
}

std::string joined(const std::vector<std::string>& names, std::string_view between) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : std::string(between)) + name;
    return text;
}

std::string padded(std::string text, std::size_t width, bool right = false) {
    if (text.size() < width) text.insert(right ? 0 : text.size(), width - text.size(), ' ');
    return text;
}

// `head` and `tail` on one line of the panel where they fit, else on two.
std::vector<std::string> panelLines(const std::string& head, const std::string& tail) {
    if (head.size() + 1 + tail.size() <= static_cast<std::size_t>(panelTextColumns)) return {head + " " + tail};
    return {head, "  " + tail};
}

// "+2 MIN": a clock's difference in whole minutes.
std::string clockText(int seconds) {
    int minutes = (std::abs(seconds) + 30) / 60;
    return std::string(seconds < 0 ? "-" : "+") + std::to_string(minutes) + " MIN";
}

std::string sinceText(int minutes) {
    if (minutes < 0) return "-";
    if (minutes < 1000) return std::to_string(minutes) + " MIN";
    return std::to_string(minutes / 60) + " H";
}

// Columns of the station table: name, band/mode and the mark of a shared one, QSOs, time
// since the last QSO, alive or gone, and a clock that is off.
constexpr std::size_t nameColumns = 5, bandModeColumns = 6, qsoColumns = 5, sinceColumns = 7;

std::vector<std::string> stationTable(const std::vector<ClubStationStatus>& stations) {
    std::vector<std::string> lines{"", padded("STN", nameColumns) + " " + padded("BAND", bandModeColumns) + " " +
                                           padded("QSOs", qsoColumns, true) + " " + padded("LAST", sinceColumns, true)};
    for (const ClubStationStatus& s : stations) {
        int sharing = 0;
        for (const ClubStationStatus& other : stations)
            if (other.alive && other.bandMode != 0 && other.bandMode == s.bandMode) ++sharing;
        std::string band = s.bandMode != 0 ? bandModeText(s.bandMode) : "-";
        std::string line = padded(s.name, nameColumns) + " " + padded(band, bandModeColumns) +
                           (s.alive && sharing > 1 ? "*" : " ") + padded(std::to_string(s.qsos), qsoColumns, true) +
                           " " + padded(sinceText(s.minutesSinceLastQso), sinceColumns, true) + " " +
                           (s.alive ? "LIVE" : "GONE");
        if (s.clockSeconds && std::abs(*s.clockSeconds) > clockWarningSeconds) line += " " + clockText(*s.clockSeconds);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::string megahertzText(std::int64_t hertz) {
    std::int64_t kilohertz = (hertz < 0 ? 0 : hertz + 500) / 1000;
    std::string fraction = std::to_string(kilohertz % 1000);
    return std::to_string(kilohertz / 1000) + "." + std::string(3 - fraction.size(), '0') + fraction;
}

std::string bandModeText(char code, const RuleSet& rules) {
    int index = bandModeIndex(code, rules);
    if (index < 0) return "";
    std::string_view band = bandNameOf(index, rules);
    return std::string(band.substr(0, band.size() - 1)) + " " + std::string(modeNameOf(index, rules));  // "20m" less its m
}

StatusGroup journalStatus() {
    std::string warning(journalWarning);
    return {"", {{FactName::journalNotWritten, {warning, "JOURNAL NOT WRITTEN", "NO JOURNAL"}, {warning}}}};
}

StatusGroup printedStatus(const std::string& note) { return {"", {{FactName::printedTo, {note}, {note}}}}; }

StatusGroup radioStatus(const RadioReading& reading, const RuleSet& rules) {
    if (reading.state == RadioReading::State::lost)
        return {"", {{FactName::radioLost, {"RIG LOST"}, {"RIG LOST: THE RADIO DOES NOT ANSWER"}}}};
    std::string mhz = megahertzText(reading.hertz);
    const std::string keeps = "THE LOG KEEPS ITS BAND/MODE";
    RadioBandMode mapped = radioBandMode(reading.hertz, reading.mode, rules);
    switch (mapped.refusal) {
    case RadioBandMode::Refusal::notABand: {
        std::string whole = "RIG " + mhz + " MHz: not a band of the log";
        return {"", {{FactName::radioNotFollowed, {whole, "RIG " + mhz + ": not a band"}, {whole, keeps}}}};
    }
    case RadioBandMode::Refusal::notAMode: {
        std::string whole = "RIG " + reading.mode + ": not a mode of the log";
        return {"", {{FactName::radioNotFollowed, {whole, "RIG " + reading.mode + ": not a mode"}, {whole, keeps}}}};
    }
    case RadioBandMode::Refusal::none: break;
    }
    return {"",
            {{FactName::radioTuned,
              {"RIG " + mhz + " MHz " + reading.mode, "RIG " + mhz + " " + reading.mode, mhz + " " + reading.mode},
              {"RIG " + mhz + " MHz " + reading.mode + ", " + bandModeText(mapped.code, rules)}}}};
}

StatusGroup radioNotOpenedStatus(const std::string& reason) {
    std::string whole = "RIG NOT OPENED: " + reason;
    return {"",
            {{FactName::radioNotOpened, {whole, "RIG NOT OPENED", "NO RIG"}, panelLines("RIG NOT OPENED:", reason)}}};
}

StatusGroup clubStatus(const ClubStatus& club) {
    StatusGroup group{club.station, {}};
    auto add = [&](FactName name, std::vector<std::string> forms, std::vector<std::string> lines) {
        group.facts.push_back({name, std::move(forms), std::move(lines)});
    };
    if (club.takenOver)
        add(FactName::clubInUse, {"TAKEN OVER"},
            {"STATION " + club.station + " TAKEN OVER", "  BY ANOTHER LAPTOP",
             "  " + plural(*club.takenOver, "QSO", "QSOs") + " HANDED OVER"});
    else if (club.inUse) add(FactName::clubInUse, {"IN USE"}, {club.station + " ALSO IN USE ON ANOTHER LAPTOP"});
    std::string waiting = std::to_string(club.waiting);
    if (!club.connected) {
        std::vector<std::string> lines{club.station + " OFFLINE, " + plural(club.waiting, "QSO", "QSOs") + " WAITING"};
        if (!club.problem.empty()) lines.push_back("  WHY: " + club.problem);
        add(FactName::clubOffline, {"OFFLINE " + waiting}, std::move(lines));
    } else if (!club.problem.empty() || club.notStored) {
        // A server takes what is published, but no stream stores it.
        if (club.waiting > 0 || club.problem.empty())
            add(FactName::clubNotStored, {"NOT STORED " + waiting},
                {plural(club.waiting, "QSO", "QSOs") + " NOT STORED BY THE SERVERS"});
    } else {
        add(FactName::clubServers, {std::to_string(club.servers) + " SRV"},
            {club.station + " CONNECTED, " + plural(club.servers, "SERVER", "SERVERS")});
        if (club.waiting > 0)
            add(FactName::clubSending, {"SENDING " + waiting}, {plural(club.waiting, "QSO", "QSOs") + " BEING SENT"});
    }
    if (!club.problem.empty()) {
        std::vector<std::string> lines;
        if (club.connected) lines = {club.station + " CONNECTED, NOTHING STORED", "  WHY: " + club.problem};
        add(FactName::clubProblem, {club.problem}, std::move(lines));
    }
    if (!club.alsoAt.empty()) {
        std::string at = "ALSO AT " + joined(club.alsoAt, ",");
        std::string bandMode = bandModeText(club.bandMode);
        add(FactName::sharedBandMode, {bandMode + " " + at, at}, {bandMode + " ALSO AT " + joined(club.alsoAt, ", ")});
    }
    for (const ClubStationStatus& s : club.stations) {
        if (!s.alive || !s.clockSeconds || std::abs(*s.clockSeconds) <= clockWarningSeconds) continue;
        std::string minutes = clockText(*s.clockSeconds).substr(1);
        add(FactName::clubClock, {s.name + " CLOCK " + clockText(*s.clockSeconds)},
            {s.name + " CLOCK " + minutes + (*s.clockSeconds > 0 ? " AHEAD OF" : " BEHIND") + " THE SERVERS"});
    }
    for (const ParameterDifference& d : club.parameterDifferences)
        add(FactName::clubParameters, {d.field + " DIFFERS: " + joined(d.stations, ","), d.field + " DIFFERS"},
            panelLines(d.field + " DIFFERS AT", joined(d.stations, ", ")));
    if (club.idClashes > 0)
        add(FactName::clubIdClash, {"ID CLASH: " + std::to_string(club.idClashes)},
            {"ID CLASH: " + plural(club.idClashes, "MESSAGE", "MESSAGES")});
    if (!club.otherRules.empty()) {
        std::vector<std::string> names, lines;
        for (const OtherRulesStation& o : club.otherRules) {
            names.push_back(o.station);
            std::string rules = o.rules.empty() ? "UNKNOWN" : o.rules;
            for (char& c : rules) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            lines.push_back(o.station + ": " + rules + " RULES, " + std::to_string(o.messages) + " LEFT OUT");
        }
        std::string differ = "RULES DIFFER: " + joined(names, ",");
        lines.insert(lines.begin(), differ);
        add(FactName::clubRulesDiffer, {differ, "RULES DIFFER"}, std::move(lines));
    }
    for (const DroppedMessages& d : club.dropped)
        add(FactName::clubDropped,
            {"DROPPED " + std::to_string(d.count) + " " + d.subject, "DROPPED " + std::to_string(d.count)},
            panelLines("DROPPED " + plural(d.count, "MESSAGE", "MESSAGES") + " OF", d.subject));
    add(FactName::clubStationsHeard, {std::to_string(club.stationsHeard) + " STN"},
        {plural(club.stationsHeard, "OTHER STATION", "OTHER STATIONS") + " HEARD"});
    add(FactName::clubTotal, {std::to_string(club.total) + " QSO"},
        {"CLUB: " + plural(club.total, "QSO", "QSOs") + ", " + plural(club.score, "POINT", "POINTS")});
    add(FactName::clubScore, {std::to_string(club.score) + " PTS"}, {});
    // A standing condition of the site rather than news: at the end of the row.
    if (club.openServer)
        add(FactName::clubOpenServer, {"OPEN SERVER", "OPEN SRV", "OPEN"}, {"SERVER OPEN TO ANYONE ON THE NETWORK"});
    if (!club.stations.empty()) add(FactName::clubStationTable, {}, stationTable(club.stations));
    return group;
}

void showClubStatus(System& sys, const ClubStatus& club) {
    StatusGroup group = clubStatus(club);
    const ColourPair& look = sys.colourScheme[pair4];
    group.fg = static_cast<int>(look.fg) & 15;
    group.bg = static_cast<int>(look.bg) & 7;
    if (!sys.statusPanel) showStatusPanel(sys);
    setStatus(sys, StatusSlot::club, std::move(group));
}

}  // namespace qx0z
