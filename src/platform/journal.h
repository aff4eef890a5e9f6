// The journal device: an append-only file of the program's changes, each forced to
// stable storage before the program goes on, and a small state file beside it that
// outlives the journal. What the bytes mean is the program's business (log/journal_entries.h).
#pragma once

#include <string>
#include <string_view>

namespace qx0z {

class Journal {
public:
    virtual ~Journal() = default;
    // The journal's bytes as the previous run left them ("" when there was none).
    virtual std::string read() = 0;
    // Adds `bytes` at the end and forces them to stable storage. False when they could
    // not be written; the journal may then hold part of them.
    virtual bool append(std::string_view bytes) = 0;
    // Adds `bytes` at the end without waiting for stable storage: they get there with the
    // next append, or when the system writes them back. For entries whose loss in a power
    // cut costs nothing but a little work done again. False when they could not be written.
    virtual bool appendLater(std::string_view bytes) = 0;
    // Makes `bytes` the whole journal: the new one is on stable storage before the old
    // one goes, so a power cut leaves one or the other. False when it failed.
    virtual bool replace(std::string_view bytes) = 0;
    // Moves an unreadable journal aside under a new name in the same folder, which it
    // returns ("" when it could not); the journal is empty after it.
    virtual std::string setAside() = 0;
    // The deliberate end: the journal goes away (the state file stays).
    virtual void end() = 0;

    virtual std::string readState() = 0;
    virtual bool writeState(std::string_view bytes) = 0;
};

}  // namespace qx0z
