// The journal's bytes: a header with the format version, then one entry per change of the
// program's state, each framed by its length and a checksum so that an entry torn by a
// power cut is recognised and dropped. Pure functions over bytes and plain state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "log/log_text.h"
#include "log/station_parameters.h"

namespace qx0z::journal {

// "QX0ZJNL" and the version byte. A new kind of entry needs no new version: readers skip
// the kinds they do not know. A new version means the framing itself changed.
inline constexpr std::string_view magic = "QX0ZJNL";
inline constexpr std::uint8_t formatVersion = 1;
inline constexpr std::size_t headerLength = 8;
// length (4) + kind (1) before the payload, checksum (4) after it.
inline constexpr std::size_t framingLength = 9;
// No entry is ever near this; a length above it is damage, not data.
inline constexpr std::uint32_t maxPayloadLength = 64u << 20;

// The kind byte of an entry, every kind of the program in this one table. Numbers are
// never reused; new kinds take new numbers. The state's kinds are replayed by `apply`
// below; the club's belong to the club session, which is handed them back at start-up.
enum Kind : std::uint8_t {
    snapshot = 1,    // the whole state, the first entry of a journal begun by a save or load
    qsoLogged = 2,   // the 20-character record as logged
    qsoRemoved = 3,  // the position of the record removed
    parameters = 4,  // the station parameters as committed
    clockSet = 5,    // the clock's offset over the machine's, in milliseconds
    bandMode = 6,    // the band/mode code and its marker cell
    display = 7,     // the display scheme
    sound = 8,       // the sound switch
    // The code of the rule set the journal's state follows. The first entry of every
    // journal begun under another rule set than the classic one; a journal without it is
    // one of the classic rules.
    ruleSet = 9,
    clubShared = 20,   // a record shared with the club: RUN.SERIAL (a serial alone: of run 0)
    clubRemoved = 21,  // the shared record at this index (decimal) went
    clubWaiting = 22,  // a message to share: subject, id and payload, a line end between them
    clubStored = 23,   // the stream stored the message with this id
    clubSerials = 24,  // every shared record's RUN.SERIAL, oldest first, blank-separated
    clubRuns = 25,     // the runs of the program that shared from this journal, blank-separated
};

struct Entry {
    std::uint8_t kind = 0;
    std::string payload;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// What a journal rebuilds: everything a saved log file or the operator would miss.
struct JournalState {
    // The rules the payloads are read by: a log of today's rules has more in them.
    const RuleSet* rules = &classicRules;
    QsoLog log;
    StationParameters stationParameters;
    int displayMode = 0;
    bool soundEnabled = true;
    std::string lastFileName;
    std::int64_t clockOffsetMs = 0;
    // Changes since the last save or load that no log file holds yet.
    bool unsaved = false;
};

std::string header();
// The header, and the rule-set entry when `rules` needs one: how every journal begins.
std::string journalStart(const RuleSet& rules);
// The rule set a journal's entries follow: the code of its rule-set entry, the classic
// rules without one; nothing for a code this program does not know.
const RuleSet* ruleSetOfJournal(const std::vector<Entry>& entries);
// Whether the entries hold anything to rebuild besides the mark of their rule set.
bool holdsChanges(const std::vector<Entry>& entries);
std::string encodeEntry(std::uint8_t kind, std::string_view payload);
// The same at the end of `out`, without a copy of a large payload.
void appendEntry(std::string& out, std::uint8_t kind, std::string_view payload);
// CRC-32 (IEEE), over the kind byte and the payload.
std::uint32_t checksum(std::string_view bytes, std::uint32_t crc = 0);

enum class ReadStatus {
    empty,       // no bytes at all: no journal was there
    complete,    // every entry whole
    tornTail,    // the last entry was cut off or spoiled and is dropped
    damaged,     // a spoiled entry with more bytes behind it: not safe to replay
    notJournal,  // no header, or a version this program cannot read
};

struct Decoded {
    ReadStatus status = ReadStatus::empty;
    std::vector<Entry> entries;
};

Decoded decode(std::string_view bytes);

// Payloads of the kinds above. A QSO of a rule set with details carries its detail
// record; parameters carry what the rule set has of them.
std::string qsoLoggedPayload(std::string_view record, std::string_view detail = {});
std::string qsoRemovedPayload(std::size_t position);
std::string parametersPayload(const StationParameters& params, const RuleSet& rules = classicRules);
std::string ruleSetPayload(const RuleSet& rules);
std::string clockPayload(std::int64_t offsetMs);
std::string bandModePayload(char code, ScreenPos marker);
std::string byteSwitchPayload(int value);
std::string snapshotPayload(const JournalState& state);

// Whether `kind` is one that `apply` changes the state with; the others belong to the
// parts of the program that wrote them.
bool isStateKind(std::uint8_t kind);
// Whether `kind` is one of the club's.
constexpr bool isClubKind(std::uint8_t kind) { return kind >= clubShared && kind <= clubRuns; }

// Applies one entry to `state`. False when the payload does not read as its kind says
// (the state may then be partly changed). Kinds this program does not know are left for
// whoever wrote them and change nothing.
bool apply(JournalState& state, const Entry& entry);

// `start` with every entry applied in order; nothing when an entry does not read.
std::optional<JournalState> replay(const std::vector<Entry>& entries, JournalState start);

}  // namespace qx0z::journal
