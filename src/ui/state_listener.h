// The parts of the program that follow the state rather than own it (the club, the radio,
// later the club's presence): the state changes tell them what each change changed, as a
// typed event, and the waits of the key loops hand them the program's thread. A listener
// is registered for as long as a Listening object lives, so that no System ever calls
// one that is gone.
#pragma once

#include <cstddef>
#include <string>

#include "log/journal_entries.h"

namespace qx0z {

struct System;

// What one state change changed (see ui/state_changes.h for the operations).
struct StateChange {
    enum class Kind {
        qsoLogged,   // the record `record` (0 = oldest) appended
        qsoRemoved,  // the record `record` removed; the ones behind it moved up a place
        parameters,  // the station parameters committed
        clockSet,    // the program's clock set (with the parameters)
        bandMode,    // the band/mode for the next QSOs chosen
        display,     // the display scheme chosen
        sound,       // the sound switched
        loaded,      // a log file became the log, with its parameters
        saved,       // the log was written to a file
        restored,    // a log rebuilt from the club's stream became the log, with its parameters
        started,     // the start-up has put the state in place, the journal's recovery included
    };
    Kind kind = Kind::started;
    std::size_t record = 0;
    friend bool operator==(const StateChange&, const StateChange&) = default;
};

class StateListener {
public:
    virtual ~StateListener() = default;

    // After the change is made and before it is journaled. Entries appended to
    // `journalEntries` go to the disk in the same write as the change's own entry, so the
    // change and what follows from it are synced together or not at all. A load, a save
    // or a restored log begins a new journal, whose snapshot holds every listener's carry.
    virtual void changed(System&, const StateChange&, std::string& /*journalEntries*/) {}
    // After that write: what must not leave the program before its entries are on the
    // disk (a message to share) goes now.
    virtual void written(System&) {}
    // Before and after every wait of a key loop, on the program's thread: the news of a
    // device's own thread are taken here.
    virtual void woken(System&) {}
    // Appends, encoded, the entries that a new journal carries on after its snapshot.
    virtual void carry(const System&, std::string& /*journalBytes*/) const {}
    // At start-up, each entry of the last run's journal whose kind is none of the state's.
    virtual void replay(System&, const journal::Entry&) {}
};

// Registers `listener` with `sys` for the lifetime of this object.
class Listening {
public:
    Listening(System& sys, StateListener& listener);
    ~Listening();
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    System& sys_;
    StateListener& listener_;
};

}  // namespace qx0z
