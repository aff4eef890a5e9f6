// A station taken over from the club's stream, on the headless platform: the own log and
// parameters rebuilt before the about screen, the LOG RECOVERED box after it, the rebuilt
// QSOs neither shared again nor counted twice, new QSOs going on from them; the status
// line's IN USE while another program has the name; the reading of a stream to its end.
#include "app/club_takeover.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/club_session.h"
#include "harness.h"
#include "platform/headless/headless_stream.h"
#include "platform/stream_reading.h"
#include "ui/status_line.h"

namespace qx0z::test {
namespace {

// The LL on the first factor makes the whole product 64 bits wide, which the multiples taken below
// need: 61 * secondNs is 61,000,000,000, far past what 32 bits can hold.
constexpr std::int64_t secondNs = 1000LL * 1000 * 1000;

// Nanoseconds since the epoch by the wall clock, the scale of storedAt. The tests that run a
// session stamp their messages relative to this moment, so "5 s ago" holds whenever they are run.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Leaves the kind at its default, which the reading tests below count as Kind::message. A storedAt
// of 0 stands for a stream that gives no time. The sequence numbers the whole stream, while the
// serial inside the payload belongs to one station.
StreamNews message(std::uint64_t sequence, const std::string& station, const std::string& payload,
                   std::int64_t storedAt = 0) {
    StreamNews n;
    n.sequence = sequence;
    n.subject = clubSubject(station);
    n.payload = payload;
    n.storedAt = storedAt;
    return n;
}

// News of the connection instead of a message. lastSequence is the goal of a reading: after
// link(1, 2) it is complete once message 2 has come, and after link(1, 0) there is nothing to wait
// for.
StreamNews link(int servers, std::uint64_t lastSequence, StreamProblem problem = StreamProblem::none) {
    StreamNews n;
    n.kind = StreamNews::Kind::link;
    n.servers = servers;
    n.lastSequence = lastSequence;
    n.problem = problem;
    return n;
}

// The stream as a spare laptop for "A" finds it: A's three QSOs (one of them deleted
// again, one more after it) and its parameters, and B's QSO.
std::vector<StreamNews> streamOfA(std::int64_t storedAt = 0) {
    // The sequences 1 to 7 run over both stations, A's serials from 500 to 504. DEL 501 takes
    // W2DEF out again, which leaves K1ABC, N3GHI and K4JKL. The parameters use up a serial as
    // well, so 504 is the last one taken and new messages of A start at 505.
    return {
        message(1, "A", "LOG 500 E K1ABC 1401", storedAt),
        message(2, "B", "LOG 7 E W1AW 1402", storedAt),
        message(3, "A", "LOG 501 H W2DEF 1403", storedAt),
        message(4, "A", "LOG 502 E N3GHI 1404", storedAt),
        message(5, "A", "DEL 501", storedAt),
        message(6, "A", "LOG 503 E K4JKL 1405", storedAt),
        message(
            7, "A",
            std::string("PAR 504 ") +
                [] {
                    // The header comes from the program's own builder, since decoding refuses one
                    // that is too short or lacks its signature. The call is set so that a test can
                    // see the parameters came from the stream.
                    LogText header = makeEmptyLogText();
                    StationParameters p;
                    p.ownCall = "W9XYZ";
                    buildLogHeader(header, p, BandModeCounts{});
                    return header;
                }(),
            storedAt),
    };
}

// The members are initialised in the order of their declaration, and that order matters:
// prefetched refers to stream, outbox takes its first serial from takenOver, and session refers to
// both prefetched and outbox.
struct SpareLaptop {
    Harness h;
    HeadlessStream stream;
    PrefetchedStream prefetched;
    StationFromStream takenOver;
    MemoryOutbox outbox;
    ClubSession session;

    // onStream is needed twice, so it is not moved into prefetched: the session still receives it
    // as news, and the station is rebuilt from it. With streamOfA() lastSerial is 504, which makes
    // 505 the first serial of the outbox.
    explicit SpareLaptop(std::vector<StreamNews> onStream)
        : prefetched(stream, onStream),
          takenOver(stationFromStream(clubMessages(onStream), "A")),
          outbox(takenOver.lastSerial + 1),
          session(prefetched, outbox, "A") {
        // The session has to know the rebuilt QSOs and their serials before the program runs.
        // Without them it could not tell these QSOs from new ones, and they would go out to the
        // club a second time.
        session.adopt(takenOver.log.logText, takenOver.serials);
        session.attach(h.sys);
        h.setTime("15:00:00");
        h.startWith([this](System& s) {
            startUp(s, &takenOver);
            runProgram(s);
        });
    }
    std::vector<std::string> sentPayloads() const {
        std::vector<std::string> out;
        // Keeps the kind and the serial and drops the rest. Searching from index 4 skips the blank
        // after the three-letter kind, so "LOG 506 E W7NEW 1500" is cut at index 7 to "LOG 506". A
        // payload without a second blank stays whole, because find then gives npos.
        for (const StreamMessage& m : stream.sent()) out.push_back(m.payload.substr(0, m.payload.find(' ', 4)));
        return out;
    }
    // The news taken at the program's next wake.
    void hear() {
        h.keyboard.wake();
        h.wait(0.01);
    }
    // The status text is held in CP437; it is converted so that its middle dots compare equal to
    // those in the UTF-8 literals below.
    std::string status() const { return cp437ToUtf8(std::string(statusOf(h.sys, StatusSlot::club).text)); }
};

// The box says three QSOs because W2DEF was deleted on the stream, and its time is that of K4JKL,
// the last one logged. The about screen takes the first key and the box the second, so the order
// of the key presses is part of what is tested.
TEST(Takeover, TheOwnLogComesBackFromTheStreamAndSaysSoAfterTheAboutScreen) {
    SpareLaptop a(streamOfA());
    EXPECT_EQ(a.h.textAt(22, 14, 14), "Strike ANY key");
    a.h.press(" ");
    EXPECT_EQ(a.h.textAt(9, 2, 37), "║           LOG RECOVERED           ║");
    EXPECT_EQ(a.h.textAt(11, 2, 37), "║              3 QSOs               ║");
    EXPECT_EQ(a.h.textAt(12, 2, 37), "║        the newest at 14:05        ║");
    EXPECT_EQ(a.h.textAt(13, 2, 37), "║      from the club's stream       ║");
    EXPECT_EQ(a.h.textAt(14, 2, 37), "║          Strike any key           ║");
    a.h.press(" ");
    EXPECT_EQ(a.h.textAt(8, 10, 22), "║     MAIN MENU     ║░");

    EXPECT_EQ(a.h.sys.log.qsoTotal, 3);
    // Records are 20 characters long, so adding two lengths to firstRecord reaches the third
    // record. It is K4JKL, as the deleted W2DEF left no gap between N3GHI and its neighbours.
    EXPECT_EQ(recordCall(a.h.sys.log.logText, firstRecord + 2 * QSO_RECORD_LENGTH), "K4JKL");
    EXPECT_EQ(a.h.sys.stationParameters.ownCall, "W9XYZ");
    // The rebuilt QSOs are on the stream already, and are the own ones: only the parameters
    // go out, and the club counts B's QSO and the three once.
    EXPECT_EQ(a.sentPayloads(), std::vector<std::string>{"PAR 505"});
    EXPECT_EQ(a.status(), "A·OFFLINE 0·1 STN·4 QSO·20 PTS");
}

// A rebuilt QSO must work like one logged here: K1ABC is found as a dupe with its time from the
// stream. The new QSO then becomes number 4, and its serial 506 follows the 505 that the
// parameters took at the start.
TEST(Takeover, NewQsosGoOnFromTheRebuiltOnes) {
    SpareLaptop a(streamOfA());
    a.h.press(" ");
    a.h.press(" ");
    a.h.press("3");
    a.h.type("K1ABC");  // its own, from before: a dupe
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.textAt(15, 19, 19), " >>>> D U P E <<<< ");
    EXPECT_EQ(a.h.textAt(17, 19, 19), " wrkd 14:01 40 SSB ");
    a.h.press(" ");
    a.h.type("W7NEW");
    a.h.press(keys::Enter);
    a.h.press(keys::Enter);
    a.hear();
    EXPECT_EQ(a.h.textAt(18, 1, 14), "║   4    W7NEW");
    EXPECT_EQ(a.sentPayloads(), (std::vector<std::string>{"PAR 505", "LOG 506"}));
}

// A journal's log at the start, as the stream's QSOs of the station plus `extra` calls.
struct StationWithJournal {
    // Here the program starts with a log of its own, while the session has adopted what the stream
    // holds, so the two have to be compared. The outbox starts at 600, which keeps the serials
    // given out here apart from the stream's 500 to 504.
    Harness h;
    HeadlessStream stream;
    MemoryOutbox outbox{600};
    ClubSession session{stream, outbox, "A"};

    StationWithJournal(const std::vector<std::string>& calls) {
        StationFromStream onStream = stationFromStream(clubMessages(streamOfA()), "A");
        session.adopt(onStream.log.logText, onStream.serials);
        session.attach(h.sys);
        h.setTime("15:00:00");
        // The calls are captured by value, so the program's function does not depend on the
        // constructor's reference parameter.
        h.startWith([calls](System& s) {
            s.log.logText = makeEmptyLogText();
            for (const std::string& call : calls) {
                // An entry is the call, a colon, the band and mode letter and the time. In
                // "K1ABC:E14:01" the first colon is at 5, so the letter is at 6 and the time
                // starts at 7; the seconds are added to it.
                std::size_t colon = call.find(':');
                // appendQsoRecord is given no band or mode, so the log's current one has to be set
                // before the call. The largest 64-bit value as free space keeps the storage limit
                // out of this test.
                s.log.currentBandMode = call[colon + 1];
                appendQsoRecord(s.log, call.substr(0, colon), call.substr(colon + 2) + ":00", ~std::uint64_t{0});
                countQso(s.log);
            }
            runProgram(s);
        });
        h.keyboard.wake();
        h.wait(0.01);
    }
    std::vector<std::string> sentQsos() const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the very start only, so this is a test for the
        // prefix. The parameters are left out because the cases are about QSOs and deletions.
        for (const StreamMessage& m : stream.sent())
            if (m.payload.rfind("PAR", 0) != 0) out.push_back(m.payload);
        return out;
    }
};

TEST(Takeover, AJournalsQsosTheStreamLacksAreSharedAndTheOthersNotAgain) {
    struct Case {
        const char* name;
        std::vector<std::string> journal;
        std::vector<std::string> sent;
    };
    // In the first case the journal begins with all that the stream has, so just the two QSOs
    // after it go out, as 600 and 601. In the last the logs have nothing in common: the deletions
    // run from the newest serial to the oldest and skip 501, which is deleted already.
    const std::vector<Case> cases = {
        {"the stream's three, then two logged while cut off",
         {"K1ABC:E14:01", "N3GHI:E14:04", "K4JKL:E14:05", "W5NEW:H15:00", "W6NEW:H15:00"},
         {"LOG 600 H W5NEW 1500", "LOG 601 H W6NEW 1500"}},
        {"the stream's three alone", {"K1ABC:E14:01", "N3GHI:E14:04", "K4JKL:E14:05"}, {}},
        // Not the stream's log: the own log stands, the stream's copies go, and it is shared
        // under new serials.
        {"another log", {"W5NEW:H15:00"}, {"DEL 503", "DEL 502", "DEL 500", "LOG 600 H W5NEW 1500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StationWithJournal a(c.journal);
        EXPECT_EQ(a.sentQsos(), c.sent);
        EXPECT_EQ(a.h.sys.log.qsoTotal, static_cast<int>(c.journal.size()));
    }
}

// B's QSO gives A nothing to rebuild. No recovery box comes up, so a single key leads from the
// about screen to the menu, and the own log stays empty.
TEST(Takeover, NothingOnTheStreamChangesNothing) {
    SpareLaptop a({message(1, "B", "LOG 7 E W1AW 1402")});
    a.h.press(" ");
    EXPECT_EQ(a.h.textAt(8, 10, 22), "║     MAIN MENU     ║░");
    EXPECT_EQ(a.h.sys.log.qsoTotal, 0);
}

TEST(Takeover, StatusSaysInUseWhileAnotherProgramHadTheNameWithinTheMinute) {
    struct Case {
        const char* name;
        std::int64_t toldAgoNs;     // 0: the start-up told nothing
        bool delivered;           // a message of the name from another program since the start
        bool inUse;
    };
    // The limit is a minute: 5 s is inside it and 61 s outside. The messages given to the start
    // are 5 s old in all four cases, yet the last one expects no IN USE, so they do not count by
    // themselves.
    const std::vector<Case> cases = {
        {"taken over from one heard 5 s ago", 5 * secondNs, false, true},
        {"taken over from one heard 61 s ago", 61 * secondNs, false, false},
        {"another program's message since the start", 0, true, true},
        {"nothing told, nothing since", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream's messages from before the start are the start-up's to weigh.
        SpareLaptop a(streamOfA(nowNs() - 5 * secondNs));
        if (c.toldAgoNs != 0) a.session.heardElsewhere(nowNs() - c.toldAgoNs);
        // Sequence 8 follows the seven of streamOfA(). Serial 900 was not given out by this
        // outbox, which starts at 505, so the message must come from another program under the
        // same name.
        if (c.delivered) a.stream.tell(message(8, "A", "LOG 900 E W9ZZZ 1500", nowNs()));
        a.hear();
        EXPECT_EQ(a.status().rfind("A·IN USE·", 0) == 0, c.inUse) << a.status();
    }
}

// The stream hands a station its own messages back. The echo has the name A and a storedAt of now,
// so nothing but its being recognised as sent from here keeps IN USE off the status line.
TEST(Takeover, TheOwnEchoIsNoOtherProgram) {
    SpareLaptop a({});
    a.h.press(" ");
    // at(0) throws if nothing was sent, so a missing parameters message ends the test here instead
    // of reading past the end.
    StreamMessage sent = a.stream.sent().at(0);
    a.stream.tell(message(1, "A", sent.payload, nowNs()));
    a.hear();
    EXPECT_EQ(a.status(), "A·OFFLINE 0·0 STN·0 QSO·0 PTS");
}

TEST(Takeover, NameHeardAgoCountsOnlyThatStationWithinTheMinute) {
    // A constant time makes the results independent of the real clock, and it is large enough that
    // the times subtracted from it stay positive.
    const std::int64_t now = 1'000'000 * secondNs;
    struct Case {
        const char* name;
        std::vector<StreamNews> news;
        std::optional<long long> ago;
    };
    // Any kind of message shows the name in use: in the second case the deletion 12 s ago counts,
    // not the QSO 50 s ago. The limit is exclusive, so exactly 60 s is over, and a storedAt of 0
    // gives no answer at all.
    const std::vector<Case> cases = {
        {"nothing on the stream", {}, std::nullopt},
        {"the newest of the station's counts",
         {message(1, "A", "LOG 1 E K1A 1200", now - 50 * secondNs), message(2, "A", "DEL 1", now - 12 * secondNs)},
         12},
        {"another station is no matter", {message(1, "B", "LOG 1 E K1A 1200", now - secondNs)}, std::nullopt},
        {"a minute ago is over", {message(1, "A", "LOG 1 E K1A 1200", now - 60 * secondNs)}, std::nullopt},
        {"a stream that gives no time", {message(1, "A", "LOG 1 E K1A 1200", 0)}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameHeardAgo(c.news, "A", now), c.ago);
    }
}

TEST(StreamReading, ReadsToTheLastMessageTheStreamHeldOrStopsWhenItCannot) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        std::vector<StreamNews> news;
        bool complete;
        std::size_t messages;
    };
    // The order of link and messages does not matter, as what counts is whether the link's last
    // sequence was reached. A refusal leaves the reading incomplete, while an unavailable stream
    // may still become ready. With link(1, 3) and messages 1 and 2 the goal is out of reach, so
    // the time limit ends the reading.
    const std::vector<Case> cases = {
        {"every message up to the last", {link(1, 2), message(1, "A", "x"), message(2, "A", "y")}, true, 2},
        {"the messages may come before the link", {message(1, "A", "x"), link(3, 1)}, true, 1},
        {"an empty stream", {link(1, 0)}, true, 0},
        {"a server refusing", {link(0, 0, StreamProblem::notAuthorized)}, false, 0},
        {"a stream being set up is waited for",
         {link(0, 0, StreamProblem::streamUnavailable), link(1, 1), message(1, "A", "x")},
         true,
         1},
        {"a message missing: the limit ends it", {link(1, 3), message(1, "A", "x"), message(2, "A", "y")}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessStream stream;
        for (const StreamNews& n : c.news) stream.tell(n);
        StreamReading reading = readStreamToEnd(stream, milliseconds(30));
        EXPECT_EQ(reading.complete, c.complete);
        std::size_t messages = 0;
        // The comparison adds 1 for a message and 0 for link news.
        for (const StreamNews& n : reading.news) messages += n.kind == StreamNews::Kind::message;
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(reading.news.size(), c.news.size());  // nothing taken is lost
    }
}

// The first stream has no news at all, so the notice after 10 ms is given and the reading fails at
// 60 ms; the notice must not repeat in between. The second is complete at once, which leaves the
// shared counter at 1.
TEST(StreamReading, ASlowStreamIsToldOnceAndAQuickOneNever) {
    using std::chrono::milliseconds;
    HeadlessStream slowStream;
    int told = 0;
    EXPECT_FALSE(readStreamToEnd(slowStream, milliseconds(60), [&] { ++told; }, milliseconds(10)).complete);
    EXPECT_EQ(told, 1);

    HeadlessStream quick;
    quick.tell(link(1, 0));
    EXPECT_TRUE(readStreamToEnd(quick, milliseconds(60), [&] { ++told; }, milliseconds(10)).complete);
    EXPECT_EQ(told, 1);
}

// One takeNews call returns the prefetched news and then what the stream underneath has. The
// prefetched part is handed out once, so the next call is empty. Sending passes straight through
// to that stream.
TEST(StreamReading, ThePrefetchedNewsComeFirstThenTheStreams) {
    HeadlessStream stream;
    PrefetchedStream prefetched(stream, {message(1, "A", "first")});
    stream.tell(message(2, "A", "second"));
    std::vector<StreamNews> news = prefetched.takeNews();
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[0].payload, "first");
    EXPECT_EQ(news[1].payload, "second");
    EXPECT_TRUE(prefetched.takeNews().empty());
    prefetched.send({"s", "id", "p"});
    EXPECT_EQ(stream.sent().size(), 1u);
}

}  // namespace
}  // namespace qx0z::test
