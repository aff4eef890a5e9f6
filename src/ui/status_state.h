// What row 25 and the panel beside the screen show, as plain data: each part of the
// program (a slot: the journal, PRINT LOG, the club, the radio) holds a group of named
// facts, and each fact its forms for row 25 and its lines for the panel. The urgency of
// a fact comes from its name (one table, in ui/status_line.cpp); ui/status_facts.h makes
// the groups from what the parts know, and ui/status_line.h shows them.
#pragma once

#include <string>
#include <vector>

namespace qx0z {

// The parts of the program with something to say; on row 25 a group whose facts are
// equally urgent stands in this order.
enum class StatusSlot { journal, printer, club, radio };
inline constexpr int statusSlotCount = 4;

// How much a fact matters, the most first. Row 25 puts the groups with the most urgent
// facts first and shortens and drops from the least urgent up, but never drops an urgent
// fact; the panel lists the facts in this order.
enum class Urgency { failure, cutOff, inUse, sharedBandMode, warning, plain };
constexpr bool isUrgent(Urgency u) { return u < Urgency::warning; }

// Every fact the program shows.
enum class FactName {
    journalNotWritten,
    printedTo,
    radioNotOpened,
    radioLost,
    radioTuned,
    radioNotFollowed,
    clubInUse,
    clubServers,
    clubOffline,
    clubProblem,
    clubNotStored,
    clubSending,
    sharedBandMode,
    clubClock,
    clubParameters,
    clubIdClash,
    clubDropped,
    clubOpenServer,
    clubRulesDiffer,
    clubStationsHeard,
    clubTotal,
    clubScore,
    clubStationTable,
};

// In place of a colour number: the state stands in the colours of the screen under it.
inline constexpr int screenColours = -1;

struct StatusFact {
    FactName name;
    // Row 25's forms, CP437, the longest first; none: the fact is the panel's only.
    std::vector<std::string> forms;
    // The panel's lines, CP437; none: the fact is row 25's only.
    std::vector<std::string> lines;
    friend bool operator==(const StatusFact&, const StatusFact&) = default;
};

// What one part of the program shows: its facts in the order they read on row 25.
struct StatusGroup {
    // Written on row 25 ahead of the group's first fact, and only with one ("CW1").
    std::string lead;
    std::vector<StatusFact> facts;
    // DOS colour numbers of the group's characters on row 25, as TextScreen takes them;
    // both screenColours unless the group is meant to look the same on every screen (the
    // club's in the LOG screen's pair).
    int fg = screenColours;
    int bg = screenColours;
    friend bool operator==(const StatusGroup&, const StatusGroup&) = default;
};

// A group as one line of text, each fact in its longest form: what row 25 shows of it
// when it stands alone with room enough. Empty text: nothing set.
struct StatusState {
    std::string text;
    int fg = screenColours;
    int bg = screenColours;
    friend bool operator==(const StatusState&, const StatusState&) = default;
};

// The panel's colours, DOS numbers: its own (the LOG screen's) and those of the lines of
// facts that are not plain.
struct PanelColours {
    int fg = 7, bg = 0;
    int urgentFg = 7, urgentBg = 0;
    friend bool operator==(const PanelColours&, const PanelColours&) = default;
};

// How long a group stays: from `since` on the program's clock, for `seconds`; no limit
// when `seconds` is negative.
struct StatusTimer {
    double since = 0;
    double seconds = -1;
};

}  // namespace qx0z
