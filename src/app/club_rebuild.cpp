// The own log from the club's stream.
#include "app/club_rebuild.h"

#include "ui/state_changes.h"

namespace qx0z {

namespace {

// "40m SSB"
std::string bandModeText(char code, const RuleSet& rules) {
    int index = bandModeIndex(code, rules);
    if (index < 0) return {};
    return std::string(bandNameOf(index, rules)) + " " + std::string(modeNameOf(index, rules));
}

}  // namespace

Recovery restoreFromStream(System& sys, const StationFromStream& station) {
    if (station.keys.empty() || recordCount(sys.log.logText) > 0) return {};
    restoreLog(sys, station.log, station.parameters);
    Recovery r;
    r.kind = Recovery::Kind::recovered;
    r.qsos = station.keys.size();
    std::size_t newest = firstRecord + (r.qsos - 1) * QSO_RECORD_LENGTH;
    r.newestTime = recordHour(sys.log.logText, newest) + ":" + recordMinute(sys.log.logText, newest);
    r.source = "from the club's stream";
    r.bandMode = bandModeText(sys.log.currentBandMode, sys.rules);
    return r;
}

}  // namespace qx0z
