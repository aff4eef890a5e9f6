// The program's exit statuses beyond 0 (done), 1 (failed) and 2 (the command line).
#pragma once

namespace qx0z {

inline constexpr int exitDupesLeftOut = 3;  // the club's log was written without its dupes
inline constexpr int exitTooManyQsos = 4;   // more QSOs than a log file can number: nothing written
inline constexpr int exitNameInUse = 5;     // another laptop used the station's name lately

}  // namespace qx0z
