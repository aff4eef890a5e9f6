// The state changes and their journal entries.
#include "ui/state_changes.h"

#include <charconv>

#include "log/remove_record.h"
#include "ui/journal_state.h"
#include "ui/status_facts.h"
#include "ui/status_line.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

constexpr std::string_view clockStateKey = "clock-offset-ms ";

std::string snapshotBytes(const System& sys) {
    std::string bytes = journal::journalStart(sys.rules);
    journal::appendEntry(bytes, journal::snapshot, journal::snapshotPayload(journalStateOf(sys)));
    for (const auto& carry : sys.journalCarry) bytes += carry(sys);
    return bytes;
}

// The warning stays on the status line until a write succeeds again; the tune marks only
// the moment the protection is lost.
void noteJournalWrite(System& sys, bool written) {
    if (written) {
        sys.journalInSync = true;
        clearStatus(sys, StatusSlot::journal);
        return;
    }
    bool wasFine = statusOf(sys, StatusSlot::journal).text.empty();
    sys.journalInSync = false;
    setStatus(sys, StatusSlot::journal, journalStatus());
    if (wasFine) playTune(sys, Tune::warning);
}

// `entries` once the state already holds their change. A journal that missed a change
// (or that this append leaves torn) is replaced by the whole state instead.
void writeEntries(System& sys, std::string_view entries) {
    Journal* j = sys.platform.journal;
    if (j == nullptr) return;
    bool written = sys.journalInSync && j->append(entries);
    if (!written) written = j->replace(snapshotBytes(sys));
    noteJournalWrite(sys, written);
}

void writeEntry(System& sys, std::uint8_t kind, std::string_view payload) {
    writeEntries(sys, journal::encodeEntry(kind, payload));
}

}  // namespace

bool recordQso(System& sys, std::string_view call, std::string_view detail, std::string_view timeOfDay) {
    const std::string now = timeOfDay.empty() ? sys.platform.timeOfDay() : std::string(timeOfDay);
    if (!appendQsoRecord(sys.log, call, now, freeTextSpace(sys), detail)) return false;
    countQso(sys.log, sys.rules);
    sys.unsavedChanges = true;
    std::string_view record = std::string_view(sys.log.logText).substr(sys.log.logText.size() - QSO_RECORD_LENGTH);
    writeEntry(sys, journal::qsoLogged, journal::qsoLoggedPayload(record, detail));
    return true;
}

void removeQso(System& sys, std::size_t position) {
    if (!removeQsoAt(sys.log, position, sys.rules)) return;
    sys.unsavedChanges = true;
    writeEntry(sys, journal::qsoRemoved, journal::qsoRemovedPayload(position));
}

void commitParameters(System& sys, StationParameters params, std::optional<std::string> clockTime) {
    derivePowerMultiplier(params, sys.rules);
    sys.stationParameters = std::move(params);
    sys.unsavedChanges = true;
    std::string entries =
        journal::encodeEntry(journal::parameters, journal::parametersPayload(sys.stationParameters, sys.rules));
    if (clockTime) {
        Clock& clock = sys.platform.clock;
        clock.setTimeOfDay(*clockTime);
        entries += journal::encodeEntry(journal::clockSet, journal::clockPayload(clock.offsetMs()));
        if (sys.platform.journal != nullptr) sys.platform.journal->writeState(clockStateBytes(clock.offsetMs()));
    }
    writeEntries(sys, entries);
}

void chooseBandMode(System& sys, char code, ScreenPos marker) {
    sys.log.currentBandMode = code;
    sys.log.bandModeMarker = marker;
    writeEntry(sys, journal::bandMode, journal::bandModePayload(code, marker));
}

void chooseDisplayMode(System& sys, int mode) {
    sys.displayMode = mode;
    writeEntry(sys, journal::display, journal::byteSwitchPayload(mode));
}

void chooseSound(System& sys, bool on) {
    sys.soundEnabled = on;
    writeEntry(sys, journal::sound, journal::byteSwitchPayload(on ? 1 : 0));
}

void adoptLoadedLog(System& sys, QsoLog log, StationParameters params, std::string name) {
    sys.log = std::move(log);
    sys.stationParameters = std::move(params);
    sys.lastFileName = std::move(name);
    sys.unsavedChanges = false;
    beginJournal(sys);
}

void noteSaved(System& sys, std::string name) {
    sys.lastFileName = std::move(name);
    sys.unsavedChanges = false;
    beginJournal(sys);
}

void appendJournalEntry(System& sys, std::uint8_t kind, std::string_view payload) { writeEntry(sys, kind, payload); }

journal::JournalState journalStateOf(const System& sys) {
    journal::JournalState s;
    s.rules = &sys.rules;
    s.log = sys.log;
    s.stationParameters = sys.stationParameters;
    s.displayMode = sys.displayMode;
    s.soundEnabled = sys.soundEnabled;
    s.lastFileName = sys.lastFileName;
    s.clockOffsetMs = sys.platform.clock.offsetMs();
    s.unsaved = sys.unsavedChanges;
    return s;
}

void applyJournalState(System& sys, const journal::JournalState& s) {
    sys.log = s.log;
    sys.stationParameters = s.stationParameters;
    sys.displayMode = s.displayMode;
    applyDisplayMode(sys);
    sys.soundEnabled = s.soundEnabled;
    sys.lastFileName = s.lastFileName;
    sys.platform.clock.setOffsetMs(s.clockOffsetMs);
    sys.unsavedChanges = s.unsaved;
}

void beginJournal(System& sys) {
    Journal* j = sys.platform.journal;
    if (j == nullptr) return;
    noteJournalWrite(sys, j->replace(snapshotBytes(sys)));
}

void beginEmptyJournal(System& sys) {
    Journal* j = sys.platform.journal;
    if (j == nullptr) return;
    noteJournalWrite(sys, j->replace(journal::journalStart(sys.rules)));
}

std::string clockStateBytes(std::int64_t offsetMs) {
    return std::string(clockStateKey) + std::to_string(offsetMs) + "\n";
}

std::optional<std::int64_t> clockOffsetFromState(std::string_view bytes) {
    if (bytes.substr(0, clockStateKey.size()) != clockStateKey) return std::nullopt;
    bytes.remove_prefix(clockStateKey.size());
    std::int64_t offset = 0;
    auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), offset);
    if (error != std::errc() || end == bytes.data()) return std::nullopt;
    return offset;
}

}  // namespace qx0z
