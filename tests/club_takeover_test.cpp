// A station taken over from the club's stream, on the headless platform: the own log and
// parameters rebuilt before the about screen, the LOG RECOVERED box after it, the rebuilt
// QSOs neither shared again nor counted twice, new QSOs going on from them on the band and
// mode of the newest; the status line's IN USE while another program has the name; the
// check of the name at start; the reading of a stream to its end.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/club_name_check.h"
#include "app/stream_reading.h"
#include "club_station.h"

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

StreamNews link(int servers, std::uint64_t lastSequence, StreamProblem problem = StreamProblem::none) {
    StreamNews n;
    n.kind = StreamNews::Kind::link;
    n.servers = servers;
    n.lastSequence = lastSequence;
    n.problem = problem;
    n.connected = servers > 0 || problem == StreamProblem::noJetStream || problem == StreamProblem::streamUnavailable;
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

// A spare laptop for "A", its clock at 15:00, started on `onStream`.
struct SpareLaptop : ClubStation {
    explicit SpareLaptop(const std::vector<StreamNews>& onStream, MemoryJournal* journal = nullptr)
        : ClubStation("A", 1, journal) {
        h.setTime("15:00:00");
        start(Next::mainMenu, onStream);
    }
    // "KIND SERIAL" of each message sent ("2 PAR A RUN 505 ..." is "PAR 505").
    std::vector<std::string> sentHeads() const {
        std::vector<std::string> out;
        for (const std::string& p : sentPayloads(true)) {
            std::istringstream words(p);
            std::string version, kind, station, run, serial;
            words >> version >> kind >> station >> run >> serial;
            out.push_back(kind + " " + serial);
        }
        return out;
    }
};

TEST(Takeover, TheOwnLogComesBackFromTheStreamAndSaysSoAfterTheAboutScreen) {
    SpareLaptop a(streamOfA());
    EXPECT_EQ(a.h.textAt(9, 2, 37), "║           LOG RECOVERED           ║");
    EXPECT_EQ(a.h.textAt(11, 2, 37), "║   3 QSOs from the club's stream   ║");
    EXPECT_EQ(a.h.textAt(12, 2, 37), "║        the newest at 14:05        ║");
    EXPECT_EQ(a.h.textAt(13, 2, 37), "║      now logging on 40m SSB       ║");
    EXPECT_EQ(a.h.textAt(14, 2, 37), "║          Strike any key           ║");
    a.h.press(" ");
    EXPECT_EQ(a.h.textAt(8, 10, 22), "║     MAIN MENU     ║░");

    EXPECT_EQ(a.h.sys.log.qsoTotal, 3);
    EXPECT_EQ(recordCall(a.h.sys.log.logText, firstRecord + 2 * QSO_RECORD_LENGTH), "K4JKL");
    EXPECT_EQ(a.h.sys.stationParameters.ownCall, "W9XYZ");
    // The rebuilt QSOs are on the stream already, and are the own ones: only the parameters
    // go out, and the club counts B's QSO and the three once.
    a.hear();
    EXPECT_EQ(a.sentHeads(), std::vector<std::string>{"PAR 505"});
    EXPECT_EQ(a.row25(), "A·OFFLINE 0·1 STN·4 QSO·20 PTS");
}

// The newest QSO was on 20 m CW: the marker and the next QSO go there.
TEST(Takeover, NewQsosGoOnFromTheRebuiltOnesOnTheNewestsBandAndMode) {
    std::vector<StreamNews> onStream = streamOfA();
    onStream.push_back(message(8, "A", "LOG 506 H W8CW 1406"));
    SpareLaptop a(onStream);
    EXPECT_EQ(a.h.textAt(13, 2, 37), "║       now logging on 20m CW       ║");
    a.h.press(" ");
    a.h.press("3");
    a.h.type("K1ABC");  // its own, from before: a dupe on 40 m SSB only
    a.h.press(keys::Enter);
    EXPECT_EQ(a.h.textAt(17, 19, 19), " wrkd 14:01 40 SSB ");
    EXPECT_EQ(a.h.textAt(15, 19, 19), " ∙∙∙ OK TO QSO ∙∙∙ ");
    a.h.press(" ");
    a.logCall("W7NEW");
    EXPECT_EQ(a.h.textAt(18, 1, 14), "║   5    W7NEW");
    EXPECT_EQ(a.sentPayloads().back(), a.qso(508, "H W7NEW 1500"));
}

// A journal's log at the start, of a run without the club: its QSOs that the stream lacks
// are shared, the others not again.
TEST(Takeover, AJournalsQsosTheStreamLacksAreSharedAndTheOthersNotAgain) {
    struct Case {
        const char* name;
        std::vector<std::string> journal;  // CALL:CODE HH:MM
        std::function<std::vector<std::string>(const ClubStation&)> sent;
    };
    const std::vector<Case> cases = {
        {"the stream's three, then two logged while cut off",
         {"K1ABC:E14:01", "N3GHI:E14:04", "K4JKL:E14:05", "W5NEW:H15:00", "W6NEW:H15:00"},
         [](const ClubStation& a) {
             return std::vector<std::string>{a.qso(600, "H W5NEW 1500"), a.qso(601, "H W6NEW 1500")};
         }},
        {"the stream's three alone",
         {"K1ABC:E14:01", "N3GHI:E14:04", "K4JKL:E14:05"},
         [](const ClubStation&) { return std::vector<std::string>{}; }},
        // Not the stream's log: the own log stands, the stream's copies (of the club's first
        // messages, run 0) go, and it is shared under new serials.
        {"another log",
         {"W5NEW:H15:00"},
         [](const ClubStation& a) {
             return std::vector<std::string>{a.deletion(600, 503, 0), a.deletion(601, 502, 0), a.deletion(602, 500, 0),
                                             a.qso(603, "H W5NEW 1500")};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal::JournalState state;
        state.log.logText = makeEmptyLogText();
        for (const std::string& call : c.journal) {
            std::size_t colon = call.find(':');
            state.log.currentBandMode = call[colon + 1];
            appendQsoRecord(state.log, call.substr(0, colon), call.substr(colon + 2) + ":00", ~std::uint64_t{0});
            countQso(state.log);
        }
        MemoryJournal journal;
        journal.bytes = journal::header() + journal::encodeEntry(journal::snapshot, journal::snapshotPayload(state));
        ClubStation a("A", 600, &journal);
        a.start(Next::mainMenu, streamOfA());
        a.h.press("x");  // LOG RECOVERED, from the journal
        a.hear();
        EXPECT_EQ(a.sentPayloads(), c.sent(a));
        EXPECT_EQ(a.h.sys.log.qsoTotal, static_cast<int>(c.journal.size()));
    }
}

TEST(Takeover, NothingOnTheStreamChangesNothing) {
    SpareLaptop a({message(1, "B", "LOG 7 E W1AW 1402")});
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
        a.h.press(" ");  // LOG RECOVERED
        if (c.toldAgoNs != 0) a.session.heardElsewhere(nowNs() - c.toldAgoNs);
        if (c.delivered) a.stream.tell(message(8, "A", "LOG 900 E W9ZZZ 1500", nowNs()));
        a.hear();
        EXPECT_EQ(a.row25().rfind("A·IN USE·", 0) == 0, c.inUse) << a.row25();
    }
}

TEST(Takeover, TheOwnEchoIsNoOtherProgram) {
    SpareLaptop a({});
    StreamMessage sent = a.stream.sent().at(0);
    a.stream.tell(message(1, "A", sent.payload, nowNs()));
    a.hear();
    EXPECT_EQ(a.row25(), "A·OFFLINE 0·0 STN·0 QSO·0 PTS");
}

TEST(Takeover, TheRefusalSaysWhoHasTheName) {
    EXPECT_EQ(nameInUse("SSB1", 27), "station SSB1 is in use on another laptop (heard 27 s ago)");
    EXPECT_EQ(takeoverNotice("SSB1", 27),
              "qx0z: station SSB1 is in use on another laptop (heard 27 s ago); --takeover: going on as SSB1 here all "
              "the same");
}

TEST(StreamReading, ReadsToTheLastMessageTheStreamHeldOrStopsWhenItCannot) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        std::vector<StreamNews> news;
        bool complete;
        std::size_t messages;
    };
    const std::vector<Case> cases = {
        {"every message up to the last", {link(1, 2), message(1, "A", "x"), message(2, "A", "y")}, true, 2},
        {"the messages may come before the link", {message(1, "A", "x"), link(3, 1)}, true, 1},
        {"an empty stream", {link(1, 0)}, true, 0},
        {"a server refusing", {link(0, 0, StreamProblem::notAuthorized)}, false, 0},
        {"a server without JetStream", {link(0, 0, StreamProblem::noJetStream)}, false, 0},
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
        std::size_t taken = 0, messages = 0;
        StreamReading reading = readStreamToEnd(stream, milliseconds(30), [&](StreamNews& n) {
            ++taken;
            messages += n.kind == StreamNews::Kind::message;
        });
        EXPECT_EQ(reading.complete, c.complete);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(taken, c.news.size());  // nothing taken is lost
    }
}

// The reading sleeps on the stream: news told from another thread ends the wait at once.
TEST(StreamReading, WaitsOnTheStreamAndIsToldOnceWhenItIsSlow) {
    using namespace std::chrono;
    HeadlessStream stream;
    int told = 0;
    std::thread late([&] {
        std::this_thread::sleep_for(milliseconds(50));
        stream.tell(link(1, 0));
    });
    auto started = steady_clock::now();
    StreamReading reading = readStreamToEnd(stream, seconds(20), [](StreamNews&) {}, [&] { ++told; }, milliseconds(10));
    late.join();
    EXPECT_TRUE(reading.complete);
    EXPECT_EQ(told, 1);
    EXPECT_LT(steady_clock::now() - started, seconds(10));

    HeadlessStream quick;
    quick.tell(link(1, 0));
    EXPECT_TRUE(readStreamToEnd(quick, milliseconds(60), [](StreamNews&) {}, [&] { ++told; }, milliseconds(10)).complete);
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace qx0z::test
