// --club-log's trust: given the club's stations, the club's log holds theirs alone, so that
// QSOs under an invented name (a flood past what one log file can number, or a forged
// first QSO that would make a real one its dupe) cost the club nothing, and standard error
// says who was left out.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/club_log_file.h"
#include "app/exit_statuses.h"
#include "club_messages.h"

namespace qx0z::test {
namespace {

std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

// A and B log real QSOs, the invented ZZZ `flood` of its own, K1A (A's) among its first.
std::vector<ClubMessage> flooded(std::size_t flood) {
    std::vector<ClubMessage> m{parameters("A", 1, {}), logged("ZZZ", 1, 'E', "K1A", "1200"),
                               logged("A", 2, 'E', "K1A", "1201"), logged("A", 3, 'E', "K2A", "1202"),
                               logged("B", 1, 'F', "K3B", "1203")};
    for (std::size_t i = 1; i < flood; ++i) m.push_back(logged("ZZZ", i + 1, 'E', "W" + std::to_string(i), "1204"));
    return m;
}

TEST(ClubLogFile, OnlyTheNamedStationsAndWhoWasLeftOut) {
    struct Case {
        const char* what;
        std::size_t flood;
        std::vector<std::string> trusted;
        int status;
        std::string out;                // the last line, or "" when nothing is written
        std::vector<std::string> err;   // each found on standard error
    };
    const Case cases[] = {
        {"every station, the flood within the limit", 5, {}, exitDupesLeftOut,
         "7 QSOs written to", {}},
        {"every station, the flood past it", 10000, {}, exitTooManyQsos, "",
         {"the club has 10002 QSOs", "station ZZZ holds the most of them (10000)"}},
        {"the club's stations, the flood past it", 10000, {"A", "B"}, 0, "3 QSOs written to",
         {"left out station ZZZ's 10000 QSOs: not among --station-names",
          "station ZZZ's QSOs take the club past the 9999"}},
        {"the club's stations, a few forged", 5, {"A", "B"}, 0, "3 QSOs written to",
         {"left out station ZZZ's 5 QSOs"}},
        {"the named stations themselves past it", 10000, {"A", "ZZZ"}, exitTooManyQsos, "",
         {"the stations named hold 10001 QSOs"}},
    };
    char name[] = "/tmp/qx0z-club-log-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(name);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir / "CLUB.FDD").string();
        std::filesystem::remove(path);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        StreamReading reading{.complete = true, .connected = true, .servers = 1};
        ClubMessages messages;
        messages.messages = flooded(c.flood);
        EXPECT_EQ(writeClubLog(reading, messages, "A", c.trusted, path, false, classicRules, out, err), c.status);
        const std::string said = contents(out), complained = contents(err);
        std::fclose(out);
        std::fclose(err);
        EXPECT_EQ(std::filesystem::exists(path), !c.out.empty());
        if (!c.out.empty()) {
            EXPECT_NE(said.find(c.out), std::string::npos) << said;
        }
        for (const std::string& e : c.err) EXPECT_NE(complained.find(e), std::string::npos) << complained;
        if (c.trusted.empty() || c.status != 0) continue;
        // The forged first K1A is gone, so A's own is no dupe of it.
        EXPECT_EQ(said.find("left out A"), std::string::npos) << said;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qx0z::test
