// The worked lines of the dupe check over the club: the own log's QSOs with a call and
// the other stations' ones, merged into one list ordered by time, oldest first, and the
// match of the own log against the one the stream holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "log/log_text.h"

namespace qx0z {

struct WorkedHit {
    // Characters 1 to 6 of the worked line: " wrkd " for the own log's QSOs, a blank and
    // the station's name in five characters for another station's.
    std::string lead;
    char code = 'E';
    std::string hhmm;
    friend bool operator==(const WorkedHit&, const WorkedHit&) = default;
};

inline constexpr std::string_view ownWorkedLead = " wrkd ";
std::string clubWorkedLead(std::string_view station);

// Minutes since midnight of an "HHMM" text; -1 when it is not one.
int minutesOfDay(std::string_view hhmm);

// `own` in the own log's order and `club` in the stream's order, merged oldest first.
// Times are HH:MM of a day and the event runs over midnight, so a time counts as the
// minutes before `nowMinutes`, going back at most one day; the own log's order is kept
// as it stands, and at the same minute an own QSO comes first.
std::vector<WorkedHit> mergeWorked(const std::vector<WorkedHit>& own, std::vector<WorkedHit> club, int nowMinutes);

// How many of the oldest records of `a` and `b` are the same QSOs, oldest first: the own
// log at the start against the one the stream holds for the station. Numbers are left out
// of the comparison: a deletion moves the records behind it onto the numbers of the
// places they take over.
std::size_t commonRecords(const LogText& a, const LogText& b);

}  // namespace qx0z
