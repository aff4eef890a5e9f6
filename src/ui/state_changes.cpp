// The state changes and their journal entries.
#include "ui/state_changes.h"

#include <charconv>
#include <vector>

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
    for (const StateListener* listener : sys.listeners) listener->carry(sys, bytes);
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
    if (j == nullptr || (entries.empty() && sys.journalInSync)) return;
    bool written = sys.journalInSync && j->append(entries);
    if (!written) written = j->replace(snapshotBytes(sys));
    noteJournalWrite(sys, written);
}

// A copy, so that a listener registered or gone while they are told changes nothing here.
std::vector<StateListener*> listenersOf(const System& sys) { return sys.listeners; }

// The change is made: the listeners hear of it, and `entries`, with what they add, go to
// the journal in one write; then they may act on it.
void announce(System& sys, StateChange change, std::string entries) {
    std::vector<StateListener*> listeners = listenersOf(sys);
    for (StateListener* listener : listeners) listener->changed(sys, change, entries);
    writeEntries(sys, entries);
    for (StateListener* listener : listeners) listener->written(sys);
}

// The same for a change after which a new journal begins with the whole state.
void announceWithNewJournal(System& sys, StateChange change) {
    std::vector<StateListener*> listeners = listenersOf(sys);
    std::string entries;
    for (StateListener* listener : listeners) listener->changed(sys, change, entries);
    beginJournal(sys, entries);
    for (StateListener* listener : listeners) listener->written(sys);
}

std::string entry(std::uint8_t kind, std::string_view payload) { return journal::encodeEntry(kind, payload); }

}  // namespace

bool recordQso(System& sys, std::string_view call, std::string_view detail, std::string_view timeOfDay) {
    const std::string now = timeOfDay.empty() ? sys.platform.timeOfDay() : std::string(timeOfDay);
    if (!appendQsoRecord(sys.log, call, now, freeTextSpace(sys), detail)) return false;
    countQso(sys.log, sys.rules);
    sys.unsavedChanges = true;
    std::string_view record = std::string_view(sys.log.logText).substr(sys.log.logText.size() - QSO_RECORD_LENGTH);
    announce(sys, {StateChange::Kind::qsoLogged, recordCount(sys.log.logText) - 1},
             entry(journal::qsoLogged, journal::qsoLoggedPayload(record, detail)));
    return true;
}

void removeQso(System& sys, std::size_t position) {
    if (!removeQsoAt(sys.log, position, sys.rules)) return;
    sys.unsavedChanges = true;
    announce(sys, {StateChange::Kind::qsoRemoved, (position - firstRecord) / QSO_RECORD_LENGTH},
             entry(journal::qsoRemoved, journal::qsoRemovedPayload(position)));
}

void commitParameters(System& sys, StationParameters params, std::optional<std::string> clockTime) {
    derivePowerMultiplier(params, sys.rules);
    sys.stationParameters = std::move(params);
    sys.unsavedChanges = true;
    std::string entries = entry(journal::parameters, journal::parametersPayload(sys.stationParameters, sys.rules));
    if (clockTime) {
        Clock& clock = sys.platform.clock;
        clock.setTimeOfDay(*clockTime);
        entries += entry(journal::clockSet, journal::clockPayload(clock.offsetMs()));
        if (sys.platform.journal != nullptr) sys.platform.journal->writeState(clockStateBytes(clock.offsetMs()));
        // Told ahead of the parameters and written with them: one change for the operator.
        for (StateListener* listener : listenersOf(sys)) listener->changed(sys, {StateChange::Kind::clockSet}, entries);
    }
    announce(sys, {StateChange::Kind::parameters}, std::move(entries));
}

void chooseBandMode(System& sys, char code, ScreenPos marker) {
    sys.log.currentBandMode = code;
    sys.log.bandModeMarker = marker;
    announce(sys, {StateChange::Kind::bandMode}, entry(journal::bandMode, journal::bandModePayload(code, marker)));
}

void chooseDisplayMode(System& sys, int mode) {
    sys.displayMode = mode;
    announce(sys, {StateChange::Kind::display}, entry(journal::display, journal::byteSwitchPayload(mode)));
}

void chooseSound(System& sys, bool on) {
    sys.soundEnabled = on;
    announce(sys, {StateChange::Kind::sound}, entry(journal::sound, journal::byteSwitchPayload(on ? 1 : 0)));
}

void adoptLoadedLog(System& sys, QsoLog log, StationParameters params, std::string name) {
    sys.log = std::move(log);
    sys.stationParameters = std::move(params);
    sys.lastFileName = std::move(name);
    sys.unsavedChanges = false;
    announceWithNewJournal(sys, {StateChange::Kind::loaded});
}

void noteSaved(System& sys, std::string name) {
    sys.lastFileName = std::move(name);
    sys.unsavedChanges = false;
    announceWithNewJournal(sys, {StateChange::Kind::saved});
}

void restoreLog(System& sys, QsoLog log, StationParameters params) {
    sys.log = std::move(log);
    if (std::size_t qsos = recordCount(sys.log.logText); qsos > 0) {
        char code = recordCode(sys.log.logText, firstRecord + (qsos - 1) * QSO_RECORD_LENGTH);
        if (int index = bandModeIndex(code); index >= 0) {
            sys.log.currentBandMode = code;
            sys.log.bandModeMarker = bandModePosition(index);
        }
    }
    sys.stationParameters = std::move(params);
    sys.unsavedChanges = true;  // no file holds it
    announceWithNewJournal(sys, {StateChange::Kind::restored});
}

void noteStarted(System& sys) { announce(sys, {StateChange::Kind::started}, {}); }

void appendJournalLater(System& sys, std::string_view entries) {
    Journal* j = sys.platform.journal;
    if (j == nullptr || entries.empty() || !sys.journalInSync) return;
    // Whatever part of them reached the file, the next synced write begins a new journal
    // with the whole state and the listeners' carry.
    if (!j->appendLater(entries)) sys.journalInSync = false;
}

void appendJournalNow(System& sys, std::string_view entries) { writeEntries(sys, entries); }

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

void beginJournal(System& sys, std::string_view entries) {
    Journal* j = sys.platform.journal;
    if (j == nullptr) return;
    noteJournalWrite(sys, j->replace(snapshotBytes(sys) + std::string(entries)));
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
