// The journal's entries: each kind replays the change it records, a torn last entry is
// dropped, and damage anywhere else is refused rather than read as data.
#include "log/journal_entries.h"

#include <gtest/gtest.h>

#include <functional>

#include "log/log_header.h"
#include "log/remove_record.h"
#include "log_builder.h"

namespace qx0z::test {
namespace {

using namespace journal;

// Serves both as the state a case changes and as the one its entry is replayed onto, so every call
// must give equal states. Cases that make the log unsaved set that flag themselves.
JournalState stateWithFiveQsos() {
    JournalState s;
    s.log = fiveQsos();
    s.stationParameters.ownCall = "N0CALL";
    s.lastFileName = "DAY1";
    return s;
}

// Two states are the same when every field the snapshot holds is.
void expectSameState(const JournalState& a, const JournalState& b) {
    // The text and the counts are compared separately so that a mismatch there is named directly;
    // the payload comparison catches a difference in the other fields a snapshot holds.
    EXPECT_EQ(a.log.logText, b.log.logText);
    EXPECT_EQ(a.log.bandModeCounts, b.log.bandModeCounts);
    EXPECT_EQ(snapshotPayload(a), snapshotPayload(b));
}

TEST(JournalEntries, EachKindReplaysTheChangeItRecords) {
    struct Case {
        const char* name;
        std::function<void(JournalState&)> change;        // the change as the program makes it
        std::function<Entry(const JournalState&)> entry;  // and its entry, from the changed state
    };
    // The call differs from the N0CALL of the starting state, so a replay that left the old
    // parameters in place would be noticed. The total agrees with the claims: 100 + 30 = 130.
    StationParameters params;
    params.ownCall = "W1AW";
    params.contestYear = "2026";
    params.category = "A";
    params.powerClass = "··150W";
    params.powerMultiplier = 2;
    params.bonusClaims[emergencyPower] = 100;
    params.bonusClaims[messageCount] = 30;
    params.bonusTotal = 130;
    const Case cases[] = {
        {"a QSO logged",
         [](JournalState& s) {
             addQso(s.log, s.log.currentBandMode, "K9XYZ", "1406");
             s.unsaved = true;
         },
         [](const JournalState& s) {
             // The new record is the last 20 characters of the text, so this works only on the
             // state after addQso has run.
             return Entry{qsoLogged, qsoLoggedPayload(s.log.logText.substr(s.log.logText.size() - 20))};
         }},
        {"a QSO removed from the middle",
         [](JournalState& s) {
             std::size_t p = firstRecord + 2 * QSO_RECORD_LENGTH;
             // The code must be read before the removal: afterwards position p holds the record
             // that followed, and uncountQso would lower the wrong count.
             char code = recordCode(s.log.logText, p);
             removeQsoRecord(s.log.logText, p);
             uncountQso(s.log, code);
             s.unsaved = true;
         },
         [](const JournalState&) {
             // The position is worked out again rather than read from the state, because the
             // record is already gone when the entry is made. Index 2 is the third of the five
             // records.
             return Entry{qsoRemoved, qsoRemovedPayload(firstRecord + 2 * QSO_RECORD_LENGTH)};
         }},
        {"the parameters committed",
         [&](JournalState& s) {
             s.stationParameters = params;
             s.unsaved = true;
         },
         [&](const JournalState&) {
             return Entry{parameters, parametersPayload(params)};
         }},
        {"the clock set behind the machine's", [](JournalState& s) { s.clockOffsetMs = -5 * 3600 * 1000 - 17; },
         [](const JournalState& s) {
             // The offset is -18000017 ms, negative and not a whole number of seconds, so a lost
             // sign or a rounding to seconds would show up in the comparison.
             return Entry{clockSet, clockPayload(s.clockOffsetMs)};
         }},
        {"the band/mode chosen",
         [](JournalState& s) {
             s.log.currentBandMode = 'P';
             s.log.bandModeMarker = bandModePosition(15);
         },
         [](const JournalState& s) {
             return Entry{bandMode, bandModePayload('P', s.log.bandModeMarker)};
         }},
        {"the display scheme", [](JournalState& s) { s.displayMode = 2; },
         [](const JournalState&) {
             return Entry{display, byteSwitchPayload(2)};
         }},
        {"the sound switched off", [](JournalState& s) { s.soundEnabled = false; },
         [](const JournalState&) {
             return Entry{sound, byteSwitchPayload(0)};
         }},
        {"a snapshot of another state",
         [](JournalState& s) {
             JournalState other;
             other.log = logAt({"0900", "0901"});
             other.lastFileName = "FD\\DAY2";
             other.clockOffsetMs = 1234;
             other.unsaved = true;
             other.displayMode = 1;
             // The whole state is replaced, so the replay, which starts from five QSOs, must drop
             // them and take over this log instead of merging the two.
             s = other;
         },
         [](const JournalState& s) {
             return Entry{snapshot, snapshotPayload(s)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh, so no change carries over into the next one. The entry is built
        // from the changed state but replayed onto an unchanged one, and the two must then agree.
        JournalState live = stateWithFiveQsos();
        c.change(live);
        // The entry goes through its bytes, as it would through the file.
        Decoded decoded = decode(header() + encodeEntry(c.entry(live).kind, c.entry(live).payload));
        ASSERT_EQ(decoded.status, ReadStatus::complete);
        std::optional<JournalState> replayed = replay(decoded.entries, stateWithFiveQsos());
        // Stops the test before an empty result is dereferenced, which also leaves the remaining
        // cases unrun.
        ASSERT_TRUE(replayed);
        expectSameState(*replayed, live);
    }
}

TEST(JournalEntries, ReadingTellsWholeTornDamagedAndForeignBytesApart) {
    const std::string first = encodeEntry(qsoLogged, qsoLoggedPayload("E>K9XYZ<xxxx1xxx1407"));
    const std::string second = encodeEntry(display, byteSwitchPayload(1));
    const std::string whole = header() + first + second;
    auto spoiled = [](std::string bytes, std::size_t at) {
        // Flipping one bit guarantees that the byte differs from what it was. The bytes are taken
        // by value, so the original stays intact for the other cases.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        return bytes;
    };
    std::string otherVersion = whole;
    otherVersion[7] = 2;
    // The claimed length runs far beyond the eight bytes that follow. It still counts as damage
    // and not as a torn tail, while the good entry in front of it is kept.
    std::string hugeLength = header() + first + std::string("\xff\xff\xff\x7f\x07", 5) + std::string(8, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        ReadStatus status;
        std::size_t entries;
    };
    // The verdict depends on where the fault lies. Spoiling the last entry gives a torn tail with
    // the first entry kept, while spoiling the first with a whole one behind it is damage and
    // gives no entries. No bytes at all count as empty, yet five bytes of a header are not a
    // journal.
    const Case cases[] = {
        {"nothing at all", "", ReadStatus::empty, 0},
        {"a header alone", header(), ReadStatus::complete, 0},
        {"two whole entries", whole, ReadStatus::complete, 2},
        {"the last entry's payload spoiled", spoiled(whole, whole.size() - 5), ReadStatus::tornTail, 1},
        {"the last entry's checksum spoiled", spoiled(whole, whole.size() - 1), ReadStatus::tornTail, 1},
        {"the first entry spoiled, another behind it", spoiled(whole, 8 + 12), ReadStatus::damaged, 0},
        {"a length no entry has", hugeLength, ReadStatus::damaged, 1},
        {"another program's file", "MZ\x90\x00\x03\x00\x00\x00\x04\x00", ReadStatus::notJournal, 0},
        {"a version this program cannot read", otherVersion, ReadStatus::notJournal, 0},
        {"a header cut short", header().substr(0, 5), ReadStatus::notJournal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.bytes);
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.entries.size(), c.entries);
    }
}

// Power lost at any byte of the last write: every cut gives back exactly the entries
// written before it.
TEST(JournalEntries, ACutAtAnyByteOfTheLastEntryDropsOnlyThatEntry) {
    const std::string before = header() + encodeEntry(sound, byteSwitchPayload(0));
    const std::string last = encodeEntry(qsoLogged, qsoLoggedPayload("E>K9XYZ<xxxx1xxx1407"));
    // The cut stops one byte short of the full entry, so the last entry is never whole here.
    for (std::size_t cut = 0; cut < last.size(); ++cut) {
        SCOPED_TRACE(cut);
        Decoded d = decode(before + last.substr(0, cut));
        // With a cut of 0 nothing of the last entry was written, so the bytes end cleanly after
        // the first; from one byte onwards there is a tail to drop.
        EXPECT_EQ(d.status, cut == 0 ? ReadStatus::complete : ReadStatus::tornTail);
        ASSERT_EQ(d.entries.size(), 1u);
        EXPECT_EQ(d.entries[0].kind, sound);
    }
}

TEST(JournalEntries, KindsOfALaterProgramAreSkippedAndBadPayloadsRefused) {
    JournalState start = stateWithFiveQsos();
    // The unknown kind 200 comes first, so the display mode of 2 shows that replay carried on past
    // it, and the equal log text shows that it changed nothing there.
    std::optional<JournalState> skipped =
        replay({{200, "whatever the club keeps"}, {display, byteSwitchPayload(2)}}, start);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->displayMode, 2);
    EXPECT_EQ(skipped->log.logText, start.log.logText);

    // Five records start at indexes 0 to 4, so index 5 is already the end of the log. A payload
    // must also have the exact size: one byte too many is refused just as a missing one is.
    const Entry bad[] = {
        {qsoLogged, qsoLoggedPayload("too short")},
        {qsoRemoved, qsoRemovedPayload(5)},                                    // no record begins there
        {qsoRemoved, qsoRemovedPayload(firstRecord + 5 * QSO_RECORD_LENGTH)},  // past the end
        {display, byteSwitchPayload(1) + "x"},
        {parameters, "\x01"},
        {snapshot, snapshotPayload(start).substr(1)},
    };
    for (const Entry& entry : bad) {
        SCOPED_TRACE(static_cast<int>(entry.kind));
        // Each bad entry is replayed alone, so a refusal can come only from that entry. The result
        // is no state at all, not a partly changed one.
        EXPECT_FALSE(replay({entry}, start));
    }
}

}  // namespace
}  // namespace qx0z::test
