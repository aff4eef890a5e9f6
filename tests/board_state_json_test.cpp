// The board's state as the page reads it: every text from the stream quoted one way, so
// that markup in a station's parameters reaches the page as text, and CP437 as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "app/club_board.h"
#include "log/json_text.h"
#include "platform/cp437.h"

namespace qx0z {
namespace {

TEST(JsonText, QuotesPlainlyOrKeepingMarkupOut) {
    struct Case {
        std::string text, plain, markupSafe;
    };
    for (const Case& c : std::vector<Case>{
             {"W1AW", "\"W1AW\"", "\"W1AW\""},
             {"a\"b\\c", R"("a\"b\\c")", R"("a\"b\\c")"},
             {"\x01\n", R"("\u0001\u000a")", R"("\u0001\u000a")"},
             {"<b>&'", R"("<b>&'")", R"("\u003cb\u003e\u0026\u0027")"},
             {"\xc2\xb7", "\"\xc2\xb7\"", "\"\xc2\xb7\""},  // UTF-8 as it is
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(jsonString(c.text), c.plain);
        EXPECT_EQ(jsonString(c.text, JsonQuoting::markupSafe), c.markupSafe);
    }
}

TEST(BoardStateJson, TextsFromTheStreamCarryNoMarkup) {
    BoardState state;
    state.parameters.ownCall = "<b>&\"'";
    state.parameters.powerClass = std::string("··150W"_cp);
    state.qsoTotal = 2;
    state.claimedScore = 1234;
    state.bandModeCounts[4] = 2;  // 40 m SSB
    BoardStation a;
    a.name = "A";
    a.code = 'E';
    a.qsos = 2;
    a.minutesSinceLastQso = 3;
    a.liveness = BoardStation::Liveness::gone;
    a.clockDifferenceNs = -2 * nsPerMinute;
    a.sharesWith = {"B"};
    BoardStation b;
    b.name = "B";
    state.stations = {a, b};
    state.newest = {{"A", "W1AW", "1405", 'E'}};
    state.hours = {{3 * nsPerHour, 2}};
    state.warnings = {{BoardWarning::Kind::parametersDiffer, "OWN CALL DIFFERS: </ul><i> AT A"}};

    std::string json = boardStateJson(state, BoardLink{0, StreamProblem::notAuthorized, false});
    EXPECT_EQ(json.find_first_of("<>&'\n"), std::string::npos) << json;
    for (
        const char* part : {
            R"("call":"\u003cb\u003e\u0026\"\u0027")",
            "\"powerClass\":\"\xc2\xb7\xc2\xb7"
            "150W\"",
            R"("servers":0,"problem":"NOT AUTHORIZED","reading":false)",
            R"("total":2,"score":1234)",
            R"({"band":"40m","ssb":2,"cw":0})",
            R"({"name":"A","bandMode":"40m SSB","qsos":2,"lastHour":0,"lastTen":0,"minutes":3,"liveness":"gone","clock":"-2 MIN","sharesWith":["B"]})",
            R"({"name":"B","bandMode":null,"qsos":0,"lastHour":0,"lastTen":0,"minutes":null,"liveness":null,"clock":null,"sharesWith":[]})",
            R"("newest":[{"time":"14:05","station":"A","call":"W1AW","bandMode":"40m SSB"}])",
            R"("hours":[{"start":10800000,"qsos":2}])",
            R"({"kind":"parameters","text":"OWN CALL DIFFERS: \u003c/ul\u003e\u003ci\u003e AT A"})",
        })
        EXPECT_NE(json.find(part), std::string::npos) << part << "\nin " << json;
}

// The grid's columns are the modes of the club's rules, each row a band.
TEST(BoardStateJson, TheGridHasTheModesOfTheClubsRules) {
    BoardState classic;
    classic.bandModeCounts[5] = 3;  // 40 m CW
    std::string json = boardStateJson(classic, BoardLink{1, StreamProblem::none, false});
    for (const char* part : {R"("modes":[{"key":"ssb","name":"SSB"},{"key":"cw","name":"CW"}])",
                             R"({"band":"40m","ssb":0,"cw":3})"})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\nin " << json;

    BoardState current;
    current.rules = &currentRules;
    current.bandModeCounts[static_cast<std::size_t>(6 * 3 + 2)] = 4;  // 6 m DG, the seventh band
    json = boardStateJson(current, BoardLink{1, StreamProblem::none, false});
    for (const char* part : {R"("modes":[{"key":"ph","name":"PH"},{"key":"cw","name":"CW"},{"key":"dg","name":"DG"}])",
                             R"({"band":"6m","ph":0,"cw":0,"dg":4})", R"({"band":"2m","ph":0,"cw":0,"dg":0}])"})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\nin " << json;
}

}  // namespace
}  // namespace qx0z
