// The station's side of the club driven through the headless platform and the headless
// stream: other stations' QSOs in the LOG screen's dupe check, exactly the own log's
// changes sent to the stream, each in the same journal write as the change itself, and
// the club's state on row 25.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "club_station.h"
#include "log/club_message.h"
#include "log/log_file.h"
#include "log/log_header.h"

namespace qx0z::test {
namespace {

using Tunes = std::vector<std::string>;
using Payloads = std::vector<std::string>;

TEST(ClubSession, AnotherStationsQsoIsADupeHere) {
    ClubStation a;
    a.startQuietly();
    a.fromStation("CW1", "LOG 5 E W1AW 1407");
    a.h.type("W1AW");
    a.h.clearTunes();
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.tunes(), Tunes{"tuneDupe"});
    EXPECT_EQ(a.h.textAt(15, 19, 19), " >>>> D U P E <<<< ");
    EXPECT_EQ(a.h.textAt(17, 19, 19), " CW1  14:07 40 SSB ");
    EXPECT_TRUE(a.h.cellAt(17, 19).blink);
    EXPECT_EQ(a.h.row(24), " SPACE·clear call                       ");
    a.h.clearTunes();
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(a.h.sys.log.qsoTotal, 0);
}

TEST(ClubSession, TheWorkedCountTakesInTheClubsQsos) {
    ClubStation a;
    a.startQuietly();
    a.logCall("K1ABC");
    for (const char* payload : {"LOG 1 A K1ABC 1401", "LOG 2 C K1ABC 1402", "LOG 3 G K1ABC 1403",
                                "LOG 4 I K1ABC 1404", "LOG 5 K K1ABC 1405"})
        a.fromStation("B", payload);
    a.h.type("K1ABC");
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.textAt(15, 19, 19), " >>>> D U P E <<<< ");
    EXPECT_EQ(a.h.textAt(17, 19, 19), " wrkd 14:30 40 SSB ");
    EXPECT_TRUE(a.h.cellAt(17, 19).blink);
    EXPECT_EQ(a.h.textAt(18, 19, 19), " B    14:05 15 SSB ");
    EXPECT_EQ(a.h.textAt(19, 19, 19), " B    14:04 17 SSB ");
    EXPECT_EQ(a.h.textAt(20, 19, 19), " B    14:03 20 SSB ");
    EXPECT_EQ(a.h.textAt(21, 19, 19), " (worked 6 times)  ");
}

TEST(ClubSession, ADeletionElsewhereFreesTheCallWhicheverComesFirst) {
    // A deletion that the stream holds ahead of its QSO (sent again after a failure) frees
    // the call all the same.
    for (bool deletionFirst : {false, true}) {
        SCOPED_TRACE(deletionFirst ? "the deletion first" : "the QSO first");
        ClubStation a;
        a.startQuietly();
        if (deletionFirst) a.fromStation("B", "DEL 8");
        a.fromStation("B", "LOG 8 E W1AW 1407");
        if (!deletionFirst) a.fromStation("B", "DEL 8");
        a.h.type("W1AW");
        a.h.press(keys::Enter);
        EXPECT_EQ(a.h.textAt(15, 19, 19), " ∙∙∙ OK TO QSO ∙∙∙ ");
        EXPECT_EQ(a.h.textAt(19, 19, 19), "  N E W   C A L L  ");
    }
}

// Forged or spoiled messages are never shown, but counted by the subject they came on.
TEST(ClubSession, MessagesThatAreNotTheClubsAreDroppedAndCounted) {
    ClubStation a;
    a.startQuietly();
    a.fromStation("B", "LOG 8 E w1aw 1407");
    a.stream.deliver("qx0z.club.b", "LOG 9 E W1AW 1407");
    // On C's subject, a QSO that names B in its payload.
    a.fromStation("C", "2 LOG B 0f3c9a1b22d4e5f6 1 classic E W1AW 1407");
    a.fromStation("C", "2 PAR C 0f3c9a1b22d4e5f6 2 classic \x1b[2J");
    a.h.type("W1AW");
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.textAt(19, 19, 19), "  N E W   C A L L  ");
    EXPECT_EQ(a.session.dropped(), (std::map<std::string, int>{{"B", 1}, {"C", 2}, {"b", 1}}));
    EXPECT_EQ(a.session.index().stationsHeard(), 0);
    EXPECT_NE(a.row25().find("DROPPED 2 C"), std::string::npos) << a.row25();
}

TEST(ClubSession, OwnQsosAndDeletionsAreSentWithTheirSerials) {
    ClubStation a;
    a.startQuietly();
    a.logCall("K1ABC");
    a.logCall("W2DEF");
    a.logCall("N3GHI");
    // The first serial went to the station parameters, shared at the start.
    EXPECT_EQ(a.sentPayloads(),
              (Payloads{a.qso(101, "E K1ABC 1430"), a.qso(102, "E W2DEF 1430"), a.qso(103, "E N3GHI 1430")}));
    deleteQso(a, 1);  // W2DEF
    EXPECT_EQ(a.sentPayloads().back(), a.deletion(104, 102));
    std::vector<StreamMessage> sent = a.stream.sent();
    EXPECT_EQ(sent.back().id, "A." + a.run() + ".104");
    EXPECT_EQ(sent.back().subject, "qx0z.club.A");
}

// Two deletions typed so fast that each key is there when the program next reads one, so
// that it never waits (and never wakes) between them: each is a deletion of its own QSO,
// and nothing else is shared again.
TEST(ClubSession, TwoDeletionsTypedAheadShareTwoDeletions) {
    ClubStation a;
    a.startQuietly();
    for (const char* call : {"K1ABC", "W2DEF", "N3GHI", "K4JKL"}) a.logCall(call);
    a.h.press(keys::F3);
    a.h.press("4");  // DELETE QSO, the newest chosen
    struct WakeCount : StateListener {
        void woken(System&) override { ++wakes; }
        void changed(System&, const StateChange& c, std::string&) override {
            if (c.kind == StateChange::Kind::qsoRemoved) wakesAtRemoval.push_back(wakes);
        }
        int wakes = 0;
        std::vector<int> wakesAtRemoval;
    } count;
    Listening listening(a.h.sys, count);
    // From the first F10 on, each key lands just behind the screen's flush of the keys
    // typed before it: F10 (ARE YOU SURE), F10, F2 (choose again: N3GHI, now the
    // newest), Down (W2DEF), F10, F10.
    for (auto [key, read] : std::vector<std::pair<std::string, long>>{
             {keys::F10, 3}, {keys::F2, 5}, {keys::Down, 7}, {keys::F10, 8}, {keys::F10, 10}})
        a.h.keyboard.typeAfterReads(key, read);
    a.h.press(keys::F10);
    ASSERT_EQ(count.wakesAtRemoval.size(), 2u);
    EXPECT_EQ(count.wakesAtRemoval[0], count.wakesAtRemoval[1]) << "the program waited between the deletions";
    EXPECT_EQ(a.h.sys.log.qsoTotal, 2);
    EXPECT_EQ(recordCall(a.h.sys.log.logText, firstRecord + QSO_RECORD_LENGTH), "N3GHI");
    a.hear();
    EXPECT_EQ(a.sentPayloads(),
              (Payloads{a.qso(101, "E K1ABC 1430"), a.qso(102, "E W2DEF 1430"), a.qso(103, "E N3GHI 1430"),
                        a.qso(104, "E K4JKL 1430"), a.deletion(105, 104), a.deletion(106, 102)}));
}

// A QSO, its club entries and its message to share cost one sync of the journal before the
// screen confirms the QSO; the message goes out once that write is done, and the stream's
// acknowledgement is journaled without a sync of its own.
TEST(ClubSession, AQsoIsOneSyncAndItsMessageLeavesAfterIt) {
    MemoryJournal journal;
    journal.bytes = journal::header();
    ClubStation a("A", 100, &journal);
    a.startQuietly();
    int before = journal.syncs;
    std::size_t sentBefore = a.stream.sent().size();
    std::size_t bytesBefore = journal.bytes.size();
    a.logCall("K1ABC");
    EXPECT_EQ(journal.syncs, before + 1);
    std::vector<int> kinds;
    for (const journal::Entry& e : journal::decode(journal.bytes).entries) kinds.push_back(e.kind);
    EXPECT_EQ(std::vector<int>(kinds.end() - 3, kinds.end()),
              (std::vector<int>{journal::qsoLogged, journal::clubShared, journal::clubWaiting}));
    EXPECT_EQ(a.stream.sent().size(), sentBefore + 1);
    EXPECT_GT(journal.bytes.size(), bytesBefore);

    int afterQso = journal.syncs;
    a.storeAll();
    EXPECT_EQ(journal.syncs, afterQso);
    EXPECT_EQ(journal::decode(journal.bytes).entries.back().kind, journal::clubStored);
}

// LOAD FILE of a log in place of the own one: the club loses the old QSOs and gets the new
// ones, each once, and the new journal begins with all of it in one write.
TEST(ClubSession, ALoadedLogReplacesTheSharedQsosInOneWrite) {
    TempFolder folder;
    QsoLog loaded;
    loaded.logText = makeEmptyLogText();
    loaded.currentBandMode = 'H';
    for (const char* call : {"N3GHI", "K4JKL", "W5MNO"}) ASSERT_TRUE(appendQsoRecord(loaded, call, "09:05:00", 1'000'000));
    buildLogHeader(loaded.logText, StationParameters{}, BandModeCounts{});
    folder.put("DAY1.FDD", logFileBytes(loaded.logText));

    MemoryJournal journal;
    journal.bytes = journal::header();
    ClubStation a("A", 100, &journal, onDisk(folder));
    a.startQuietly();
    a.logCall("K1ABC");
    a.logCall("W2DEF");
    a.h.press(keys::F3);
    a.h.press("6");  // MAIN MENU
    ASSERT_NE(a.h.textAt(8, 10, 22).find("MAIN MENU"), std::string::npos);
    int before = journal.syncs;
    a.h.press("2");
    a.h.type("DAY1");
    a.h.press(keys::Enter);
    a.h.press(keys::Enter);  // Existing log data WILL BE LOST
    ASSERT_EQ(a.h.textAt(14, 5, 32), "     ***  FILE  LOADED  ***     ");
    EXPECT_EQ(journal.syncs, before + 1);
    a.hear();
    EXPECT_EQ(a.sentPayloads(), (Payloads{a.qso(101, "E K1ABC 1430"), a.qso(102, "E W2DEF 1430"), a.deletion(103, 102),
                                          a.deletion(104, 101), a.qso(105, "H N3GHI 0905"), a.qso(106, "H K4JKL 0905"),
                                          a.qso(107, "H W5MNO 0905")}));
    // What the new journal holds is what a restart needs: the three QSOs' keys, and the
    // messages not yet stored.
    std::vector<journal::Entry> entries = journal::decode(journal.bytes).entries;
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, journal::snapshot);
    const std::string run = a.run();
    EXPECT_EQ(entries[1], (journal::Entry{journal::clubSerials, run + ".105 " + run + ".106 " + run + ".107"}));
}

TEST(ClubSession, TheStationParametersAreSharedAsTheyChange) {
    ClubStation a;
    a.startQuietly(Next::mainMenu);
    std::vector<StreamMessage> sent = a.stream.sent();
    ASSERT_EQ(sent.size(), 1u);
    std::optional<ClubMessage> first = decodeClubMessage(sent[0].subject, sent[0].payload);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->kind, ClubMessageKind::parameters);
    EXPECT_EQ(first->parameters, StationParameters{});

    a.h.press("1");
    a.h.type("W9XYZ");
    a.h.press(keys::F1);
    a.hear();
    sent = a.stream.sent();
    ASSERT_EQ(sent.size(), 2u);
    std::optional<ClubMessage> second = decodeClubMessage(sent[1].subject, sent[1].payload);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->parameters.ownCall, "W9XYZ");
    // F1 again without a change shares nothing.
    a.h.press("1");
    a.h.press(keys::F1);
    a.hear();
    EXPECT_EQ(a.stream.sent().size(), 2u);
}

// Row 25 as the operator reads it on the LOG screen, from what the stream last told.
TEST(ClubSession, Row25SaysWhatIsStoredAndWhatTheClubHas) {
    struct Step {
        const char* what;
        std::function<void(ClubStation&)> act;
        const char* row25;
    };
    const Step steps[] = {
        {"no server told yet", [](ClubStation&) {}, "A·OFFLINE 0·0 STN·0 QSO·0 PTS"},
        {"two QSOs while offline", [](ClubStation& a) { a.logCall("K1ABC"), a.logCall("W2DEF"); },
         "A·OFFLINE 2·0 STN·2 QSO·10 PTS"},
        {"a server answers, the stream not yet stored them",
         [](ClubStation& a) {
             a.stream.link(3);
             a.hear();
         },
         "A·3 SRV·SENDING 2·0 STN·2 QSO·10 PTS"},
        {"stored; another station heard",
         [](ClubStation& a) {
             a.storeAll();
             a.fromStation("B", "LOG 1 F W1AW 1407");
         },
         "A·3 SRV·1 STN·3 QSO·20 PTS"},
        {"publishes not acknowledged for seconds",
         [](ClubStation& a) {
             a.stream.link(3, StreamProblem::none, false);
             a.logCall("N3GHI");
         },
         "A·NOT STORED 1·1 STN·4 QSO·25 PTS"},
        {"a server without the stream", [](ClubStation& a) {
             a.stream.link(0, StreamProblem::streamUnavailable);
             a.hear();
         },
         "A·NOT STORED 1·NO STREAM·4 QSO·25 PTS"},
        {"refused", [](ClubStation& a) {
             a.stream.link(0, StreamProblem::notAuthorized);
             a.hear();
         },
         "A·OFFLINE 1·NOT AUTHORIZED·4 QSO·25 PTS"},
    };
    ClubStation a;
    a.startQuietly();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(a);
        EXPECT_EQ(a.row25(), step.row25);
    }
    // The status line keeps to row 25 and to the LOG screen's colours.
    EXPECT_EQ(a.h.platform.statusRow()[2].fg, static_cast<int>(a.h.sys.colourScheme[pair4].fg) & 15);
}

TEST(ClubSession, AServerWithoutJetStreamIsNamed) {
    ClubStation a;
    a.startQuietly();
    a.stream.link(0, StreamProblem::noJetStream);
    a.hear();
    EXPECT_EQ(a.row25(), "A·NO JETSTREAM·0 STN·0 QSO·0 PTS");
    a.logCall("K1ABC");
    EXPECT_EQ(a.row25(), "A·NOT STORED 1·NO JETSTREAM·1 QSO·5 PTS");
}

// A station of today's rules shares each QSO with its date and exchange, takes the QSOs of
// stations of its rules, and leaves those of the classic rules out, saying so.
TEST(ClubSession, TodaysRulesShareTheExchangeAndRefuseAClubOfOtherRules) {
    ClubStation a("A", 100, nullptr, nullptr, currentRules);
    a.startQuietly();
    a.h.type("W1AW");
    a.h.press(keys::Enter);
    a.h.type("2A CT");
    a.h.press(keys::Enter);
    a.hear();
    ASSERT_EQ(a.h.sys.log.qsoTotal, 1);
    const std::string code(1, a.h.sys.log.currentBandMode);
    EXPECT_EQ(a.sentPayloads(), Payloads{a.qso(101, code + " W1AW 1430 20250628 2A CT")});

    const std::string run = "0f3c9a1b22d4e5f6";
    a.fromStation("C", "2 LOG C " + run + " 1 current " + code + " K1ABC 1407 20250628 1A DX");
    a.fromStation("B", "LOG 5 E K9XYZ 1407");
    a.fromStation("B", "2 LOG B " + run + " 2 classic E N0CW 1408");
    EXPECT_EQ(a.session.index().worked("K1ABC").size(), 1u);
    EXPECT_TRUE(a.session.index().worked("K9XYZ").empty());
    EXPECT_TRUE(a.session.index().worked("N0CW").empty());
    EXPECT_EQ(a.session.index().stationsHeard(), 1);
    ASSERT_EQ(a.session.otherRules().size(), 1u);
    EXPECT_EQ(a.session.otherRules().at("B").rules, &classicRules);
    EXPECT_EQ(a.session.otherRules().at("B").messages, 2);
    EXPECT_NE(a.row25().find("RULES DIFFER: B"), std::string::npos) << a.row25();
}

// A restart with the journal: what the stream had stored is not shared again, what it
// had not is sent again under its own id, and new QSOs take new serials.
TEST(ClubSession, TheJournalKeepsTheSerialsAndWhatWaits) {
    MemoryJournal journal;
    journal.bytes = journal::header();
    std::string firstPayload;
    std::uint64_t firstRun = 0;
    {
        ClubStation first("A", 100, &journal);
        first.start(Next::logScreen);
        first.logCall("K1ABC");
        first.storeAll();
        first.logCall("W2DEF");
        firstPayload = first.qso(102, "E W2DEF 1430");
        firstRun = first.session.run();
        EXPECT_EQ(first.sentPayloads(), Payloads{firstPayload});
    }
    ClubStation second("A", 50, &journal);
    second.start(Next::logScreen);
    second.h.press("x");  // LOG RECOVERED
    second.hear();
    std::vector<StreamMessage> sent = second.stream.sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().id, "A." + runIdText(firstRun) + ".102");
    EXPECT_EQ(second.sentPayloads(), Payloads{firstPayload});
    EXPECT_EQ(second.h.sys.log.qsoTotal, 2);

    // A new run: its own id, and serials behind the journal's whatever the clock says;
    // the QSOs of the earlier run keep their keys.
    EXPECT_NE(second.session.run(), firstRun);
    second.logCall("N3GHI");
    EXPECT_EQ(second.sentPayloads().back(), second.qso(104, "E N3GHI 1430"));
    deleteQso(second, 2);  // K1ABC, the oldest
    EXPECT_EQ(second.sentPayloads().back(), second.deletion(105, 101, firstRun));
}

}  // namespace
}  // namespace qx0z::test
