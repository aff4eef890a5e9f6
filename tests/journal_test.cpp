// The journal under the program: the screens' changes reach it before they are
// confirmed, a restart rebuilds the state from it, and a journal that fails or cannot be
// read never costs the log.
#include <gtest/gtest.h>

#include <functional>

#include "app/recovery.h"
#include "harness.h"
#include "log/journal_entries.h"
#include "log/log_file.h"
#include "log/log_header.h"
#include "log_builder.h"
#include "ui/journal_state.h"
#include "ui/state_changes.h"
#include "ui/status_line.h"

namespace qx0z::test {
namespace {

using journal::Decoded;
using journal::ReadStatus;

// What SAVE FILE would write for this state.
std::string savedBytes(const System& sys) {
    LogText text = sys.log.logText;
    buildLogHeader(text, sys.stationParameters, sys.log.bandModeCounts);
    return logFileBytes(text);
}

std::vector<int> kindsIn(const std::string& bytes) {
    std::vector<int> kinds;
    for (const journal::Entry& e : journal::decode(bytes).entries) kinds.push_back(e.kind);
    return kinds;
}

// Starts a program on `bytes` as the last run's journal and strikes the key the about
// screen waits for.
struct Restart {
    explicit Restart(std::string bytes, std::string state = {}, const std::function<void(System&)>& before = {}) {
        journal.bytes = std::move(bytes);
        journal.state = std::move(state);
        h.platform.journal = &journal;
        if (before) before(h.sys);
        h.start(Next::mainMenu, true);
        h.press("x");
    }
    MemoryJournal journal;
    Harness h;
};

TEST(Journal, TheScreensChangesAreJournaledAndReplayToTheSameState) {
    MemoryJournal j;
    j.bytes = journal::header();  // as the start-up leaves it
    Harness h;
    h.platform.journal = &j;
    h.setTime("14:07:00");
    h.start(Next::mainMenu);
    h.press("1");
    h.type("N0CALL");
    h.press(keys::F1);
    h.press("3");
    for (const char* call : {"W1AW", "K9XYZ"}) {
        h.type(call);
        h.press(keys::Enter);
        h.press(keys::Enter);
    }
    h.press(keys::F2);
    h.press(keys::Right);
    h.press(keys::Enter);
    h.type("N0AB");
    h.press(keys::Enter);
    h.press(keys::Enter);
    h.press(keys::F3);
    h.press("4");
    h.press(keys::Down);  // the second newest, K9XYZ
    h.press(keys::F10);
    h.press(keys::F10);
    h.press(keys::Esc);
    h.press(keys::F3);
    h.press("6");
    h.press("4");
    h.press("3");
    h.press("5");
    h.press("2");
    ASSERT_EQ(h.row(10).find("1 PARAMETERS") != std::string::npos, true) << h.row(10);

    using namespace journal;
    EXPECT_EQ(kindsIn(j.bytes),
              (std::vector<int>{parameters, qsoLogged, qsoLogged, bandMode, qsoLogged, qsoRemoved, display, sound}));
    EXPECT_EQ(j.syncs, 8);  // one write, and one sync, per change

    Restart again(j.bytes);
    EXPECT_EQ(again.h.textAt(9, 3, 35), "           LOG RECOVERED           ");
    EXPECT_EQ(again.h.textAt(11, 3, 35), "              2 QSOs               ");
    EXPECT_EQ(again.h.textAt(12, 3, 35), "        the newest at 14:07        ");
    again.h.press("x");
    const System& live = h.sys;
    const System& rebuilt = again.h.sys;
    EXPECT_EQ(savedBytes(rebuilt), savedBytes(live));
    EXPECT_EQ(recordCall(rebuilt.log.logText, firstRecord + QSO_RECORD_LENGTH), "N0AB");
    EXPECT_EQ(rebuilt.log.currentBandMode, live.log.currentBandMode);
    EXPECT_EQ(rebuilt.log.bandModeMarker, live.log.bandModeMarker);
    EXPECT_EQ(rebuilt.log.qsoTotal, 2);
    EXPECT_EQ(rebuilt.displayMode, displayColour);
    EXPECT_FALSE(rebuilt.soundEnabled);
    EXPECT_TRUE(rebuilt.unsavedChanges);
    // The new journal begins with the rebuilt state, so one more restart sees it again.
    EXPECT_EQ(kindsIn(again.journal.bytes), std::vector<int>{snapshot});
}

TEST(Journal, ARecoveredLogIsShownAfterTheAboutScreenThenTheMainMenu) {
    QsoLog five = fiveQsos();
    std::string bytes = journal::header();
    for (std::size_t p = firstRecord; p < five.logText.size(); p += QSO_RECORD_LENGTH)
        bytes += journal::encodeEntry(journal::qsoLogged, journal::qsoLoggedPayload(five.logText.substr(p - 1, 20)));
    // A power cut in the middle of a sixth.
    bytes += journal::encodeEntry(journal::qsoLogged, journal::qsoLoggedPayload("E>N0CALL<xxx6xxx1006")).substr(0, 11);

    Restart r(bytes);
    EXPECT_EQ(r.h.textAt(9, 3, 35), "           LOG RECOVERED           ");
    EXPECT_EQ(r.h.textAt(11, 3, 35), "              5 QSOs               ");
    EXPECT_EQ(r.h.textAt(12, 3, 35), "        the newest at 10:05        ");
    EXPECT_EQ(r.h.textAt(14, 3, 35), "          Strike any key           ");
    r.h.press("x");
    EXPECT_NE(r.h.row(10).find("1 PARAMETERS"), std::string::npos) << r.h.row(10);
    EXPECT_EQ(r.h.sys.log.logText, five.logText);
    EXPECT_EQ(r.h.sys.log.bandModeCounts, five.bandModeCounts);
    EXPECT_EQ(r.h.sys.log.qsoTotal, 5);
}

TEST(Journal, NothingToRecoverShowsNoBox) {
    for (const std::string& bytes : {std::string(), journal::header()}) {
        Restart r(bytes);
        EXPECT_NE(r.h.row(10).find("1 PARAMETERS"), std::string::npos) << r.h.row(10);
        EXPECT_EQ(r.journal.bytes, journal::header());
    }
}

TEST(Journal, AJournalThatCannotBeReadIsKeptAsideAndTheLogStartsEmpty) {
    std::string spoiled = journal::header() + journal::encodeEntry(journal::display, journal::byteSwitchPayload(2)) +
                          journal::encodeEntry(journal::sound, journal::byteSwitchPayload(0));
    spoiled[8 + 5] ^= 1;  // the first entry's payload, with another entry behind it
    std::string foreign = "QX0ZJNL\x07 from a later program";
    for (const std::string& bytes : {spoiled, foreign}) {
        Restart r(bytes);
        EXPECT_EQ(r.h.textAt(9, 3, 35), "       JOURNAL NOT READABLE        ");
        EXPECT_EQ(r.h.textAt(11, 3, 35), "  kept as .qx0z-journal.damaged-1  ");
        EXPECT_EQ(r.h.textAt(12, 3, 35), "       the log starts empty        ");
        EXPECT_EQ(r.journal.setAsideBytes, std::vector<std::string>{bytes});
        EXPECT_EQ(r.journal.bytes, journal::header());
        EXPECT_EQ(r.h.sys.displayMode, displayBW);
        EXPECT_EQ(recordCount(r.h.sys.log.logText), 0u);
    }
}

TEST(Journal, AFailingDiskWarnsOnceAndTheLoggingGoesOn) {
    MemoryJournal j;
    j.bytes = journal::header();  // as the start-up leaves it
    j.failing = true;
    j.partialBytes = 7;  // each failed append leaves a torn entry behind
    Harness h;
    h.platform.journal = &j;
    h.start(Next::logScreen);
    h.clearTunes();
    for (const char* call : {"W1AW", "K9XYZ"}) {
        h.type(call);
        h.press(keys::Enter);
        h.press(keys::Enter);
    }
    EXPECT_EQ(recordCount(h.sys.log.logText), 2u);
    EXPECT_EQ(h.textAt(18, 10, 5), "K9XYZ");
    EXPECT_EQ(statusOf(h.sys, StatusSlot::journal).text, journalWarning);
    EXPECT_EQ(cp437ToUtf8(std::string(journalWarning)), [&] {
        std::string line;
        for (std::size_t i = 0; i < journalWarning.size(); ++i) line += static_cast<char>(h.platform.statusRow()[i].ch);
        return line;
    }());
    std::vector<std::string> tunes = h.tunes();
    EXPECT_EQ(std::count(tunes.begin(), tunes.end(), "tuneWarning"), 1);

    j.failing = false;
    h.type("N0AB");
    h.press(keys::Enter);
    h.press(keys::Enter);
    EXPECT_TRUE(statusOf(h.sys, StatusSlot::journal).text.empty());
    // The journal that missed two QSOs was begun again with the whole log.
    Decoded d = journal::decode(j.bytes);
    EXPECT_EQ(d.status, ReadStatus::complete);
    Restart r(j.bytes);
    r.h.press("x");
    EXPECT_EQ(savedBytes(r.h.sys), savedBytes(h.sys));
}

TEST(Journal, SaveAndLoadBeginANewJournalWithTheStateAsSaved) {
    TempFolder folder;
    MemoryJournal j;
    j.bytes = journal::header();  // as the start-up leaves it
    Harness h(onDisk(folder));
    h.platform.journal = &j;
    h.startWith([](System& sys) {
        recordQso(sys, "W1AW");
        recordQso(sys, "K9XYZ");
    });
    EXPECT_EQ(kindsIn(j.bytes), (std::vector<int>{journal::qsoLogged, journal::qsoLogged}));

    Harness saver(onDisk(folder));
    saver.platform.journal = &j;
    saver.sys.log = h.sys.log;
    saver.start(Next::saveFile);
    saver.type("DAY1");
    saver.press(keys::Enter);
    EXPECT_EQ(kindsIn(j.bytes), std::vector<int>{journal::snapshot});
    EXPECT_FALSE(saver.sys.unsavedChanges);
    Restart r(j.bytes);
    EXPECT_EQ(r.h.sys.lastFileName, "DAY1");
    EXPECT_FALSE(r.h.sys.unsavedChanges);
    EXPECT_EQ(folder.bytesOf("DAY1.FDD"), savedBytes(r.h.sys));
}

// A part of the program that follows the state (the club) writes what a change means to
// it in the change's own write, carries its state into every new journal, and is handed
// its entries back at the next start.
TEST(Journal, ListenersEntriesJoinTheChangesWriteOutliveANewJournalAndComeBack) {
    constexpr std::uint8_t ownKind = 200;
    struct Outbox : StateListener {
        void changed(System&, const StateChange& change, std::string& entries) override {
            if (change.kind == StateChange::Kind::qsoLogged) {
                waiting = "QSO " + std::to_string(change.record);
                journal::appendEntry(entries, ownKind, waiting);
            }
        }
        void carry(const System&, std::string& bytes) const override { journal::appendEntry(bytes, ownKind, waiting); }
        void replay(System&, const journal::Entry& e) override { handedBack.push_back(e); }
        std::string waiting;
        std::vector<journal::Entry> handedBack;
    };
    MemoryJournal j;
    j.bytes = journal::header();
    Harness h;
    h.platform.journal = &j;
    Outbox outbox;
    Listening listening(h.sys, outbox);
    int syncsBefore = -1;
    h.startWith([&](System& sys) {
        recordQso(sys, "K9XYZ");
        EXPECT_EQ(kindsIn(j.bytes), (std::vector<int>{journal::qsoLogged, ownKind}));
        syncsBefore = j.syncs;
        noteSaved(sys, "DAY1");
    });
    EXPECT_EQ(syncsBefore, 1);
    EXPECT_EQ(kindsIn(j.bytes), (std::vector<int>{journal::snapshot, ownKind}));

    MemoryJournal after;
    after.bytes = j.bytes;
    Harness again;
    again.platform.journal = &after;
    Outbox next;
    Listening listening2(again.sys, next);
    again.start(Next::mainMenu, true);
    EXPECT_EQ(next.handedBack, (std::vector<journal::Entry>{{ownKind, "QSO 0"}}));
    EXPECT_EQ(recordCount(again.sys.log.logText), 1u);
}

TEST(Journal, TheSetClockOutlivesTheJournal) {
    MemoryJournal j;
    j.bytes = journal::header();  // as the start-up leaves it
    Harness h;
    h.platform.journal = &j;
    h.setTime("12:00:00");
    h.startWith([](System& sys) { commitParameters(sys, sys.stationParameters, "03:00:00"); });
    EXPECT_EQ(h.platform.timeOfDay().substr(0, 5), "03:00");
    EXPECT_EQ(kindsIn(j.bytes), (std::vector<int>{journal::parameters, journal::clockSet}));
    ASSERT_FALSE(j.state.empty());

    // After a deliberate end only the state file is left; the next run's clock, started
    // at the machine's 12:00 again, goes on from the set time.
    Restart r(journal::header(), j.state);
    EXPECT_EQ(r.h.platform.timeOfDay().substr(0, 4), "03:0");
}

TEST(Journal, TheEndWritesUnsavedWorkFirstAndKeepsTheJournalWhenThatFails) {
    struct Case {
        const char* name;
        bool needed;
        std::optional<std::string> rescued;
        bool ended;
    };
    const Case cases[] = {
        {"nothing unsaved", false, std::nullopt, true},
        {"unsaved work rescued", true, "RESCUE01.FDD", true},
        {"unsaved work that no file took", true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryJournal j;
        j.bytes = journal::header();
        Harness h;
        h.platform.journal = &j;
        int rescues = 0;
        auto name = endJournal(h.sys, c.needed, [&](System&) {
            ++rescues;
            return c.rescued;
        });
        EXPECT_EQ(name, c.rescued);
        EXPECT_EQ(rescues, c.needed ? 1 : 0);
        EXPECT_EQ(j.ended, c.ended);
    }
}

}  // namespace
}  // namespace qx0z::test
