// The station's side of the club driven through the headless platform and the headless
// stream: other stations' QSOs in the LOG screen's dupe check, the own log's changes sent
// to the stream, and the club's status line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/club_session.h"
#include "harness.h"
#include "log/club_message.h"
#include "platform/headless/headless_stream.h"
#include "ui/status_line.h"

namespace qx0z::test {
namespace {

using Tunes = std::vector<std::string>;

// A station "A" of the club on the LOG screen.
struct ClubStation {
    // The order of the members matters: the session is built from the stream and the outbox, so it
    // has to come after them and is destroyed before them.
    Harness h;
    HeadlessStream stream;
    // Serials start at 100. The station parameters take that one at the first wake, so the first
    // QSO gets 101.
    MemoryOutbox outbox{100};
    ClubSession session{stream, outbox, "A"};

    ClubStation() {
        // The fixed clock is what makes each QSO logged here carry the time 1430.
        h.setTime("14:30:00");
        session.attach(h.sys);
        h.start(Next::logScreen);
        hear();
    }
    // The news handed over and taken at the program's next wake.
    void hear() {
        h.keyboard.wake();
        h.wait(0.01);
    }
    // The payload does not say who sent it; the station is known from the subject alone. "LOG 5 E
    // W1AW 1407" gives serial, band/mode code, call and time.
    void fromStation(const std::string& station, const std::string& payload) {
        stream.deliver(clubSubject(station), payload);
        hear();
    }
    // The payloads sent so far, without the parameters'.
    std::vector<std::string> sentQsoPayloads() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match at the very start only, so this tests for
        // a prefix.
        for (const StreamMessage& m : stream.sent())
            if (m.payload.rfind("PAR", 0) != 0) out.push_back(m.payload);
        return out;
    }
    // The first Enter checks the call and the second logs it, so this works for calls that are not
    // dupes. The final wake lets the session notice the new record and send it.
    void logCall(const std::string& call) {
        h.type(call);
        h.press(keys::Enter);
        h.press(keys::Enter);
        hear();
    }
    // The status text is in code page 437, so it is converted before it is compared with the
    // literals, whose dots are UTF-8.
    std::string status() const { return cp437ToUtf8(std::string(statusOf(h.sys, StatusSlot::club).text)); }
};

TEST(ClubSession, AnotherStationsQsoIsADupeHere) {
    ClubStation a;
    a.fromStation("CW1", "LOG 5 E W1AW 1407");
    a.h.type("W1AW");
    a.h.clearTunes();
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.tunes(), Tunes{"tuneDupe"});
    EXPECT_EQ(a.h.textAt(15, 19, 19), " >>>> D U P E <<<< ");
    // For a QSO of another station, its name stands where an own QSO shows "wrkd".
    EXPECT_EQ(a.h.textAt(17, 19, 19), " CW1  14:07 40 SSB ");
    EXPECT_TRUE(a.h.cellAt(17, 19).blink);
    EXPECT_EQ(a.h.row(24), " SPACE·clear call                       ");
    a.h.clearTunes();
    // A dupe found through the club blocks logging just as an own one does: Enter is refused and
    // the total stays 0.
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.tunes(), Tunes{"tuneKeyRejected"});
    EXPECT_EQ(a.h.sys.log.qsoTotal, 0);
}

TEST(ClubSession, TheWorkedCountTakesInTheClubsQsos) {
    ClubStation a;
    a.logCall("K1ABC");
    // The five codes are other bands in SSB, so what makes the call a dupe is the own QSO on 40 m.
    for (const char* payload : {"LOG 1 A K1ABC 1401", "LOG 2 C K1ABC 1402", "LOG 3 G K1ABC 1403",
                                "LOG 4 I K1ABC 1404", "LOG 5 K K1ABC 1405"})
        a.fromStation("B", payload);
    a.h.type("K1ABC");
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.textAt(15, 19, 19), " >>>> D U P E <<<< ");
    // The QSO on the current band/mode comes first and blinks. Below it stand the three latest of
    // the others, 14:05 to 14:03; those of 14:02 and 14:01 show up just in the total of 1 + 5 = 6.
    EXPECT_EQ(a.h.textAt(17, 19, 19), " wrkd 14:30 40 SSB ");
    EXPECT_TRUE(a.h.cellAt(17, 19).blink);
    EXPECT_EQ(a.h.textAt(18, 19, 19), " B    14:05 15 SSB ");
    EXPECT_EQ(a.h.textAt(19, 19, 19), " B    14:04 17 SSB ");
    EXPECT_EQ(a.h.textAt(20, 19, 19), " B    14:03 20 SSB ");
    EXPECT_EQ(a.h.textAt(21, 19, 19), " (worked 6 times)  ");
}

TEST(ClubSession, ADeletionElsewhereFreesTheCall) {
    ClubStation a;
    a.fromStation("B", "LOG 8 E W1AW 1407");
    a.fromStation("B", "DEL 8");
    a.h.type("W1AW");
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.textAt(15, 19, 19), " ∙∙∙ OK TO QSO ∙∙∙ ");
    // The call counts as new on every band, so nothing of the deleted QSO may remain in the club's
    // records.
    EXPECT_EQ(a.h.textAt(19, 19, 19), "  N E W   C A L L  ");
}

TEST(ClubSession, MessagesThatAreNotTheClubsAreLeftAlone) {
    ClubStation a;
    // The call is in lower case here, and in the next message the station in the subject is.
    // Either is enough for the message to be ignored, so station B is not counted in the status
    // line either.
    a.fromStation("B", "LOG 8 E w1aw 1407");
    a.stream.deliver("qx0z.club.b", "LOG 9 E W1AW 1407");
    a.hear();
    a.h.type("W1AW");
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.textAt(19, 19, 19), "  N E W   C A L L  ");
    EXPECT_EQ(a.status(), "A·OFFLINE 0·0 STN·0 QSO·0 PTS");
}

TEST(ClubSession, OwnQsosAndDeletionsAreSentWithTheirSerials) {
    ClubStation a;
    a.logCall("K1ABC");
    a.logCall("W2DEF");
    a.logCall("N3GHI");
    // The first serial went to the station parameters, shared at the first wake.
    EXPECT_EQ(a.sentQsoPayloads(),
              (std::vector<std::string>{"LOG 101 E K1ABC 1430", "LOG 102 E W2DEF 1430", "LOG 103 E N3GHI 1430"}));
    // The list shows the latest QSO first, so one step down from N3GHI reaches W2DEF.
    a.h.press(keys::F3);
    a.h.press("4");
    a.h.press(keys::Down);  // W2DEF
    a.h.press(keys::F10);
    a.h.press(keys::F10);
    a.hear();
    // The deletion carries the serial of the QSO it removes. The "del" in the message id keeps it
    // apart from the id that the QSO itself was sent under, A.102.
    EXPECT_EQ(a.sentQsoPayloads().back(), "DEL 102");
    std::vector<StreamMessage> sent = a.stream.sent();
    EXPECT_EQ(sent.back().id, "A.del.102");
    EXPECT_EQ(sent.back().subject, "qx0z.club.A");
}

// A log loaded in place of the own one: the club loses the old QSOs and gets the new.
TEST(ClubSession, ALoadedLogReplacesTheSharedQsos) {
    ClubStation a;
    a.logCall("K1ABC");
    a.logCall("W2DEF");
    QsoLog loaded;
    loaded.logText = makeEmptyLogText();
    loaded.currentBandMode = 'H';
    ASSERT_TRUE(appendQsoRecord(loaded, "N3GHI", "09:05:00", 1'000'000));
    // Nothing tells the session about the exchange. It has to find out at the next wake, from the
    // log's text itself.
    a.h.sys.log.logText = loaded.logText;
    a.hear();
    // The old QSOs are withdrawn from the latest back to the first, before the new one is sent.
    // Deletions use up no serial, so the new QSO gets 103.
    EXPECT_EQ(a.sentQsoPayloads(), (std::vector<std::string>{"LOG 101 E K1ABC 1430", "LOG 102 E W2DEF 1430",
                                                             "DEL 102", "DEL 101", "LOG 103 H N3GHI 0905"}));
}

TEST(ClubSession, TheStationParametersAreSharedAsTheyChange) {
    ClubStation a;
    std::vector<StreamMessage> sent = a.stream.sent();
    ASSERT_EQ(sent.size(), 1u);
    std::optional<ClubMessage> first = decodeClubMessage(sent[0].subject, sent[0].payload);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->kind, ClubMessageKind::parameters);
    EXPECT_EQ(first->parameters, StationParameters{});

    a.h.sys.stationParameters.ownCall = "W9XYZ";
    a.hear();
    sent = a.stream.sent();
    ASSERT_EQ(sent.size(), 2u);
    std::optional<ClubMessage> second = decodeClubMessage(sent[1].subject, sent[1].payload);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->parameters.ownCall, "W9XYZ");
    // Nothing has changed since the last wake, so the parameters must not be sent a second time.
    a.hear();
    EXPECT_EQ(a.stream.sent().size(), 2u);
}

TEST(ClubSession, StatusCountsWhatWaitsAndWhatTheClubHas) {
    ClubStation a;
    EXPECT_EQ(a.status(), "A·OFFLINE 0·0 STN·0 QSO·0 PTS");
    a.logCall("K1ABC");
    a.logCall("W2DEF");
    // The number after OFFLINE counts the QSOs not yet stored and leaves out the parameters, which
    // were sent as well. The station itself is not among the STN, but its QSOs are in the totals.
    EXPECT_EQ(a.status(), "A·OFFLINE 2·0 STN·2 QSO·10 PTS");

    a.stream.link(3);
    a.stream.storeAll();
    a.fromStation("B", "LOG 1 F W1AW 1407");
    // Once everything is stored the waiting count is gone. The CW QSO adds 10 points to the 5 each
    // of the two in SSB, which gives 20.
    EXPECT_EQ(a.status(), "A·3 SRV·1 STN·3 QSO·20 PTS");
    EXPECT_TRUE(a.outbox.waiting().empty());

    a.stream.link(0, StreamProblem::notAuthorized);
    a.logCall("N3GHI");
    EXPECT_EQ(a.status(), "A·OFFLINE 1·NOT AUTHORIZED·1 STN·4 QSO·25 PTS");
    // The status line keeps to row 25 and to the LOG screen's colours.
    EXPECT_EQ(a.h.platform.statusRow()[2].ch, 'O');
    // Cell 2 is the O of OFFLINE, behind "A" and the dot. The mask keeps the low four bits of the
    // scheme's foreground, the part that the row's cell is compared on.
    EXPECT_EQ(a.h.platform.statusRow()[2].fg, static_cast<int>(a.h.sys.colourScheme[pair4].fg) & 15);
}

TEST(ClubSession, WhatTheOutboxHeldIsSentFirst) {
    Harness h;
    HeadlessStream stream;
    MemoryOutbox outbox{50};
    outbox.add({"qx0z.club.A", "A.7", "LOG 7 E K1ABC 1200"});
    outbox.add({"qx0z.club.A", "A.del.7", "DEL 7"});
    // The session is neither attached nor woken here, so creating it is enough to send what waits.
    // The order must be kept: a deletion ahead of its QSO would find nothing to delete.
    ClubSession session(stream, outbox, "A");
    std::vector<StreamMessage> sent = stream.sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, "A.7");
    EXPECT_EQ(sent[1].id, "A.del.7");
}

// One run of a station with a journal: started as the program starts, up to its LOG screen.
struct JournaledStation {
    explicit JournaledStation(std::string journalBytes, std::uint64_t firstSerial) : outbox(firstSerial) {
        journal.bytes = std::move(journalBytes);
        // The journal's bytes are filled in before the platform gets the pointer and the program
        // starts, so that the start finds the earlier run in them.
        h.platform.journal = &journal;
        h.setTime("14:30:00");
        session.attach(h.sys);
        h.start(Next::mainMenu, true);
        h.press("x");
        if (h.textAt(1, 1, 40).find("FIELD DAY LOG") == std::string::npos) h.press("x");  // the recovery box
        h.press("3");
        hear();
    }
    void hear() {
        h.keyboard.wake();
        h.wait(0.01);
    }
    std::vector<std::string> sentQsoPayloads() const {
        std::vector<std::string> out;
        for (const StreamMessage& m : stream.sent())
            if (m.payload.rfind("PAR", 0) != 0) out.push_back(m.payload);
        return out;
    }
    // Declared ahead of the harness because the platform keeps a pointer to it, and so it outlives
    // the harness.
    MemoryJournal journal;
    Harness h;
    HeadlessStream stream;
    MemoryOutbox outbox;
    ClubSession session{stream, outbox, "A"};
};

// A restart with the journal: what the stream had stored is not shared again, what it
// had not is sent again under its own id, and new QSOs take new serials.
TEST(ClubSession, TheJournalKeepsTheSerialsAndWhatWaits) {
    std::string bytes;
    {
        JournaledStation first(journal::header(), 100);
        for (const char* call : {"K1ABC", "W2DEF"}) {
            first.h.type(call);
            first.h.press(keys::Enter);
            first.h.press(keys::Enter);
            first.hear();
            // Storing happens between the two QSOs, so 101 is stored by the stream while 102 is
            // still waiting when the run ends.
            if (std::string(call) == "K1ABC") {
                first.stream.storeAll();
                first.hear();
            }
        }
        EXPECT_EQ(first.sentQsoPayloads(), std::vector<std::string>{"LOG 102 E W2DEF 1430"});
        // The bytes are copied out before the block ends, since the journal goes away with the
        // first station.
        bytes = first.journal.bytes;
    }
    // A first serial far from the old ones shows which numbers come from the journal: 102 is sent
    // again as it was, while the next new QSO gets 501.
    JournaledStation second(bytes, 500);
    std::vector<StreamMessage> sent = second.stream.sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().id, "A.102");
    EXPECT_EQ(second.sentQsoPayloads(), std::vector<std::string>{"LOG 102 E W2DEF 1430"});
    EXPECT_EQ(second.h.sys.log.qsoTotal, 2);

    second.h.type("N3GHI");
    second.h.press(keys::Enter);
    second.h.press(keys::Enter);
    second.hear();
    EXPECT_EQ(second.sentQsoPayloads().back(), "LOG 501 E N3GHI 1430");
    second.h.press(keys::F3);
    second.h.press("4");
    second.h.press(keys::Down);
    second.h.press(keys::Down);  // K1ABC, the oldest
    second.h.press(keys::F10);
    second.h.press(keys::F10);
    second.hear();
    // The QSO with serial 101 was stored in the first run and no longer waits in an outbox, so its
    // serial can be known here from the journal alone.
    EXPECT_EQ(second.sentQsoPayloads().back(), "DEL 101");
}

TEST(ClubStatus, Texts) {
    struct Case {
        int servers;
        StreamProblem problem;
        int waiting;
        const char* text;
    };
    // The waiting count appears only without a server: with three servers, 2 waiting are not
    // mentioned. Having no server adds no text of its own, since OFFLINE says it already, while
    // the other problems are spelled out after the count.
    const Case cases[] = {
        {1, StreamProblem::none, 0, "CW1·1 SRV·4 STN·1234 QSO·5678 PTS"},
        {3, StreamProblem::none, 2, "CW1·3 SRV·4 STN·1234 QSO·5678 PTS"},
        {0, StreamProblem::none, 7, "CW1·OFFLINE 7·4 STN·1234 QSO·5678 PTS"},
        {0, StreamProblem::noServer, 7, "CW1·OFFLINE 7·4 STN·1234 QSO·5678 PTS"},
        {0, StreamProblem::notAuthorized, 0, "CW1·OFFLINE 0·NOT AUTHORIZED·4 STN·1234 QSO·5678 PTS"},
        {0, StreamProblem::tlsFailed, 1, "CW1·OFFLINE 1·TLS FAILED·4 STN·1234 QSO·5678 PTS"},
        {0, StreamProblem::streamUnavailable, 1, "CW1·OFFLINE 1·NO STREAM·4 STN·1234 QSO·5678 PTS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cp437ToUtf8(clubStatusText("CW1", c.servers, c.problem, c.waiting, 4, 1234, 5678)), c.text);
    }
}

}  // namespace
}  // namespace qx0z::test
