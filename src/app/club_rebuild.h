// A station's own log rebuilt from the club's stream, for a laptop that has no journal of
// it: a spare laptop taking a dead one's name over, or the station started in a new folder.
#pragma once

#include "app/recovery.h"
#include "log/club_log.h"
#include "ui/system.h"

namespace qx0z {

// The own log and parameters back from the stream, when it holds QSOs of the station and
// the own log holds none; a new journal begins with them and the log goes on on the
// band/mode of the newest QSO. What to tell the operator.
Recovery restoreFromStream(System& sys, const StationFromStream& station);

}  // namespace qx0z
