// Acknowledgements that say "duplicate": the stream held a message under the id already.
// When that message is the station's own, sent before and its acknowledgement lost, all is
// well; when it is anyone else's, the id was taken, and the station's message goes again
// under a new one, counted on row 25, and journaled like any other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "club_station.h"
#include "log/club_message.h"
#include "platform/nats/nats_settings.h"

namespace qx0z::test {
namespace {

ClubMessage decoded(const StreamMessage& m) {
    std::optional<ClubMessage> message = decodeClubMessage(m.subject, m.payload);
    EXPECT_TRUE(message.has_value()) << m.payload;
    return message.value_or(ClubMessage{});
}

// The own QSO messages sent so far.
std::vector<StreamMessage> sentQsos(const ClubStation& a) {
    std::vector<StreamMessage> out;
    for (const StreamMessage& m : a.stream.sent())
        if (auto d = decodeClubMessage(m.subject, m.payload); d && d->kind == ClubMessageKind::logged) out.push_back(m);
    return out;
}

TEST(ClubIdClash, OnlyAnotherMessageUnderTheIdSendsItAgain) {
    struct Case {
        const char* what;
        // What the stream holds under the id: the own message itself, or another's on a
        // subject.
        bool own;
        const char* subject;
        // The acknowledgement comes before the reading brings that message.
        bool ackFirst;
        bool clash;
    };
    const Case cases[] = {
        {"own message, stored before its ack was lost", true, "qx0z.club.A", false, false},
        {"own message, the reading behind the ack", true, "qx0z.club.A", true, false},
        {"junk on the own subject under a guessed id", false, "qx0z.club.A", false, true},
        {"junk read only after the ack", false, "qx0z.club.A", true, true},
        {"the own id taken on another subject", false, "qx0z.club.B", false, true},
        {"the own payload copied to another subject", true, "qx0z.club.B", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClubStation a;
        a.startQuietly();
        a.stream.link(1);
        a.storeAll();  // the parameters
        a.logCall("K1ABC");
        ASSERT_EQ(sentQsos(a).size(), 1u);
        const StreamMessage first = sentQsos(a).front();
        std::string held = c.own ? first.payload : "junk";
        if (c.ackFirst) {
            a.stream.duplicate(first.id, 2);
            a.hear();
            EXPECT_EQ(sentQsos(a).size(), 1u) << "nothing decided before the message at 2 is read";
            EXPECT_EQ(a.stream.deliver(c.subject, held), 2u);
            a.hear();
        } else {
            EXPECT_EQ(a.stream.deliver(c.subject, held), 2u);
            a.stream.duplicate(first.id, 2);
            a.hear();
        }
        std::vector<StreamMessage> qsos = sentQsos(a);
        if (!c.clash) {
            EXPECT_EQ(qsos.size(), 1u);
            EXPECT_EQ(a.row25(), "A·1 SRV·0 STN·1 QSO·5 PTS");
            continue;
        }
        ASSERT_EQ(qsos.size(), 2u);
        const StreamMessage& again = qsos.back();
        EXPECT_NE(again.id, first.id);
        EXPECT_EQ(again.subject, first.subject);
        ClubMessage was = decoded(first), is = decoded(again);
        EXPECT_EQ(is.call, was.call);
        EXPECT_EQ(is.hhmm, was.hhmm);
        EXPECT_GT(is.serial, was.serial);
        EXPECT_EQ(a.row25().rfind("A·1 SRV·SENDING 1·ID CLASH: 1·", 0), 0u) << a.row25();
        // Stored under the new id, it is the station's QSO like any other.
        a.storeAll();
        EXPECT_EQ(a.row25().rfind("A·1 SRV·ID CLASH: 1·", 0), 0u) << a.row25();
    }
}

// A deletion is a message of its own: a taken id sends it again under a new one, still
// naming the QSO it deletes, so that no other station keeps a QSO deleted here.
TEST(ClubIdClash, ATakenDeletionGoesAgainForTheSameQso) {
    ClubStation a;
    a.startQuietly();
    a.stream.link(1);
    a.logCall("K1ABC");
    ASSERT_EQ(sentQsos(a).size(), 1u);
    const ClubQsoKey qso = decoded(sentQsos(a).front()).key();
    a.storeAll();
    deleteQso(a, 0);
    ASSERT_FALSE(a.stream.sent().empty());
    const StreamMessage deletion = a.stream.sent().back();
    ASSERT_EQ(decoded(deletion).kind, ClubMessageKind::deleted);
    a.stream.duplicate(deletion.id, a.stream.deliver("qx0z.club.A", "junk"));
    a.hear();
    const StreamMessage again = a.stream.sent().back();
    ASSERT_NE(again.id, deletion.id);
    ClubMessage is = decoded(again);
    EXPECT_EQ(is.kind, ClubMessageKind::deleted);
    EXPECT_EQ((ClubQsoKey{is.targetRun, is.targetSerial}), qso);
    EXPECT_NE(a.row25().find("ID CLASH: 1"), std::string::npos) << a.row25();
}

// The serial of the QSO changes with its id; the journal says so in the write that sends
// it, so that a restart neither sends the taken id again nor loses the new one, and a
// deletion names the QSO by its new serial.
TEST(ClubIdClash, TheNewIdIsJournaledWithTheQsosNewSerial) {
    MemoryJournal journal;
    journal.bytes = journal::header();
    std::string firstId, newId;
    ClubQsoKey newKey;
    {
        ClubStation a("A", 100, &journal);
        a.start(Next::logScreen);
        a.logCall("K1ABC");
        firstId = sentQsos(a).front().id;
        a.stream.duplicate(firstId, a.stream.deliver("qx0z.club.A", "junk"));
        std::size_t syncedBefore = journal.syncs;
        a.hear();
        EXPECT_GT(journal.syncs, syncedBefore);
        newId = sentQsos(a).back().id;
        newKey = decoded(sentQsos(a).back()).key();
        ASSERT_NE(newId, firstId);
    }
    ClubStation b("A", 50, &journal);
    b.start(Next::logScreen);
    b.h.press("x");  // LOG RECOVERED
    b.hear();
    std::vector<StreamMessage> qsos = sentQsos(b);
    ASSERT_EQ(qsos.size(), 1u);
    EXPECT_EQ(qsos.front().id, newId);
    deleteQso(b, 0);
    std::vector<StreamMessage> sent = b.stream.sent();
    ClubMessage deletion = decoded(sent.back());
    EXPECT_EQ(deletion.kind, ClubMessageKind::deleted);
    EXPECT_EQ((ClubQsoKey{deletion.targetRun, deletion.targetSerial}), newKey);
}

TEST(ClubIdClash, AServerThatLetsInAStationWithoutCredentialsIsOpen) {
    struct Case {
        bool withoutCredentials;
        int servers;
        StreamProblem problem;
        bool open;
    };
    const Case cases[] = {
        {true, 1, StreamProblem::none, true},
        {true, 0, StreamProblem::noJetStream, true},
        {true, 0, StreamProblem::notAuthorized, false},
        {true, 0, StreamProblem::noServer, false},
        {false, 1, StreamProblem::none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withoutCredentials << " " << c.servers << " " << static_cast<int>(c.problem));
        ClubStation a;
        if (c.withoutCredentials) a.session.connectsWithoutCredentials();
        a.startQuietly();
        a.stream.link(c.servers, c.problem);
        a.hear();
        bool onPanel = false;
        for (const PanelLine& line : a.h.display.shownPanel.content)
            onPanel = onPanel || line.text == "SERVER OPEN TO ANYONE ON THE NETWORK";
        EXPECT_EQ(onPanel, c.open);
        // At the end of row 25, as short as the room there makes it.
        const std::string row = a.row25();
        EXPECT_EQ(row.ends_with("·OPEN SERVER") || row.ends_with("·OPEN"), c.open) << row;
    }
}

TEST(ClubIdClash, CredentialsAreAnNKeyOrATokenOrUserInAUrl) {
    struct Case {
        std::vector<std::string> urls;
        std::string publicKey;
        bool without;
    };
    const Case cases[] = {
        {{"nats://127.0.0.1:4222"}, "", true},
        {{"tls://club.example:4222", "nats://10.0.0.2"}, "", true},
        {{"nats://s3cret@127.0.0.1:4222"}, "", false},
        {{"nats://127.0.0.1:4222", "nats://op:pw@10.0.0.2:4222"}, "", false},
        {{"nats://127.0.0.1:4222"}, "UABC", false},
    };
    for (const Case& c : cases) {
        NatsStreamSettings settings;
        settings.urls = c.urls;
        settings.credentials.publicKey = c.publicKey;
        EXPECT_EQ(withoutCredentials(settings), c.without) << c.urls.back();
    }
}

}  // namespace
}  // namespace qx0z::test
