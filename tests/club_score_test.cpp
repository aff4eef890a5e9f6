// The club's live count: each call once per band/mode over the whole club, the own log's
// QSOs with the stream's, and the same figure the club's log counts from the stream.
#include "log/club_score.h"

#include <gtest/gtest.h>

#include <numeric>

#include "club_messages.h"
#include "log_builder.h"

namespace qx0z::test {
namespace {

long long total(const BandModeCounts& counts) { return std::accumulate(counts.begin(), counts.end(), 0LL); }

TEST(ClubScore, CountsEachCallOncePerBandModeAsTheClubLogDoes) {
    // A's own log: W1AW on 40 SSB, K2MNO on 20 CW.
    QsoLog own;
    own.logText = makeEmptyLogText();
    addQso(own, 'E', "W1AW", "1200");
    addQso(own, 'H', "K2MNO", "1201");
    // What the stream holds; A's own QSOs echo on it under serials 1 and 2.
    const std::vector<ClubMessage> stream = {
        logged("A", 1, 'E', "W1AW", "1200"),
        logged("B", 1, 'E', "W1AW", "1202"),   // a cross-station dupe
        logged("B", 2, 'F', "W1AW", "1203"),   // the same call on another band/mode
        logged("B", 2, 'F', "W1AW", "1203"),   // the same message twice
        deleted("C", 1),                       // a deletion that came before its QSO
        logged("C", 1, 'E', "N3GHI", "1204"),
        logged("C", 2, 'E', "N3GHI", "1205"),  // C's own repeat
        logged("A", 2, 'H', "K2MNO", "1201"),
        logged("A", 3, 'H', "K5XYZ", "1206"),  // under the own name, by another laptop
        logged("B", 3, 'E', "W5ABC", "1207"),
        deleted("B", 3),
    };
    ClubScore score("A");
    score.markOwn({0, 1});
    for (const ClubMessage& m : stream) score.apply(m);
    score.markOwn({0, 2});  // known as own only after its echo came

    BandModeCounts counts = score.counts(own.logText);
    EXPECT_EQ(total(counts), tallyClubMessages(stream).qsoTotal());
    EXPECT_EQ(counts, tallyClubMessages(stream).bandModeCounts());
    EXPECT_EQ(total(counts), 5);  // W1AW twice, K2MNO, N3GHI, K5XYZ
    EXPECT_EQ(score.qsosOf("B"), 2);
    EXPECT_EQ(score.qsosOf("C"), 1);

    // While offline the own log's new QSOs count before their echo.
    addQso(own, 'H', "W7NEW", "1208");
    addQso(own, 'H', "K5XYZ", "1209");  // worked by the other laptop already
    EXPECT_EQ(total(score.counts(own.logText)), 6);
}

}  // namespace
}  // namespace qx0z::test
