// The journal at the start and at the end of a run: the state of a run that ended
// without a deliberate exit rebuilt at start-up, and the journal ended by EXIT TO DOS.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/system.h"

namespace qx0z {

struct Recovery {
    enum class Kind { none, recovered, setAside };
    Kind kind = Kind::none;
    std::size_t qsos = 0;
    std::string newestTime;  // "HH:MM" of the newest QSO, "" without QSOs
    std::string keptAs;      // the name an unreadable journal was kept under
    std::string source;      // where a log recovered from elsewhere than the journal came from
    std::string bandMode;    // the band/mode the log goes on on, when it is not the journal's ("40m SSB")
};

// Reads the journal the last run left. Its state is rebuilt as it stood after the last
// change written; a journal that cannot be read is kept under a new name and the state
// stays as it is. Either way a new journal begins with the state as it is then. The
// clock's offset comes from the state file first, then from the journal.
Recovery recoverFromJournal(System& sys);

// The box after the about screen: "LOG RECOVERED" with the QSOs and the newest one's
// time, or the journal that could not be read; waits for a key. Nothing for Kind::none.
void showRecovery(System& sys, const Recovery& recovery);

// Writes the log to a rescue file; the name to tell the operator, nothing when no file
// could be written.
using RescueWriter = std::function<std::optional<std::string>(System&)>;

// A signal or EXIT TO DOS ends the run. The log is written by `rescue` when `needed`
// says it holds something to keep; the journal then ends unless that write failed, so
// that nothing is lost either way. The rescue file's name, when one was written.
std::optional<std::string> endJournal(System& sys, bool needed, const RescueWriter& rescue);

}  // namespace qx0z
