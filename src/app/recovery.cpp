// Recovery from the journal at start-up, its box, and the end of the journal.
#include "app/recovery.h"

#include "log/journal_entries.h"
#include "platform/cp437.h"
#include "ui/screen.h"
#include "ui/journal_state.h"
#include "ui/state_changes.h"
#include "ui/tunes.h"

namespace qx0z {

namespace {

Recovery recovered(const System& sys) {
    Recovery r;
    r.kind = Recovery::Kind::recovered;
    r.qsos = recordCount(sys.log.logText);
    if (r.qsos > 0) {
        std::size_t newest = firstRecord + (r.qsos - 1) * QSO_RECORD_LENGTH;
        r.newestTime = recordHour(sys.log.logText, newest) + ":" + recordMinute(sys.log.logText, newest);
    }
    return r;
}

// The box after the about screen; its three lines of text are written into it.
constexpr std::string_view recoveryBox[] = {
    "╔═══════════════════════════════════╗"_cp,  "║                                   ║░"_cp,
    "╟───────────────────────────────────╢░"_cp, "║                                   ║░"_cp,
    "║                                   ║░"_cp,  "║                                   ║░"_cp,
    "║          Strike any key           ║░"_cp,  "╚═══════════════════════════════════╝░"_cp,
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"_cp,
};
constexpr int boxTop = 8;
constexpr std::size_t boxInner = 35;

}  // namespace

Recovery recoverFromJournal(System& sys) {
    Journal* j = sys.platform.journal;
    if (j == nullptr) return {};
    if (auto offset = clockOffsetFromState(j->readState())) sys.platform.clock.setOffsetMs(*offset);

    journal::Decoded decoded = journal::decode(j->read());
    std::optional<journal::JournalState> state;
    if (decoded.status == journal::ReadStatus::complete || decoded.status == journal::ReadStatus::tornTail)
        state = journal::replay(decoded.entries, journalStateOf(sys));
    Recovery result;
    if (decoded.status != journal::ReadStatus::empty && !state) {
        result.kind = Recovery::Kind::setAside;
        result.keptAs = j->setAside();
        // A journal that could not even be moved aside is left where it is: the next
        // write replaces it, but never before the operator was told.
    } else if (state && !decoded.entries.empty()) {
        applyJournalState(sys, *state);
        for (const journal::Entry& entry : decoded.entries)
            if (!journal::isStateKind(entry.kind))
                for (StateListener* listener : sys.listeners) listener->replay(sys, entry);
        result = recovered(sys);
    }
    if (result.kind == Recovery::Kind::recovered)
        beginJournal(sys);
    else
        beginEmptyJournal(sys);
    return result;
}

void showRecovery(System& sys, const Recovery& recovery) {
    if (recovery.kind == Recovery::Kind::none) return;
    std::string title, first, second;
    std::string third = recovery.source;
    if (recovery.kind == Recovery::Kind::recovered) {
        title = "LOG RECOVERED";
        first = decimal(static_cast<long long>(recovery.qsos)) + (recovery.qsos == 1 ? " QSO" : " QSOs");
        if (!recovery.newestTime.empty()) second = "the newest at " + recovery.newestTime;
        if (!recovery.bandMode.empty()) {
            first += " " + recovery.source;
            third = "now logging on " + recovery.bandMode;
        }
    } else {
        title = "JOURNAL NOT READABLE";
        first = recovery.keptAs.empty() ? "it could not be kept" : "kept as " + recovery.keptAs;
        second = "the log starts empty";
    }
    openScreen(sys, 4);
    drawBox(sys, boxTop, 2, recoveryBox);
    writeAt(sys, boxTop + 1, 3, centred(title, boxInner));
    writeAt(sys, boxTop + 3, 3, centred(first, boxInner));
    writeAt(sys, boxTop + 4, 3, centred(second, boxInner));
    writeAt(sys, boxTop + 5, 3, centred(third, boxInner));
    playTune(sys, recovery.kind == Recovery::Kind::recovered ? Tune::success : Tune::warning);
    waitForKey(sys);
    playTune(sys, Tune::keyAccepted);
}

std::optional<std::string> endJournal(System& sys, bool needed, const RescueWriter& rescue) {
    std::optional<std::string> name;
    if (needed) {
        name = rescue(sys);
        if (!name) return std::nullopt;
    }
    if (sys.platform.journal != nullptr) sys.platform.journal->end();
    return name;
}

}  // namespace qx0z
