// Merging the own and the club's worked lines, and matching the own log to the stream's.
#include "log/club_worked.h"

#include <algorithm>

namespace qx0z {

namespace {

constexpr int minutesPerDay = 24 * 60;

// Minutes from `hhmm` back to now: 0 for now, larger for older.
int age(const WorkedHit& hit, int nowMinutes) {
    int t = minutesOfDay(hit.hhmm);
    if (t < 0) return 0;
    return ((nowMinutes - t) % minutesPerDay + minutesPerDay) % minutesPerDay;
}

// A record's code, call field and time: everything but its number.
bool sameQso(const LogText& a, std::size_t pa, const LogText& b, std::size_t pb) {
    return slice(a, pa, 12) == slice(b, pb, 12) && slice(a, pa + 16, 4) == slice(b, pb + 16, 4);
}

std::size_t recordAt(std::size_t index) { return firstRecord + index * QSO_RECORD_LENGTH; }

}  // namespace

std::string clubWorkedLead(std::string_view station) {
    std::string lead = " " + std::string(station.substr(0, 5));
    lead.resize(6, ' ');
    return lead;
}

int minutesOfDay(std::string_view hhmm) {
    if (hhmm.size() != 4) return -1;
    for (char c : hhmm)
        if (c < '0' || c > '9') return -1;
    return ((hhmm[0] - '0') * 10 + (hhmm[1] - '0')) * 60 + (hhmm[2] - '0') * 10 + (hhmm[3] - '0');
}

std::vector<WorkedHit> mergeWorked(const std::vector<WorkedHit>& own, std::vector<WorkedHit> club, int nowMinutes) {
    std::stable_sort(club.begin(), club.end(), [&](const WorkedHit& a, const WorkedHit& b) {
        return age(a, nowMinutes) > age(b, nowMinutes);
    });
    std::vector<WorkedHit> out;
    out.reserve(own.size() + club.size());
    std::size_t i = 0, j = 0;
    while (i < own.size() || j < club.size()) {
        bool takeClub = i == own.size() || (j < club.size() && age(club[j], nowMinutes) > age(own[i], nowMinutes));
        out.push_back(takeClub ? club[j++] : own[i++]);
    }
    return out;
}

std::size_t commonRecords(const LogText& a, const LogText& b) {
    const std::size_t n = std::min(recordCount(a), recordCount(b));
    std::size_t common = 0;
    while (common < n && sameQso(a, recordAt(common), b, recordAt(common))) ++common;
    return common;
}

}  // namespace qx0z
