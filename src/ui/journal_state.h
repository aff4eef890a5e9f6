// The journal's side of the state: the state as a journal holds it and back, a new
// journal begun, and the small state file that outlives it. Used by the start and the end
// of a run and by the state changes themselves; the screens never need it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "log/journal_entries.h"
#include "ui/system.h"

namespace qx0z {

// The state as the journal holds it, and back.
journal::JournalState journalStateOf(const System& sys);
void applyJournalState(System& sys, const journal::JournalState& state);

// Replaces the journal by one that begins with the whole state now (and the listeners'
// carry), `entries` behind it.
void beginJournal(System& sys, std::string_view entries = {});
// Replaces the journal by one without entries: the state is the start-up state.
void beginEmptyJournal(System& sys);

// The small state file: the clock's offset, which outlives the journal.
std::string clockStateBytes(std::int64_t offsetMs);
std::optional<std::int64_t> clockOffsetFromState(std::string_view bytes);

// The status line's text while the journal cannot be written.
inline constexpr std::string_view journalWarning = "LOG NOT PROTECTED: JOURNAL NOT WRITTEN";

}  // namespace qx0z
