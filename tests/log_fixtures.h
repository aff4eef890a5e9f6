// Saved logs with known QSOs, claims and power, and what their entry summary and their
// check must say: one table for the summary, the check and the LOG screen's figures.
#pragma once

#include <string>
#include <vector>

#include "log_builder.h"
#include "platform/cp437.h"

namespace qx0z::test {

struct LogFixture {
    std::string name;
    LogText text;  // as the file holds it, header built
    long long phoneQsos, cwQsos, qsoPoints, bonusPoints, claimedScore;
    std::vector<std::string> checkLines;
};

inline std::vector<LogFixture> logFixtures() {
    std::vector<LogFixture> fixtures;

    fixtures.push_back({"nothing logged", savedText(logAt({}), StationParameters{}), 0, 0, 0, 0, 0, {}});

    // Two SSB QSOs (160 m, 10 m) and three CW ones, at 5W-BAT; three of the calls are
    // shapes the LOG screen refuses.
    const std::vector<std::string> fiveQsosRefused = {"QSO 1: K1A: CALL FORMAT WRONG",
                                                      "QSO 4: KA4DDDDDD: CALL FORMAT WRONG",
                                                      "QSO 5: W5E: CALL FORMAT WRONG"};
    fixtures.push_back(
        {"five band/modes", savedText(fiveQsos(), StationParameters{}), 2, 3, 5 * 2 + 5 * 2 * 3, 0, 40, fiveQsosRefused});

    {  // 10 SSB and 3 CW at 5W-BAT with EMERGENCY PWR: 5 x 10 + 3 x 2 x 5 + 100.
        QsoLog log = logAt({});
        for (int i = 0; i < 10; ++i) addQso(log, 'E', "W1A" + std::string(1, char('A' + i)), "1400");
        for (int i = 0; i < 3; ++i) addQso(log, 'H', "K2B" + std::string(1, char('A' + i)), "1410");
        StationParameters params;
        params.ownCall = "N0CALL";
        params.contestYear = "2026";
        params.bonusClaims[emergencyPower] = 100;
        params.bonusTotal = 100;
        fixtures.push_back({"worked example", savedText(log, params), 10, 3, 80, 100, 180, {}});
    }
    {  // 150W, category A, every claim and ten messages: the largest bonus.
        StationParameters params;
        params.category = "A";
        params.powerClass = std::string("··150W"_cp);
        params.powerMultiplier = 2;
        params.bonusClaims.fill(100);
        params.bonusTotal = 1000;
        fixtures.push_back({"every claim at 150W", savedText(wellFormedLogAt({"1000", "1001", "1002"}), params), 0, 3, 12, 1000,
                            1012, {}});
    }
    {  // 1500W: a refused call, a dupe, the own call and a clock set back.
        QsoLog log = logAt({});
        addQso(log, 'E', "W1AW", "1400");
        addQso(log, 'E', "K9", "1401");
        addQso(log, 'E', "W1AW", "1405");
        addQso(log, 'E', "W9ABC", "1406");
        addQso(log, 'H', "VE3ABC", "1230");
        StationParameters params;
        params.ownCall = "W9ABC";
        params.powerClass = std::string("·1500W"_cp);
        params.powerMultiplier = 1;
        fixtures.push_back({"dupe, refused calls, clock back", savedText(log, params), 4, 1, 6, 0, 6,
                            {"QSO 2: K9: CALL FORMAT WRONG", "QSO 3: W1AW: dupe of QSO 1 on 40m SSB",
                             "QSO 4: W9ABC: NOT YOUR OWN CALL", "QSO 5: time 12:30 is 1 h 36 min before QSO 4 (14:06)"}});
    }
    {  // A header counter that the records do not bear out: the score follows the counter,
       // as the LOG screen's does.
        QsoLog log = fiveQsos();
        log.bandModeCounts[4] = 2;
        StationParameters params;
        params.bonusClaims[messageCount] = 30;
        params.bonusTotal = 30;
        std::vector<std::string> lines = fiveQsosRefused;
        lines.push_back("header: the 40m SSB counter says 2, the log holds 0");
        fixtures.push_back({"counter without records", savedText(log, params), 4, 3, 50, 30, 80, lines});
    }
    return fixtures;
}

}  // namespace qx0z::test
