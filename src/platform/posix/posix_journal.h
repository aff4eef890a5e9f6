// The journal on a POSIX file system: a hidden file in the start folder, locked for the
// whole run so that a second copy of the program cannot share it, and a small state file
// beside it. When the start folder cannot be written, both live in a folder of the
// user's own instead.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/journal.h"

namespace qx0z {

inline constexpr std::string_view journalFileName = ".qx0z-journal";
inline constexpr std::string_view stateFileName = ".qx0z-state";

enum class JournalOpening { opened, locked, unwritable };

struct OpenedJournal {
    JournalOpening result = JournalOpening::unwritable;
    std::unique_ptr<Journal> journal;
    std::string folder;     // where the journal is
    bool fallback = false;  // in the user's own folder, not the start folder
};

// Opens and locks the journal of `startFolder`. When that folder cannot be written, the
// journal of that start folder in `fallbackFolder` (made when missing) is used instead;
// when neither can, a journal whose every write fails, so that the program warns.
OpenedJournal openPosixJournal(const std::string& startFolder, const std::string& fallbackFolder);

// $XDG_STATE_HOME/qx0z, else ~/.local/state/qx0z; "" when neither can be named.
std::string userStateFolder();

// Makes `folder` and the folders above it; false when it is still not there.
bool makeFolders(const std::string& folder);

// Removes the hidden temporary files that saves of this program left in `folder` when
// they were killed midway: only those whose process has ended.
void removeLeftoverTemporaries(const std::string& folder);

}  // namespace qx0z
